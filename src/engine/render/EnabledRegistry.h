// The set of enabled components of one kind (renderers, cameras, lights) that the render
// system walks each frame instead of searching the scene. Removal is O(1) by swapping.
#pragma once

#include <vector>

namespace engine {

template <typename T>
class EnabledRegistry {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    // `slotOf` reads the slot field of an item, so the moved item learns its new place.
    template <typename SlotOf>
    void Remove(int& slot, SlotOf slotOf) {
        if (slot < 0) return;
        const auto s = static_cast<size_t>(slot);
        items_[s] = items_.back();
        slotOf(items_[s]) = slot;
        items_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
