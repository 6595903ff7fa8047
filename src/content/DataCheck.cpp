#include "content/DataCheck.h"

#include "content/BusBuilder.h"
#include "content/RouteCatalog.h"
#include "content/UiScreens.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiLayout.h"
#include "services/colorpicker/ColorPicker.h"

namespace content {

namespace {
std::optional<std::string>& Fault() {
    static std::optional<std::string> fault;
    return fault;
}
}  // namespace

std::optional<std::string> FirstDataFault() {
    std::string error;
    if (!RouteCatalog::Load(engine::Assets::Path("routes.json"), &error)) return error;
    std::string fault;
    LoadBusCatalogue(engine::Assets::Path("vehicles.json"), &fault);
    if (!fault.empty()) return fault;
    // Each screen is built as its scene would build it, against its handler table: a file that
    // cannot be read, a missing handler or a name used twice fails it. Its error lines (bad
    // values, which fall back to defaults) are told once, when the scene builds it.
    const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
    std::optional<std::string> screenFault;
    {
        engine::Runtime check;
        services::ColorPicker::RegisterKind();
        for (const auto& [file, table] : LayoutHandlerTables()) {
            const engine::UiHandlers handlers = table();
            engine::UiLayout::Options options;
            options.handlers = &handlers;
            const engine::UiScreen screen =
                engine::UiLayout::Load(engine::Assets::Path("ui/" + file), options);
            if (!screen.ok()) {
                screenFault = screen.error();
                break;
            }
        }
    }
    engine::Log::SetSink(previous);
    return screenFault;
}

void ReportSceneFault(const std::string& line, bool logged) {
    if (!logged) engine::Log::Error(line);
    if (!Fault()) Fault() = line;
}

const std::optional<std::string>& SceneFault() {
    return Fault();
}

}  // namespace content
