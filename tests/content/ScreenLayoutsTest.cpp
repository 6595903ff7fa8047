// Every screen of the menu and the route, as the scenes build them, laid out at 16:9, 20:9 and
// 4:3 with the top banner shown: no two controls overlap, no label runs into a control or
// another label, nothing the player can reach is cut off by the window's edge, and the banner
// covers neither a control nor a label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/PrefManager.h"
#include "services/ads/AdViewUi.h"

using engine::GameObject;
using engine::UiRect;

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

// What one screen shows, in window pixels.
struct Piece {
    std::string name;
    UiRect rect;
    const GameObject* object;
};
struct Seen {
    std::vector<Piece> controls, labels, panels;
    std::vector<UiRect> banners;
};

bool Overlap(const UiRect& a, const UiRect& b) {
    constexpr float kSlack = 1;  // touching edges are not an overlap
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > kSlack &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > kSlack;
}
bool Contains(const UiRect& outer, const UiRect& r) {
    return outer.x <= r.x + 1 && outer.y <= r.y + 1 && outer.xMax() >= r.xMax() - 1 && outer.yMax() >= r.yMax() - 1;
}
bool Inside(const UiRect& r, Size s) {
    return r.x > -1 && r.y > -1 && r.xMax() < s.w + 1 && r.yMax() < s.h + 1;
}
bool Within(const GameObject* o, const GameObject* ancestor) {
    return o == ancestor || o->transform().IsChildOf(ancestor->transform());
}
std::string Path(const GameObject* o) {
    std::string p = o->name();
    for (const engine::Transform* t = o->transform().parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

bool UnderBanner(const GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().name() == "Banner") return true;
    return false;
}

// The part of a label's rectangle its letters fill, by its alignment (a wrapping text that is
// wider than its rectangle fills the width and as many lines as it needs).
UiRect Ink(const engine::Text& text, const UiRect& box, float scale) {
    const engine::Vector2 need = text.PreferredSize() * scale;
    float w = std::min(need.x, box.width), h = need.y;
    if (text.wrap && need.x > box.width && box.width > 0) h *= std::ceil(need.x / box.width);
    h = std::min(h, std::max(box.height, need.y));
    const int a = static_cast<int>(text.alignment);
    const float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    return {box.x + (box.width - w) * fx, box.y + (box.height - h) * fy, w, h};
}

// Lays out every enabled canvas at `size` and gathers what the player can reach: a widget
// that a later panel taking touches covers whole (a dialog's backdrop, a card over a card) is
// out of reach and out of the check.
Seen Gather(engine::UiSystem& ui, Size size) {
    ui.SetScreenSize(size.w, size.h);
    ui.Layout();
    const auto& nodes = ui.nodes();
    const UiRect window{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
    auto covers = Contains;
    auto hidden = [&](size_t i, const GameObject& o, const UiRect& r) {
        for (size_t k = i + 1; k < nodes.size(); ++k) {
            const auto& n = nodes[k];
            if (n.blocksRaycasts && n.graphic->raycastTarget && n.alpha > 0.01f && covers(n.screenRect, r) &&
                !Within(&n.graphic->gameObject(), &o))
                return true;
        }
        return false;
    };
    Seen seen;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& n = nodes[i];
        const GameObject& o = n.graphic->gameObject();
        if (o.name() == "Banner") seen.banners.push_back(n.screenRect);
        // A branch that takes no touches is out of play (the top bar slid away behind the drawer).
        if (UnderBanner(o) || n.alpha <= 0.01f || !n.blocksRaycasts) continue;
        if (o.GetComponent<engine::Selectable>()) {
            // A whole-window control is a backdrop (a tap beside a drawer closes it).
            if (covers(n.screenRect, window) || n.graphic != o.GetComponent<engine::Graphic>()) continue;
            if (!hidden(i, o, n.screenRect)) seen.controls.push_back({Path(&o), n.screenRect, &o});
        } else if (dynamic_cast<const engine::Image*>(n.graphic)) {
            // Cards and frames, not the dots and bars drawn on them.
            const bool card = n.screenRect.width >= 96 * n.pixelScale && n.screenRect.height >= 96 * n.pixelScale;
            if (!card || !n.graphic->raycastTarget || covers(n.screenRect, window) ||
                o.GetComponentInParent<engine::Selectable>() || hidden(i, o, n.screenRect))
                continue;
            seen.panels.push_back({Path(&o), n.screenRect, &o});
        } else if (auto* t = dynamic_cast<const engine::Text*>(n.graphic)) {
            if (t->text().empty() || o.GetComponentInParent<engine::Selectable>()) continue;
            const UiRect ink = Ink(*t, n.screenRect, n.pixelScale);
            if (!hidden(i, o, ink)) seen.labels.push_back({Path(&o), ink, &o});
        }
    }
    return seen;
}

// Every fault of one screen at one size, one line each.
std::vector<std::string> Faults(const Seen& s, Size size) {
    std::vector<std::string> out;
    auto related = [](const Piece& a, const Piece& b) { return Within(a.object, b.object) || Within(b.object, a.object); };
    for (size_t i = 0; i < s.controls.size(); ++i) {
        const Piece& c = s.controls[i];
        if (!Inside(c.rect, size)) out.push_back(c.name + " is cut off by the window's edge");
        for (size_t j = i + 1; j < s.controls.size(); ++j)
            if (!related(c, s.controls[j]) && Overlap(c.rect, s.controls[j].rect))
                out.push_back(c.name + " overlaps " + s.controls[j].name);
        for (const Piece& l : s.labels)
            if (!related(c, l) && Overlap(c.rect, l.rect)) out.push_back(l.name + " runs into " + c.name);
        for (const UiRect& b : s.banners)
            if (Overlap(c.rect, b)) out.push_back("the banner covers " + c.name);
        // A control on a panel of its own sits inside it; one that reaches onto another's edge
        // is in the way of what that panel shows.
        for (const Piece& p : s.panels)
            if (!related(c, p) && Overlap(c.rect, p.rect) && !Contains(p.rect, c.rect))
                out.push_back(c.name + " reaches onto the panel " + p.name);
    }
    for (size_t i = 0; i < s.labels.size(); ++i) {
        const Piece& l = s.labels[i];
        if (!Inside(l.rect, size)) out.push_back(l.name + " is cut off by the window's edge");
        for (size_t j = i + 1; j < s.labels.size(); ++j)
            if (!related(l, s.labels[j]) && Overlap(l.rect, s.labels[j].rect))
                out.push_back(l.name + " runs into " + s.labels[j].name);
        for (const UiRect& b : s.banners)
            if (Overlap(l.rect, b)) out.push_back("the banner covers " + l.name);
    }
    return out;
}

// An object by name, or by the end of its path ("Parent/Name"); one on screen first.
GameObject* Named(engine::Runtime& rt, const std::string& path) {
    auto matches = [&](const GameObject& o) {
        const engine::Transform* t = &o.transform();
        size_t end = path.size();
        while (true) {
            const size_t slash = path.rfind('/', end - 1);
            const size_t from = slash == std::string::npos ? 0 : slash + 1;
            if (!t || t->gameObject().name() != path.substr(from, end - from)) return false;
            if (slash == std::string::npos) return true;
            end = slash;
            t = t->parent();
        }
    };
    for (const bool onScreen : {true, false})
        for (const auto& o : rt.objects())
            if (o && matches(*o) && (!onScreen || o->activeInHierarchy())) return o.get();
    return nullptr;
}

class ScreenLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        rt.AddSystem<engine::PhysicsWorld>();
        rt.AddSystem<engine::AudioSystem>();
        ui = rt.AddSystem<engine::UiSystem>();
        content::RegisterAll();
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }
    void Load(const std::string& scene) {
        rt.LoadSceneNow(scene);
        rt.Frame(1.f / 60.f);
        // The top banner as the advertising service shows it.
        const engine::UiHandlers handlers = services::AdViewUi::Handlers(nullptr);
        engine::UiLayout::Options options;
        options.handlers = &handlers;
        engine::UiScreen ads = engine::UiLayout::Load(engine::Assets::Path("ui/ads.json"), options);
        ASSERT_TRUE(ads.ok()) << ads.error();
        ads.Require("Banner")->SetActive(true);
    }
    void Press(const std::string& name) {
        GameObject* o = Named(rt, name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name << " is not on screen";
        o->GetComponent<engine::Button>()->onClick.Invoke();
        for (int i = 0; i < 60; ++i) rt.Frame(1.f / 60.f);  // the panels' moves play out
    }
    void Show(const std::string& name, bool on = true) {
        GameObject* o = Named(rt, name);
        ASSERT_NE(o, nullptr) << name;
        o->SetActive(on);
    }
    // Checks the screen as it is now at every size.
    void Check(const std::string& screen) {
        for (const Size size : kSizes) {
            const Seen seen = Gather(*ui, size);
            EXPECT_FALSE(seen.controls.empty()) << screen;
            for (const std::string& f : Faults(seen, size))
                ADD_FAILURE() << screen << " at " << size.w << "x" << size.h << ": " << f;
        }
    }
    engine::Runtime rt;
    engine::UiSystem* ui = nullptr;
};

}  // namespace

