/*
 * Chooses the asset folder and builds paths beneath it. Resolve decides from its arguments and the
 * disk, while Directory feeds it the environment and the running executable's path, then keeps the
 * answer in a static, so later changes to the variable have no effect.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
// A folder holds the game's assets when it has the audio table every run reads.
bool HoldsAssets(const std::filesystem::path& dir) {
    // With an error code, an unreadable path counts as no match instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "audio.json", ec);
}
}  // namespace

std::string Assets::Resolve(const char* overrideDir, const std::string& executable,
                            const std::string& builtIn) {
    // An override is taken without looking for the audio table; an empty one counts as unset.
    if (overrideDir && *overrideDir) return overrideDir;
    if (!executable.empty()) {
        const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
        for (const auto& candidate : {bin.parent_path() / "share" / "coachway" / "assets", bin / "assets"})
            if (HoldsAssets(candidate)) return candidate.lexically_normal().string();
    }
    return builtIn;
}

const std::string& Assets::Directory() {
    static const std::string dir = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return Resolve(std::getenv("COACHWAY_ASSET_DIR"), ec ? std::string() : exe.string(),
                       COACHWAY_ASSET_DIR);
    }();
    return dir;
}

std::string Assets::Path(const std::string& relative) {
    return Directory() + "/" + relative;
}

}  // namespace engine
