// libcurl is loaded for a download and unloaded after it, so the routes run without it.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

#include "services/remoteconfig/ConfigFetch.h"
#include "services/remoteconfig/CurlLibrary.h"
#include "support/TempDir.h"

namespace {

bool CurlIsMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

TEST(CurlLibrary, IsMappedWhileALeaseIsHeldAndGoneAfterTheLast) {
    ASSERT_FALSE(CurlIsMapped()) << "the program links libcurl itself";
    std::string error;
    services::CurlLease first = services::AcquireCurl(error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(CurlIsMapped());
    // A second lease at the same time shares the loaded library.
    services::CurlLease second = services::AcquireCurl(error);
    EXPECT_EQ(first.get(), second.get());
    first.reset();
    EXPECT_TRUE(CurlIsMapped());
    second.reset();
    EXPECT_FALSE(CurlIsMapped());
}

TEST(CurlLibrary, AFetchLoadsItAndLeavesNothingMappedWhenDone) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/doc.json";
    std::ofstream(path) << R"({"a": 1})";
    services::FetchRequest request;
    request.url = "file://" + path;
    const std::atomic<bool> cancel{false};
    // Twice: the second load starts curl afresh after the first one unloaded it.
    for (int i = 0; i < 2; ++i) {
        const services::FetchOutcome out = services::FetchDocument(request, cancel);
        ASSERT_EQ(out.kind, services::FetchOutcome::Kind::Body) << out.error;
        EXPECT_EQ(out.body, R"({"a": 1})");
        EXPECT_FALSE(CurlIsMapped()) << "after fetch " << i;
    }
}

TEST(CurlLibrary, AMissingLibraryIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(services::AcquireCurl(error, {"libcoachway-no-such-http.so.9"}));
    EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("libcoachway-no-such-http.so.9"), std::string::npos) << error;
}

}  // namespace
