// Rain on the windscreen, seen from the cab: drops land on the glass, sit a moment, and some
// run down it leaving a trail. Drawn into a small texture shown over the view by a full-screen
// HUD image, which shows it only while the camera is in the cab; from outside the bus there
// is no glass in front of the eye. The cab's wipers clear the drops in their path, and none
// lands below the foot of the glass (the dashboard).
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/route/CabWipers.h"
#include "vehicle/DrivingCamera.h"

namespace game {

class WindscreenRain : public engine::Component {
public:
    static constexpr int kWidth = 256, kHeight = 144;  // the glass's texture, stretched over the view
    static constexpr int kMaxDrops = 48;

    engine::Ref<engine::Image> image;
    engine::Ref<vehicle::DrivingCamera> camera;
    float dropsPerSecond = 14.f;

    void Awake() override;
    void Update() override;

    const engine::Texture& glass() const { return *texture_; }
    struct Drop {
        float x, y;      // texture pixels
        float radius;    // texture pixels
        float wait;      // seconds until it starts to run (negative: running)
        float speed;     // pixels a second once running
        float trailTop;  // where it started to run
    };
    const std::vector<Drop>& drops() const { return drops_; }

    // Drops inside the triangle a blade swept (texture pixels) are wiped away.
    void Wipe(const engine::Vector2& pivot, const engine::Vector2& tipBefore, const engine::Vector2& tipNow);
    // The texture row of the glass's foot; drops land above it and end there.
    void SetGlassFoot(float row) { glassFoot_ = row; }
    float glassFoot() const { return glassFoot_; }

private:
    void Step(float dt);
    void Paint();
    void FollowWipers();
    std::shared_ptr<engine::Texture> texture_;
    std::vector<Drop> drops_;
    std::mt19937 rng_{11};
    float spawn_ = 0, repaint_ = 0;
    float glassFoot_ = kHeight;
    engine::Ref<CabWipers> wipers_;
};

}  // namespace game
