// "Is this component a T?" without a dynamic_cast on the frame's path. The answer depends only
// on the component's dynamic type, so it is remembered per (type, T): the first component of
// each type pays one dynamic_cast, every later one a hash lookup by its type's address.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;

// C is Component (a template parameter only so that this header needs no complete Component).
template <typename T, typename C>
T* ComponentCast(C* c) {
    static_assert(std::is_base_of_v<Component, C> && std::is_polymorphic_v<T>);
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else {
        // Offset of the T within an object of each dynamic type met so far, or kNotT. A type's
        // two type_info copies (one per shared library) just make two entries.
        constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
        thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
        const std::type_info* type = &typeid(*c);
        char* base = reinterpret_cast<char*>(c);
        auto it = known.find(type);
        if (it == known.end()) {
            T* t = dynamic_cast<T*>(c);
            it = known.emplace(type, t ? reinterpret_cast<char*>(t) - base : kNotT).first;
        }
        return it->second == kNotT ? nullptr : reinterpret_cast<T*>(base + it->second);
    }
}

}  // namespace engine