TEST_F(ScreenLayouts, EveryMenuScreenHoldsAtEveryAspect) {
    Load("Garage");
    Check("main panel");
    Press("MoreBtn");
    Check("more-options drawer");
    Press("ExitBtn");
    Check("exit dialog");
    Press("StayBtn");
    Press("BlackBG");
    Press("StoreBtn");
    Check("store");
    Press("StoreBackBtn");
    Press("OnlineBtn");
    Check("online room");
    Press("RoomBackBtn");
    Press("BackBtn");
    Check("settings");
    for (const char* tab : {"Tab1", "Tab2", "Tab3"}) {
        Press(std::string("SettingPanel/SettingsDialog/SettingsScreen/") + tab);
        Check(std::string("settings, ") + tab);
    }
    Press("BackBtn");

    Press("PlayBtn");
    Check("garage, owned bus");
    Press("NextBus");
    Check("garage, locked bus");
    {
        // The unlock control says what it does beside how far the bus is.
        std::string said;
        GameObject* unlock = Named(rt, "UnlockAd");
        ASSERT_NE(unlock, nullptr);
        for (const engine::Text* t : unlock->GetComponentsInChildren<engine::Text>()) said += t->text() + " ";
        EXPECT_NE(said.find("UNLOCK"), std::string::npos) << said;
        EXPECT_NE(said.find("0/2"), std::string::npos) << said;
    }
    Press("BuySelect");
    Check("garage, purchase dialog or too little cash");
    Show("PurchasePanel", false);
    Show("MoneyLack", false);
    Press("UpgradeBtn");
    Check("upgrade dialog");
    Press("UpgradeClose");
    Press("PrevBus");
    Press("CustomizeBtn");
    Check("customize");
    Press("PaintBtn");
    Check("paint");
    Press("BodyBtn");
    Check("body paint");
    Press("BackBtn");
    Press("BackBtn");
    for (const char* part : {"WheelsBtn", "SuspensionBtn", "SpoilerBtn", "VinylsBtn"}) {
        Press(part);
        Check(part);
        Press("BackBtn");
    }
    Press("BackBtn");
    Press("GaragePanel/Next");
    Check("route map");
}

