// Kept shader programs: the file's checks, and a renderer that starts from them, or compiles
// again when the kept file is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestScene.h"
#include "engine/render/GlProgramCache.h"
#include "engine/render/GlRenderer.h"
#include "support/TempDir.h"

using engine::GlProgramCache;

TEST(GlProgramCache, AKeptFileIsUsedOnlyWhenItsKeySizeAndChecksumHold) {
    const uint64_t key = GlProgramCache::Key({"driver", "source"});
    EXPECT_NE(key, GlProgramCache::Key({"driver", "source2"}));
    EXPECT_NE(GlProgramCache::Key({"ab", "c"}), GlProgramCache::Key({"a", "bc"}));
    const GlProgramCache::Blob blob{7, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const std::vector<uint8_t> good = GlProgramCache::Encode(key, blob);
    const auto back = GlProgramCache::Decode(key, good);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, 7u);
    EXPECT_EQ(back->data, blob.data);

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint64_t key;
    };
    std::vector<Case> cases = {{"empty", {}, key}, {"another key", good, key + 1}};
    auto damaged = [&](const char* what, auto change) {
        std::vector<uint8_t> f = good;
        change(f);
        cases.push_back({what, f, key});
    };
    damaged("truncated", [](auto& f) { f.pop_back(); });
    damaged("longer", [](auto& f) { f.push_back(0); });
    damaged("magic", [](auto& f) { f[0] = 'X'; });
    damaged("a data byte", [](auto& f) { f.back() ^= 0xFF; });
    damaged("the size", [](auto& f) { f[20] ^= 0x01; });
    damaged("header only", [](auto& f) { f.resize(32); });
    for (const Case& c : cases) EXPECT_FALSE(GlProgramCache::Decode(c.key, c.file)) << c.what;

    // Through the folder: written, read back; garbage in its place reads as nothing.
    testing_support::TempDir dir;
    {
        GlProgramCache cache(dir.str());
        cache.Write(key, blob);
    }  // the write is waited for
    GlProgramCache cache(dir.str());
    ASSERT_TRUE(cache.Read(key));
    EXPECT_EQ(cache.Read(key)->data, blob.data);
    std::ofstream(cache.PathOf(key), std::ios::trunc) << "not a program";
    EXPECT_FALSE(cache.Read(key));
    EXPECT_FALSE(GlProgramCache("").Read(key));
}

TEST(GlProgramCache, ARendererStartsFromKeptProgramsAndCompilesAgainWhenTheyAreDamaged) {
    auto window = render_test::OpenTestWindow();
    if (!window) {
        if (render_test::DisplayRequired()) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    testing_support::TempDir dir;
    const auto start = [&] {
        auto gl = engine::GlRenderer::Create(*window, dir.str());
        EXPECT_TRUE(gl);
        while (gl && gl->PrepareNext()) {
        }
        return gl;
    };
    EXPECT_EQ(start()->programsFromCache(), 0);  // the first start compiles (and keeps) them
    EXPECT_EQ(start()->programsFromCache(), engine::GlRenderer::kStagedPrograms);
    // Every kept file damaged: compiled again, and the renderer still draws its shaders.
    for (const auto& f : std::filesystem::directory_iterator(dir.str())) {
        std::fstream file(f.path(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-1, std::ios::end);
        file.put('\x5a');
    }
    auto again = start();
    EXPECT_EQ(again->programsFromCache(), 0);
    std::string error;
    EXPECT_TRUE(again->CheckShaders(engine::ShaderDialect::Desktop330, error)) << error;
    again.reset();
    EXPECT_EQ(start()->programsFromCache(), engine::GlRenderer::kStagedPrograms);  // kept anew
    // Files that pass their own checks but hold what the driver refuses (another driver's
    // build, say): compiled again all the same.
    for (const auto& f : std::filesystem::directory_iterator(dir.str())) {
        const uint64_t key = std::stoull(f.path().filename().string().substr(8, 16), nullptr, 16);
        const auto file = GlProgramCache::Encode(key, {1, std::vector<uint8_t>(64, 0x5a)});
        std::ofstream(f.path(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    EXPECT_EQ(start()->programsFromCache(), 0);
    EXPECT_EQ(start()->programsFromCache(), engine::GlRenderer::kStagedPrograms);
}
