// Where the data files are found: the override, the installed layout beside the executable,
// then the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "support/TempDir.h"

using engine::Assets;

namespace {
void MakeAssets(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "audio.json") << "{}";
}

TEST(AssetsTest, OverrideThenBesideTheExecutableThenBuiltIn) {
    testing_support::TempDir tmp;
    const auto prefix = tmp.path() / "prefix";
    const std::string exe = (prefix / "bin" / "coachway").string();
    const std::string builtIn = "/nonexistent/source/assets";
    // Nothing installed: the source tree.
    EXPECT_EQ(Assets::Resolve(nullptr, exe, builtIn), builtIn);
    EXPECT_EQ(Assets::Resolve("", exe, builtIn), builtIn);
    EXPECT_EQ(Assets::Resolve(nullptr, "", builtIn), builtIn);
    // A folder of assets next to the executable (a moved build).
    MakeAssets(prefix / "bin" / "assets");
    EXPECT_EQ(Assets::Resolve(nullptr, exe, builtIn), (prefix / "bin" / "assets").string());
    // The installed layout wins over it.
    MakeAssets(prefix / "share" / "coachway" / "assets");
    EXPECT_EQ(Assets::Resolve(nullptr, exe, builtIn), (prefix / "share" / "coachway" / "assets").string());
    // The environment's folder wins over everything.
    EXPECT_EQ(Assets::Resolve("/elsewhere", exe, builtIn), "/elsewhere");
}

TEST(AssetsTest, AFolderWithoutTheGamesDataIsPassedOver) {
    testing_support::TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "bin" / "assets");  // empty
    EXPECT_EQ(Assets::Resolve(nullptr, (tmp.path() / "bin" / "coachway").string(), "/src/assets"),
              "/src/assets");
}

TEST(AssetsTest, ThisBuildFindsItsData) {
    EXPECT_TRUE(std::filesystem::exists(Assets::Path("audio.json"))) << Assets::Directory();
}
}  // namespace
