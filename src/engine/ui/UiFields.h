// The widget fields a screen component declares once: for each, the node of the screen file
// (a name or a name-path ending, "BuySelect/Text") and the member it fills. The loader fills
// them as it binds handlers (UiScreen::Fill), and a node that is missing, or lacks the kind
// the field needs, fails the screen with one line naming the file, the node and the field:
//   assets/ui/menu.json: node "SpeedText", field garage.SpeedText: no such node
// Components list their fields in a function of their own, so the game and the tests fill
// them from the same screen files and a renamed widget fails both.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// A readable name of a widget kind for error lines ("Text", "Slider").
std::string UiKindName(const std::type_info& type);

class UiFields {
public:
    // `owner` names the component in error lines ("garage" gives "field garage.SpeedText").
    explicit UiFields(std::string owner = "") : owner_(std::move(owner)) {}

    // One node into one member: a widget component (a Text, a Slider, ...) or the object.
    template <typename T>
    void Add(const std::string& field, const std::string& node, Ref<T>& slot) {
        Declare(field, node, [&slot](GameObject& o, std::string* why) { return Take(o, slot, why); });
    }
    template <typename T>
    void Add(const std::string& field, const std::string& node, T*& slot) {
        Declare(field, node, [&slot](GameObject& o, std::string* why) {
            Ref<T> r;
            if (!Take(o, r, why)) return false;
            slot = r.Get();
            return true;
        });
    }
    // Copies made by a "repeat" (`node`0, `node`1, ... `node`count-1) into a list, in order.
    template <typename Slot>
    void AddEach(const std::string& field, const std::string& node, int count, std::vector<Slot>& slots) {
        slots.assign(static_cast<size_t>(count), Slot{});
        for (int i = 0; i < count; ++i)
            Add(field + "[" + std::to_string(i) + "]", Indexed(node, i), slots[static_cast<size_t>(i)]);
    }
    // A field the component fills itself from the node (a glyph inside a button, a pair of
    // widgets); false with `why` set when the node is not what it needs.
    using Filler = std::function<bool(GameObject& node, std::string* why)>;
    void Declare(const std::string& field, const std::string& node, Filler fill);

    struct Entry {
        std::string field, node;
        Filler fill;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& owner() const { return owner_; }
    // Every field of `other` (a component's table inside a screen's).
    void Merge(const UiFields& other);

    // "Pin" and 3 give "Pin3", as a repeat names its copies.
    static std::string Indexed(const std::string& node, int index);

private:
    template <typename T>
    static bool Take(GameObject& o, Ref<T>& slot, std::string* why) {
        if constexpr (std::is_same_v<T, GameObject>) {
            slot = &o;
            return true;
        } else {
            T* c = o.GetComponent<T>();
            if (!c) {
                *why = "not a " + UiKindName(typeid(T));
                return false;
            }
            slot = c;
            return true;
        }
    }

    std::string owner_;
    std::vector<Entry> entries_;
};

}  // namespace engine
