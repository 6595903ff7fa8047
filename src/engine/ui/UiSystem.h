// The engine system that lays out every enabled canvas for the window's size and turns the
// widget trees into the frame's UI draw list (in Render, after LateUpdate). It also answers
// which widget lies under a screen point, for the event system.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;

class UiSystem : public RuntimeSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    static UiSystem* Current() { return current_; }

    // Lays out against this size in pixels instead of the window's (tests, off-screen views).
    void SetScreenSize(int width, int height);
    // The size layout uses: the one set, else the window's drawable size.
    Vector2 screenSize() const;
    // Called with the finished draw list at the end of every Render (the renderer's hand-off).
    void SetDrawListSink(std::function<void(const UiDrawList&)> sink) { sink_ = std::move(sink); }

    // Computes every widget's rectangle and the drawing order.
    void Layout();
    // Lays out and fills the draw list once per frame (whoever asks first), then returns it.
    const UiDrawList& BuildFrame();
    // BuildFrame, then hands the list to the sink.
    void Render() override;
    const UiDrawList& drawList() const { return list_; }

    // The topmost graphic that takes touches at `screen` (window pixels); null when none.
    Graphic* Raycast(const Vector2& screen) const;

    struct Node {
        Graphic* graphic;
        UiRect screenRect;
        float pixelScale;
        float alpha;
        bool blocksRaycasts;
        Ref<Graphic> ref;  // for lookups after the frame's objects may have gone
    };
    // Graphics in drawing order (back to front) as of the last layout.
    const std::vector<Node>& nodes() const { return nodes_; }

private:
    struct Group {
        float alpha = 1;
        bool blocks = true;
    };
    void Walk(GameObject& object, const UiRect& parent, const Vector2& scale, float canvasScale, Group group);
    void Fill();

    static inline UiSystem* current_ = nullptr;
    Vector2 screen_{0, 0};
    uint64_t builtFrame_ = 0;
    bool built_ = false;
    std::vector<Node> nodes_;
    std::vector<Graphic*> graphics_;  // scratch of the walk
    UiDrawList list_;
    std::function<void(const UiDrawList&)> sink_;
};

}  // namespace engine
