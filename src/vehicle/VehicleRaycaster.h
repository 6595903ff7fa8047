// Private to the vehicle package (it pulls in Bullet): the wheel rays of a bus. They stand
// on static and kinematic ground only, so neither the bus itself, its triggers, nor a
// passenger's body under a wheel lifts it.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace vehicle {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDiscreteDynamicsWorld* world, const btRigidBody* chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDiscreteDynamicsWorld* world_;
    const btRigidBody* chassis_;
};

}  // namespace vehicle
