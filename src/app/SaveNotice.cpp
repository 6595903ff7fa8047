/*
 * Keeps an on-screen line in step with whether progress can be stored. EndFrame composes the
 * wanted text from the store's write state and the data folder's, and stops there unless it
 * differs from the text last set. The canvas is built on the first change and then reused,
 * switched on or off with the text.
 */
#include "app/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"

namespace app {

namespace {
// Above the game's canvases and the ads'; the strip is text only, so touches pass through.
const char* kLayout = R"({
 "name": "SaveNotice", "kind": "canvas", "referenceResolution": [1920, 1080], "sortingOrder": 200,
 "active": false, "children": [
  {"name": "SaveNoticeText", "kind": "text", "text": "", "fontSize": 34, "color": "#FFFFFF",
   "align": "middleCenter", "anchor": [0.5, 1], "pivot": [0.5, 1], "position": [0, -24], "size": [1200, 60]}]})";
}  // namespace

bool SaveNotice::Ensure() {
    if (root_) return true;
    engine::UiFields fields("saveNotice");
    fields.Add("text", "SaveNoticeText", text_);
    engine::UiLayout::Options options;
    options.fields = &fields;
    engine::GameObject* root = engine::UiLayout::Parse(kLayout, nullptr, options, "save notice");
    if (!root) return false;
    engine::GameObject::DontDestroyOnLoad(root);
    root_ = root;
    return true;
}

void SaveNotice::EndFrame() {
    const engine::PrefStore::WriteState state = engine::PlayerPrefs::Store().writeState();
    // The file itself, or the lasting copy a browser keeps of the data folder.
    const std::string& lasting = engine::Application::persistentDataProblem();
    // A refused write wins over a data-folder problem; with neither, the text is empty, which
    // hides the strip below.
    const std::string want =
        state.refusal != engine::WriteRefusal::None
            ? "Progress can't be saved: " + std::string(engine::RefusalText(state.refusal))
        : !lasting.empty() ? "Progress can't be saved: " + lasting
                           : std::string();
    // shown_ starts empty, so a run without problems returns here and never builds the canvas.
    if (want == shown_) return;
    shown_ = want;
    if (!Ensure()) return;
    if (engine::Text* text = text_.Get()) text->SetText(shown_);
    root_->SetActive(!shown_.empty());
}

std::string SaveNotice::shownText() const {
    return root_ && root_->activeSelf() ? shown_ : std::string();
}

}  // namespace app
