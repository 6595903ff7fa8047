#include "game/route/WindscreenRain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/route/CabWipers.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

void WindscreenRain::Awake() {
    texture_ = std::make_shared<engine::Texture>(kWidth, kHeight);
}

void WindscreenRain::Update() {
    const vehicle::DrivingCamera* view = camera.Get();
    const bool inCab = view && view->mode() == vehicle::CameraMode::FirstPerson;
    // The image may be handed over after this component woke: it takes the glass here.
    if (engine::Image* i = image.Get()) {
        if (i->sprite.Get() != texture_.get()) i->SetSprite(texture_.get());
        i->color = {1, 1, 1, inCab ? 1.f : 0.f};
    }
    if (!inCab) return;
    const float dt = engine::Time::deltaTime();
    FollowWipers();
    Step(dt);
    // Only the glass above its foot is covered: no blending over the dashboard, where no drop lies.
    if (engine::Image* i = image.Get()) {
        const float share = std::clamp(glassFoot_ / kHeight, 0.05f, 1.f);
        i->uvRect = {0, 0, 1, share};
        if (auto* rect = i->GetComponent<engine::RectTransform>()) {
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, share};
            rect->SetOffsets({0, 0}, {0, 0});
        }
    }
    // The texture is small and blurred by its stretch: twenty pictures a second are plenty.
    repaint_ -= dt;
    if (repaint_ <= 0) {
        repaint_ = 0.05f;
        Paint();
    }
}

void WindscreenRain::Step(float dt) {
    auto u = [this](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); };
    for (Drop& d : drops_) {
        if (d.wait > 0) {
            d.wait -= dt;
            if (d.wait <= 0) d.trailTop = d.y;
        } else {
            d.y += d.speed * dt;
        }
    }
    std::erase_if(drops_, [this](const Drop& d) { return d.y - d.radius > glassFoot_; });
    spawn_ += dt * dropsPerSecond;
    while (spawn_ >= 1.f) {
        spawn_ -= 1.f;
        if (static_cast<int>(drops_.size()) >= kMaxDrops) drops_.erase(drops_.begin());  // the oldest gives way
        const float r = u(1.2f, 3.2f);
        // Small drops cling; the larger ones run, and sooner.
        const bool runs = r > 2.2f;
        drops_.push_back({u(0.f, kWidth), u(0.f, std::max(1.f, glassFoot_ - 2 * r) * 0.9f), r, runs ? u(0.2f, 1.2f) : 1e9f, u(30.f, 70.f), 0});
    }
}

void WindscreenRain::Wipe(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c) {
    const auto side = [](const engine::Vector2& p, const engine::Vector2& q, const engine::Vector2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    std::erase_if(drops_, [&](const Drop& d) {
        const engine::Vector2 p{d.x, d.y};
        const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
        const bool anyBelow = s1 < 0 || s2 < 0 || s3 < 0, anyAbove = s1 > 0 || s2 > 0 || s3 > 0;
        return !(anyBelow && anyAbove);
    });
}

// The blades of the bus being driven, seen through the cab camera: what they swept since the
// last frame comes off the glass, and the glass ends where its foot is seen.
void WindscreenRain::FollowWipers() {
    if (!wipers_) {
        if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active())
            wipers_ = bus->gameObject().GetComponentInChildren<CabWipers>();
    }
    const CabWipers* w = wipers_.Get();
    const vehicle::DrivingCamera* view = camera.Get();
    const engine::Camera* cam = view ? view->GetComponent<engine::Camera>() : nullptr;
    if (!w || !cam) return;
    const auto onGlass = [&](const engine::Vector3& world) {
        const engine::Vector3 s = cam->WorldToScreenPoint(world, kWidth, kHeight);
        return engine::Vector2{s.x, s.y};
    };
    const engine::Vector3 foot = cam->WorldToScreenPoint(w->glassFootWorld(), kWidth, kHeight);
    glassFoot_ = foot.z > 0 ? std::clamp(foot.y, kHeight * 0.3f, static_cast<float>(kHeight)) : kHeight;
    for (const CabWipers::Stroke& s : w->strokes()) Wipe(onGlass(s.pivot), onGlass(s.tipBefore), onGlass(s.tipNow));
}

void WindscreenRain::Paint() {
    auto& px = texture_->pixels();
    std::fill(px.begin(), px.end(), uint8_t{0});
    auto blot = [&](float cx, float cy, float r, float alpha) {
        const int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(kWidth - 1, static_cast<int>(cx + r));
        const int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(kHeight - 1, static_cast<int>(cy + r));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
                const float q = dx * dx + dy * dy;
                if (q >= 1) continue;
                uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
                // Light caught at the top of the drop, the glass's grey-blue elsewhere.
                const float light = dy < -0.3f ? 1.f : 0.78f;
                const auto a = static_cast<uint8_t>(std::min(255.f, p[3] + 255.f * alpha * (1 - q)));
                p[0] = static_cast<uint8_t>(215 * light);
                p[1] = static_cast<uint8_t>(228 * light);
                p[2] = static_cast<uint8_t>(245 * light);
                p[3] = a;
            }
    };
    for (const Drop& d : drops_) {
        if (d.wait <= 0)  // the wet trail it leaves
            for (float y = d.trailTop; y < d.y; y += 1.5f)
                blot(d.x, y, d.radius * 0.45f, 0.2f * std::max(0.15f, 1.f - (d.y - y) / 50.f));
        blot(d.x, d.y, d.radius, 0.6f);
    }
    texture_->MarkChanged();
}

}  // namespace game