TEST_F(ScreenLayouts, EveryRouteScreenHoldsAtEveryAspect) {
    game::PrefManager::SetMapId(0);
    Load("GamePlay");
    Check("route HUD");
    Press("PauseBtn");
    Check("pause menu");
    Press("SettingsBtn");
    Check("pause menu settings");
    for (const char* tab : {"Tab1", "Tab2", "Tab3"}) {
        Press(std::string("SettingWindow/SettingsScreen/") + tab);
        Check(std::string("pause menu settings, ") + tab);
    }
    Press("SettingCloseBtn");
    Press("ResumeBtn");
    Show("TimeOverPanel");
    rt.Frame(1.f / 60.f);  // the first-drive guide's card steps aside
    Check("time over");
    Show("TimeOverPanel", false);
    Show("GameCompletePanel");
    Show("GameFinishPanel", false);
    Show("ResultPanel");
    rt.Frame(1.f / 60.f);  // the comfort row fills in as the panel shows
    Check("result panel");
    // The longest reasons the passengers give still fit the panel.
    GameObject* reasons = Named(rt, "ComfortReasons");
    ASSERT_NE(reasons, nullptr);
    reasons->GetComponent<engine::Text>()->SetText(
        "3 harsh stops, 2 harsh starts, 2 sharp turns, 4 kerb hits, 1 collision, 2 stops far from the kerb");
    Check("result panel, every comfort reason");
}

// The route HUD with everything the assists and tilt steering add: the tilt indicator and its
// recentre control where the steering buttons were, the corners' shapes, and every label a
// size larger.
TEST_F(ScreenLayouts, TheRouteHudWithTiltSteeringAndTheAssistsHolds) {
    game::PrefManager::SetMapId(0);
    game::PrefManager::SetSettingCarControll(2);
    game::PrefManager::SetLargeText(1);
    game::PrefManager::SetCornerShapes(1);
    Load("GamePlay");
    for (int i = 0; i < 3; ++i) rt.Frame(1.f / 60.f);
    for (const char* shown : {"TiltIndicator", "RecentreBtn", "CornerFLOut", "CornerBROut"}) {
        GameObject* o = Named(rt, shown);
        ASSERT_TRUE(o && o->activeInHierarchy()) << shown;
    }
    Check("route HUD, tilt steering, larger text");
    Press("PauseBtn");
    Press("SettingsBtn");
    Press("SettingWindow/SettingsScreen/Tab2");
    Check("pause menu settings, gameplay tab with the assists");
}
