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

    // Window size in pixels (the renderer's drawable size; 1280x720 until told).
    void SetScreenSize(int width, int height);
    Vector2 screenSize() const { return screen_; }
    // Called with the finished draw list at the end of every Render (the renderer's hand-off).
    void SetDrawListSink(std::function<void(const UiDrawList&)> sink) { sink_ = std::move(sink); }

    // Computes every widget's rectangle and the drawing order.
    void Layout();
    // Layout, then fills the draw list, then hands it to the sink.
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
    Vector2 screen_{1280, 720};
    std::vector<Node> nodes_;
    UiDrawList list_;
    std::function<void(const UiDrawList&)> sink_;
};

}  // namespace engine
