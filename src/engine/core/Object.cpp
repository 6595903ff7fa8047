#include "engine/core/Object.h"

namespace engine {

ObjectId ObjectRegistry::Register(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[index];
    // Generation 0 is reserved for "none"; skip it when the counter wraps.
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    e.object = object;
    return {index, e.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.index >= entries_.size()) return;
    Entry& e = entries_[id.index];
    if (e.generation != id.generation) return;
    e.object = nullptr;
    // Bump now so every outstanding handle fails even before the slot is reused.
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    free_.push_back(id.index);
}

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

}  // namespace engine
