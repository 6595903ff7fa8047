// UI layout documents (assets/ui/*.json): any text builds a widget tree or is refused with an
// error line; the loader never throws and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::Runtime runtime;
    engine::UiLayout::Parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, {}, "fuzz");
    runtime.Frame(1.f / 60.f);  // activation, layout and the first update of what was built
    return 0;
}
