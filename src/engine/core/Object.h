// Base of everything that lives in a scene (game objects and components): a generational
// handle that weak references check on every access, and a name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Slot index plus generation; the all-zero id means "none". Ids are never reused with the
// same generation, so a handle to a destroyed object can never alias a new one.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

// Process-wide table from ids to live objects. Lives outside any runtime so handles kept
// across runtimes (tests make many) still read as absent once their object is gone.
class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        if (id.index >= entries_.size()) return nullptr;
        const Entry& e = entries_[id.index];
        return e.generation == id.generation ? e.object : nullptr;
    }
    static size_t LiveCount() { return entries_.size() - free_.size(); }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    static inline std::vector<Entry> entries_;
    static inline std::vector<uint32_t> free_;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

protected:
    std::string name_;

private:
    ObjectId id_;
};

// Validity check of a raw pointer that may be null.
inline bool IsAlive(const Object* o) {
    return o != nullptr;
}

}  // namespace engine
