// A drop-down list: shows the chosen option in its caption; a click opens a list of the
// options over everything else, a click on one chooses it, a click elsewhere closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Dropdown : public Selectable {
public:
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;
    float itemHeight = 40;
    int itemFontSize = 22;
    Color listColor{0.95f, 0.95f, 0.95f, 1};
    Color textColor{0.1f, 0.1f, 0.1f, 1};

    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    // Index of the chosen option (0 when there are none).
    int value() const { return value_; }
    // Clamped to the options; reports a change only when the index moves.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool expanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int Clamp(int index) const;
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<GameObject> list_, blocker_;
};

}  // namespace engine
