// Remote configuration bodies: a document is taken (a shallow object giving a value its reader
// expects) or refused with a reason; what is taken is kept compact, never grown per level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/JsonText.h"
#include "services/remoteconfig/KeptConfig.h"
#include "services/remoteconfig/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kind = services::ExpectedValue::Kind;
    static const std::vector<services::ExpectedValue> expected = {{"AndroidShowAd", Kind::Bool},
                                                                  {"AndroidVersion", Kind::String}};
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto doc = services::ParseConfigDocument(body, expected, &error);
    if (!doc) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!doc->is_object()) std::abort();
    const std::string kept = doc->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (engine::JsonNestingDepth(kept, services::kMaxDocumentDepth) > services::kMaxDocumentDepth) std::abort();
    // Numbers may print longer than written ("1e15"), but nothing grows with the nesting.
    if (kept.size() > 8 * body.size() + 64) std::abort();
    return 0;
}
