/*
 * Gathers field entries, each pairing an owner-qualified name with a node and a filler, and
 * shortens C++ type names for people to read.
 */
#include "engine/ui/UiFields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string UiKindName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = status == 0 && full ? full.get() : type.name();
    // "engine::Text" reads as "Text": the namespace says nothing to whoever edits the file.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void UiFields::Declare(const std::string& field, const std::string& node, Filler fill) {
    // With owner "menu", field "title" is stored as "menu.title"; without an owner it stays
    // "title".
    entries_.push_back({owner_.empty() ? field : owner_ + "." + field, node, std::move(fill)});
}

void UiFields::Merge(const UiFields& other) {
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::string UiFields::Indexed(const std::string& node, int index) {
    return node + std::to_string(index);
}

}  // namespace engine
