// A component that logs every lifecycle hook it receives, for tests of the frame order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

// Appends the name of each hook it gets to a log owned by the caller. Several recorders can share
// one log, which then shows the order across them; it must outlive the component, OnDestroy
// included.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* log, std::string label = "")
        : log_(log), label_(std::move(label)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    // A label of "a" gives "a.Awake", an empty one plain "Awake".
    void Add(const char* hook) { log_->push_back(label_.empty() ? hook : label_ + "." + hook); }
    std::vector<std::string>* log_;
    std::string label_;
};

}  // namespace testing_support
