// The guidance arrow over a parking zone: bobs and turns so it catches the eye from afar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ZoneArrow : public engine::Component {
public:
    void Start() override { base_ = transform().localPosition(); }
    void Update() override;

private:
    engine::Vector3 base_{0, 0, 0};
    float phase_ = 0;
};

}  // namespace game
