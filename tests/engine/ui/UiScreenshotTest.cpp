// The test panel (text, button, slider) drawn by the GL renderer under a real or virtual
// display: the picture shows each widget, a click runs the button's listeners once, and a
// drag on the slider moves its fill.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {
constexpr int kW = 1280, kH = 720;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color At(Vector2 p) const {
        const size_t i =
            (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 4;
        return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, 1};
    }
};

bool Near(const Color& a, const Color& b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

class UiScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = Window::Open({"ui test", kW, kH, false, false});
        if (!window_) {
            if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
            GTEST_SKIP() << "no display";
        }
        runtime_ = std::make_unique<Runtime>();
        input_ = runtime_->AddSystem<InputSystem>();
        ui_ = runtime_->AddSystem<UiSystem>();
        runtime_->AddSystem<EventSystem>();
        auto gl = GlRenderer::Create(*window_);
        ASSERT_TRUE(gl);
        gl_ = gl.get();
        render_ = runtime_->AddSystem<RenderSystem>(std::move(gl));
        render_->SetUiProvider([ui = ui_] { return &ui->BuildFrame(); });
        const auto path = std::filesystem::path(__FILE__).parent_path() / "../../../assets/ui/TestPanel.json";
        root_ = UiLayout::Load(path.string()).root();
        ASSERT_NE(root_, nullptr);
    }
    void TearDown() override {
        runtime_.reset();
        window_.reset();
    }
    Picture Draw(int frames = 2) {
        for (int i = 0; i < frames; ++i) runtime_->Frame(1.f / 60.f);
        Picture p;
        EXPECT_TRUE(gl_->ReadLastFrame(p.rgba, p.width, p.height));
        if (const char* dir = std::getenv("COACHWAY_SCREENSHOT_DIR"))
            render_->SaveScreenshot(std::string(dir) + "/ui_panel.png");
        return p;
    }
    template <typename T>
    T* Widget(const std::string& path) {
        Transform* t = root_->transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Runtime> runtime_;
    InputSystem* input_ = nullptr;
    UiSystem* ui_ = nullptr;
    GlRenderer* gl_ = nullptr;
    RenderSystem* render_ = nullptr;
    GameObject* root_ = nullptr;
};
}  // namespace

TEST_F(UiScreenshotTest, PanelShowsTextButtonAndSliderAndReactsToTouches) {
    auto* button = Widget<Button>("Panel/Button");
    auto* slider = Widget<Slider>("Panel/Slider");
    ASSERT_TRUE(button && slider);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Picture p = Draw();
    ASSERT_EQ(p.width, kW);
    const UiRect panel = Widget<RectTransform>("Panel")->screenRect();
    const UiRect b = button->GetComponent<RectTransform>()->screenRect();
    const UiRect s = slider->GetComponent<RectTransform>()->screenRect();
    const UiRect title = Widget<RectTransform>("Panel/Title")->screenRect();

    // The panel's colour at an empty spot, the button's orange beside its label.
    EXPECT_TRUE(
        Near(p.At({panel.x + 8, panel.yMax() - 8}), {0.12f * 0.9f, 0.16f * 0.9f, 0.22f * 0.9f}, 0.12f));
    EXPECT_TRUE(Near(p.At({b.x + 6, b.y + 6}), {0.95f, 0.61f, 0.12f}));
    // Some pixels of the title are white (the glyphs), most are the panel's.
    int white = 0;
    for (float x = title.x; x < title.xMax(); x += 1)
        for (float y = title.y; y < title.yMax(); y += 2)
            if (Near(p.At({x, y}), Color::White(), 0.15f)) ++white;
    EXPECT_GT(white, 50);
    // Value 3 of 10: fill blue at 20%, background grey at 80%.
    const float midY = s.center().y;
    EXPECT_TRUE(Near(p.At({s.x + s.width * 0.2f, midY}), {0.25f, 0.66f, 0.96f}));
    EXPECT_TRUE(Near(p.At({s.x + s.width * 0.8f, midY}), {0.35f, 0.42f, 0.49f}));

    // An injected click at the button's screen position runs its listener once.
    input_->InjectTouchDown(1, b.center());
    Draw(1);
    input_->InjectTouchUp(1, b.center());
    Draw(1);
    EXPECT_EQ(clicks, 1);

    // A drag along the slider moves the value, once per change, and the fill follows.
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    input_->InjectTouchDown(2, {s.x + s.width * 0.3f, midY});
    Draw(1);
    input_->InjectTouchMove(2, {s.x + s.width * 0.55f, midY});
    Draw(1);
    input_->InjectTouchMove(2, {s.x + s.width * 0.9f, midY});
    Draw(1);
    input_->InjectTouchUp(2, {s.x + s.width * 0.9f, midY});
    p = Draw(2);
    EXPECT_EQ(values, (std::vector<float>{6, 9}));
    EXPECT_TRUE(Near(p.At({s.x + s.width * 0.8f, midY}), {0.25f, 0.66f, 0.96f}));
}
