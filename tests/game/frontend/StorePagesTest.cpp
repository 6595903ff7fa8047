// Store page addresses: query values percent-encoded, and the update control opening the
// game's own page through the platform's opener.
#include <gtest/gtest.h>

#include "RemoteConfigFixture.h"
#include "game/frontend/StorePages.h"
#include "support/LogCapture.h"

using game::StorePages;

namespace {
// Construction switches real URL opening off and empties the list of opened addresses, so
// openedUrls() holds just what the test asked for. Destruction empties the list again and puts
// back the default store settings, so a later test does not inherit this one's address.
struct OpenNothing {
    OpenNothing() {
        engine::Application::SetOpenUrlEnabled(false);
        engine::Application::ClearOpenedUrls();
    }
    ~OpenNothing() {
        engine::Application::ClearOpenedUrls();
        StorePages::Configure({});
    }
};
}  // namespace

TEST(StorePages, QueryValuesCannotAddSeparatorsOfTheirOwn) {
    EXPECT_EQ(StorePages::Address("https://store.test/", "store/apps/details", {{"id", "com.coachway.game"}}),
              "https://store.test/store/apps/details?id=com.coachway.game");
    // Reserved characters become percent codes byte by byte: a space is %20 rather than a plus,
    // and é gives two codes, %C3%A9, because its UTF-8 form has two bytes.
    EXPECT_EQ(
        StorePages::Address("https://store.test", "store/apps/developer", {{"id", "Bus & Co=1?#/\"x\" é"}}),
        "https://store.test/store/apps/developer?id=Bus%20%26%20Co%3D1%3F%23%2F%22x%22%20%C3%A9");
    EXPECT_EQ(StorePages::Address("https://s.test", "p", {{"a", "1"}, {"b", "2"}}),
              "https://s.test/p?a=1&b=2");
    // With no base the result is empty, not a relative path.
    EXPECT_EQ(StorePages::Address("", "store/apps/details", {{"id", "x"}}), "");
}

TEST(StorePages, UpdateGameOpensTheGamesOwnPageAndMoreGamesTheDevelopersPage) {
    OpenNothing guard;
    StorePages::Configure({"https://store.test", "Coachway Studio"});
    engine::PlayerPrefs::OpenInMemory();
    {
        // FrontendRun sets the application identity that appears as the id in the first expected
        // address. Its scope ends before the preferences close.
        testing_support::FrontendRun run(services::RemoteConfigSettings{});
        run.Spawn()->UpdateGame();
    }
    engine::PlayerPrefs::Close();
    EXPECT_TRUE(StorePages::Open(StorePages::DeveloperPage()));
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://store.test/store/apps/details?id=com.coachway.game",
                                        "https://store.test/store/apps/developer?id=Coachway%20Studio"}));
}

TEST(StorePages, NoStoreAddressOpensNothing) {
    OpenNothing guard;
    testing_support::LogCapture log;
    StorePages::Configure({"", "Coachway Studio"});
    EXPECT_FALSE(StorePages::Open(StorePages::AppPage()));
    // A base with a scheme that is not a web address is refused just as an empty one is.
    StorePages::Configure({"javascript:alert(1)//", ""});
    EXPECT_FALSE(StorePages::Open(StorePages::AppPage()));
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    EXPECT_TRUE(log.HasErrorContaining("no application store address"));
}
