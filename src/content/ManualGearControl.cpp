/*
 * Builds the gear control from its layout, then connects widgets and component in both directions:
 * fields put the layout's widgets into the component, and handlers pass widget events back to it.
 * The handlers look their targets up at each call, so they do nothing once the gear is gone.
 */
#include "content/ManualGearControl.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"
#include "game/settings/ManualGear.h"

namespace content {

using engine::GameObject;

engine::UiHandlers ManualGearHandlers(engine::Ref<game::ManualGear> g, engine::Ref<engine::Slider> lever) {
    engine::UiHandlers h;
    h.Add("gear.ChangeGear", [g](float v) {
        if (game::ManualGear* m = g.Get()) m->ChangeGear(v);
    });
    // Let go, the lever springs back to the centre.
    h.Add("gear.ResetValue", [g, lever] {
        if (game::ManualGear* m = g.Get()) m->ResetValue(lever.Get());
    });
    h.Add("gear.Gear", [g](int i) {
        if (game::ManualGear* m = g.Get()) m->Gear(i);
    });
    return h;
}

GameObject* BuildManualGear(const std::string& path, engine::Transform* parent) {
    std::string error;
    const auto read = engine::UiLayout::ReadDocument(path, &error);
    if (!read || !read->is_object()) {
        engine::Log::Error("cannot build the manual gear control" + (read ? " from " + path : ": " + error));
        return nullptr;
    }
    const nlohmann::json& doc = *read;
    // Built with no handlers, because the component they act on can only be added once the root
    // exists.
    engine::UiScreen screen = engine::UiLayout::BuildDocument(doc, path, {}, parent);
    GameObject* root = screen.root();
    if (!root) return nullptr;
    auto* gear = root->AddComponent<game::ManualGear>();
    engine::Ref<engine::Slider> lever;
    engine::UiFields fields("gear");
    fields.Add("lever", "GearLever", lever);
    // Sized before the fields are added, since they refer to the elements themselves and a later
    // resize could move them.
    gear->GearBg.resize(3);
    const char* buttons[] = {"ManualDriveBtn", "ManualNeutralBtn", "ManualReverseBtn"};
    for (int i = 0; i < 3; ++i) fields.Add("GearBg[" + std::to_string(i) + "]", buttons[i], gear->GearBg[i]);
    screen.Fill(fields);
    // Must follow the fill: the handlers copy `lever`, and a copy taken earlier would still be
    // empty.
    screen.Bind(ManualGearHandlers(gear, lever));
    return root;
}

}  // namespace content
