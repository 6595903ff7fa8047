#include "content/ManualGearControl.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "game/settings/ManualGear.h"

namespace content {

using engine::GameObject;

GameObject* BuildManualGear(const std::string& path, engine::Transform* parent) {
    std::string error;
    const auto read = engine::UiLayout::ReadDocument(path, &error);
    if (!read || !read->is_object()) {
        engine::Log::Error("cannot build the manual gear control" + (read ? " from " + path : ": " + error));
        return nullptr;
    }
    const nlohmann::json& doc = *read;
    GameObject* root = engine::UiLayout::BuildDocument(doc, path, {}, parent).root();
    if (!root) return nullptr;
    auto* gear = root->AddComponent<game::ManualGear>();
    engine::Ref<game::ManualGear> g(gear);
    auto find = [root](const char* name) -> GameObject* {
        engine::Transform* t = root->transform().FindDeep(name);
        if (!t) engine::Log::Error(std::string("manual gear layout has no ") + name);
        return t ? &t->gameObject() : nullptr;
    };
    if (GameObject* leverObject = find("GearLever"))
        if (auto* lever = leverObject->GetComponent<engine::Slider>()) {
            lever->onValueChanged.AddListener([g](float v) {
                if (game::ManualGear* m = g.Get()) m->ChangeGear(v);
            });
            // Let go, the lever springs back to the centre.
            engine::Ref<engine::Slider> s(lever);
            leverObject->AddComponent<engine::EventTrigger>()->onPointerUp.AddListener(
                [g, s](engine::PointerEventData&) {
                    if (game::ManualGear* m = g.Get()) m->ResetValue(s.Get());
                });
        }
    const char* buttons[] = {"ManualDriveBtn", "ManualNeutralBtn", "ManualReverseBtn"};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = find(buttons[i]);
        gear->GearBg.emplace_back(o ? o->GetComponent<engine::Image>() : nullptr);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr)
            b->onClick.AddListener([g, i] {
                if (game::ManualGear* m = g.Get()) m->Gear(i);
            });
    }
    return root;
}

}  // namespace content
