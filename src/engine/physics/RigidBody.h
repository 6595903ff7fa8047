// A moving physics body. The colliders on its object and on the children below it (down to
// the next RigidBody) make up its shape. After every physics step the body's pose is written
// to the object's Transform; a Transform moved by game code in between moves the body there
// (its velocity kept). A kinematic body follows its Transform and pushes others.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct PhysicsBodyEntry;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class RigidBody : public Component {
public:
    float mass() const { return mass_; }
    // Values at or below zero are taken as a tiny mass.
    void SetMass(float kg);
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool on);
    // No rotation from contacts (a walking passenger stays upright).
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    // Damping per second, in [0, 1) after clamping.
    void SetDrag(float d);
    void SetAngularDrag(float d);
    // Centre of mass in the object's local frame (a bus carries it low).
    const Vector3& centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);

    // Applies at the next physics step; forces act for one step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    // The Bullet body, built now if needed; null while the body is not live or no world runs.
    // Stays the same object while the component stays enabled.
    btRigidBody* NativeBody();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector3 centerOfMass_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};  // kept while no Bullet body exists
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 pendingForce_{0, 0, 0};
    Vector3 pendingTorque_{0, 0, 0};
    PhysicsWorld* world_ = nullptr;
    PhysicsBodyEntry* entry_ = nullptr;
};

}  // namespace engine
