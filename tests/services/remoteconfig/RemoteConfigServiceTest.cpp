// The remote configuration client against a real loopback server: typed reads, the kept
// document and its entity tag, file:// addresses, no address, and cancelling on destruction.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>

#include "services/remoteconfig/KeptConfig.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttp.h"
#include "support/TempDir.h"

// Drives RemoteConfigService through whole fetches against servers on the loopback address and
// files in temporary folders. A typical test registers a route, starts the server, builds a Client
// from At() and calls FetchOnce, which requests a fetch and pumps DeliverCompleted until the
// handler has stored the response. Responses therefore arrive on the test's own thread, while
// routes run on the server's threads and share locals with the test. Services that use the same
// kept path pass state from one run to the next through that file.
extern char** environ;

using services::ConfigSource;
using services::FetchResponse;
using services::RemoteConfigService;
using services::RemoteConfigSettings;

namespace {

// Sets only the two addresses and leaves the limits at their defaults; a test that needs shorter
// limits changes the returned settings before building its client.
RemoteConfigSettings At(std::string base, std::string kept) {
    RemoteConfigSettings s;
    s.baseAddress = std::move(base);
    s.keptPath = std::move(kept);
    return s;
}

// Delivers finished fetches the way the frame hook does until `count` responses arrived.
std::vector<FetchResponse> Await(RemoteConfigService& service, std::vector<FetchResponse>& got, size_t count,
                                 std::chrono::seconds limit = std::chrono::seconds(10)) {
    // The service's handler fills `got`, not this loop, so it must already be registered and
    // append to that same vector. `count` is a total, not a number of further responses. When time
    // runs out the vector is simply shorter, and the caller has to check.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        service.DeliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

// Ties a service to the list of its responses. The handler captures `this`, so a Client must stay
// where it was built. `responses` is destroyed before `service`, which relies on the service
// calling no handler during its destruction; DestroyingItMidFetchCancelsPromptlyAndCallsNothing
// checks that.
struct Client {
    explicit Client(RemoteConfigSettings settings, const std::string& environment = "production")
        : service(std::move(settings)) {
        service.SetEnvironmentID(environment);
        service.AddFetchCompleted([this](const FetchResponse& r) { responses.push_back(r); });
    }
    // Waits for one response more than there were before, so a client can fetch repeatedly: with
    // one stored already, it waits for two. After a time-out the size check has failed the test,
    // and the value returned is an earlier response or an empty one.
    FetchResponse FetchOnce() {
        const size_t before = responses.size();
        service.RequestFetch();
        Await(service, responses, before + 1);
        EXPECT_EQ(responses.size(), before + 1);
        return responses.empty() ? FetchResponse{} : responses.back();
    }
    RemoteConfigService service;
    std::vector<FetchResponse> responses;
};

// A throwaway self-signed certificate for 127.0.0.1, made with the openssl tool.
bool MakeSelfSignedCertificate(const std::string& cert, const std::string& key) {
    std::vector<std::string> args = {"openssl",
                                     "req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1",
                                     "-nodes",
                                     "-keyout",
                                     key,
                                     "-out",
                                     cert,
                                     "-days",
                                     "1",
                                     "-subj",
                                     "/CN=127.0.0.1",
                                     "-addext",
                                     "subjectAltName=IP:127.0.0.1"};
    // The spawn call wants a null-terminated array of mutable char pointers. They point into
    // `args`, which must neither change nor go away before the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptor 2 is standard error, where openssl writes its progress while making a key.
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawnp returns the error number itself, not -1, so anything but zero means no child to
    // wait for.
    if (spawned != 0) return false;
    int status = 0;
    // Only a normal exit with code 0 counts; a child ended by a signal, or one that exits with an
    // error, gives false.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Several values are of the wrong kind on purpose: "Name" is a number, "Flag" is a string, "Big"
// is 2^32 and so one past the largest unsigned 32-bit value, and "Huge" is far above the largest
// float, about 3.4e38.
const char* kDocument = R"({"AndroidShowAd": true, "AndroidVersion": "1.4.0", "Level": 7, "Speed": 2.5,
                            "Name": 3, "Flag": "true", "Big": 4294967296, "Huge": 1e300})";

}  // namespace

TEST(RemoteConfigService, ReadsTypedValuesAndAValueOfAnotherTypeAsTheDefault) {
    testing_support::LoopbackServer server;
    server.http.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kDocument, "application/json");
    });
    server.Start();
    Client client(At(server.base(), ""));
    EXPECT_EQ(client.service.source(), ConfigSource::Defaults);
    EXPECT_EQ(client.FetchOnce().status, FetchResponse::Status::Fetched);
    const RemoteConfigService& c = client.service;
    EXPECT_EQ(c.source(), ConfigSource::Network);
    EXPECT_TRUE(c.GetBool("AndroidShowAd", false));
    EXPECT_EQ(c.GetString("AndroidVersion", "0.0.0"), "1.4.0");
    EXPECT_EQ(c.GetInt("Level", 0), 7);
    EXPECT_FLOAT_EQ(c.GetFloat("Speed", 0), 2.5f);
    EXPECT_FLOAT_EQ(c.GetFloat("Level", 0), 7.f);  // a whole number is a number too
    // Wrong types, out-of-range numbers and absent keys read as the caller's default.
    EXPECT_EQ(c.GetString("Name", "none"), "none");
    EXPECT_FALSE(c.GetBool("Flag", false));
    // A fraction is not cut to fit: 2.5 gives the default -1, not 2.
    EXPECT_EQ(c.GetInt("Speed", -1), -1);
    // Keeping just the low 32 bits of 2^32 would give 0, so -1 shows that the range is checked.
    EXPECT_EQ(c.GetInt("Big", -1), -1);
    EXPECT_FLOAT_EQ(c.GetFloat("Huge", -1), -1.f);
    EXPECT_EQ(c.GetInt("Absent", 42), 42);
    // A boolean is not turned into text either.
    EXPECT_EQ(c.GetString("AndroidShowAd", "x"), "x");
}

TEST(RemoteConfigService, KeepsTheLastGoodDocumentAndSendsItsTagBack) {
    testing_support::TempDir dir;
    const std::string kept = dir.str() + "/remote-config.json";
    testing_support::LoopbackServer server;
    std::vector<std::string> tagsSeen;
    std::mutex seenMutex;
    server.http.Get("/production.json", [&](const httplib::Request& req, httplib::Response& res) {
        // The route runs on a server thread, so the list is guarded here and again where the test
        // reads it.
        std::lock_guard lock(seenMutex);
        tagsSeen.push_back(req.get_header_value("If-None-Match"));
        // A request without the header reads as an empty string and falls through to the full
        // answer below.
        if (req.get_header_value("If-None-Match") == "\"v1\"") {
            res.status = 304;
            return;
        }
        res.set_header("ETag", "\"v1\"");
        res.set_content(R"({"AndroidVersion": "2.0"})", "application/json");
    });
    server.Start();
    {
        Client first(At(server.base(), kept));
        EXPECT_EQ(first.FetchOnce().status, FetchResponse::Status::Fetched);
        // Nothing is left half-written beside the kept file.
        EXPECT_FALSE(std::filesystem::exists(kept + ".tmp"));
        // Reads the file itself, since the running service would give the same values from memory.
        const auto onDisk = services::LoadKeptConfig(kept);
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->etag, "\"v1\"");
        EXPECT_EQ(onDisk->config["AndroidVersion"], "2.0");
    }
    // The next run starts from the kept document and is told it is still current.
    Client second(At(server.base(), kept));
    EXPECT_EQ(second.service.source(), ConfigSource::Kept);
    EXPECT_EQ(second.service.GetString("AndroidVersion", "0.0.0"), "2.0");
    EXPECT_EQ(second.FetchOnce().status, FetchResponse::Status::NotModified);
    // After a 304 the values still come from the kept document, but the server has confirmed them,
    // so the source moves from Kept to Network.
    EXPECT_EQ(second.service.source(), ConfigSource::Network);
    EXPECT_EQ(second.service.GetString("AndroidVersion", "0.0.0"), "2.0");
    std::lock_guard lock(seenMutex);
    // Exactly two requests: the first had no tag to send, the second sent the one from the file.
    EXPECT_EQ(tagsSeen, (std::vector<std::string>{"", "\"v1\""}));
}

TEST(RemoteConfigService, FollowsAtMostThreeRedirects) {
    testing_support::LoopbackServer server;
    // Each hop redirects to the one below it. Starting at /hop3 takes three redirects (3 to 2, 2
    // to 1, 1 to 0) and starting at /hop4 takes four, which puts the two clients on either side of
    // the limit.
    for (int hop = 1; hop <= 4; ++hop)
        server.http.Get("/hop" + std::to_string(hop) + "/production.json",
                        [hop](const httplib::Request&, httplib::Response& res) {
                            res.set_redirect("/hop" + std::to_string(hop - 1) + "/production.json");
                        });
    server.http.Get("/hop0/production.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    testing_support::LogCapture log;
    Client three(At(server.base() + "/hop3", ""));
    EXPECT_EQ(three.FetchOnce().status, FetchResponse::Status::Fetched);
    Client four(At(server.base() + "/hop4", ""));
    EXPECT_EQ(four.FetchOnce().status, FetchResponse::Status::Failed);
    EXPECT_TRUE(log.HasErrorContaining("redirects"));
}

TEST(RemoteConfigService, AnUnsendableTagIsNotKeptButTheDocumentIs) {
    testing_support::TempDir dir;
    const std::string kept = dir.str() + "/remote-config.json";
    testing_support::LoopbackServer server;
    server.http.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
        // The tag has bytes outside ASCII, and the final 0xff makes it invalid UTF-8, which JSON
        // text cannot hold.
        res.set_header("ETag", "\"caf\xc3\xa9\xff\"");
        res.set_content(R"({"A": 1})", "application/json");
    });
    server.Start();
    Client client(At(server.base(), kept));
    EXPECT_EQ(client.FetchOnce().status, FetchResponse::Status::Fetched);
    const auto onDisk = services::LoadKeptConfig(kept);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->etag, "");
    EXPECT_EQ(onDisk->config["A"], 1);
    // Nor does an address of arbitrary bytes from the command line stop the document being kept.
    EXPECT_TRUE(services::SaveKeptConfig(kept, {"file:///tmp/\xff\xfe", "", {{"A", 2}}}));
    // The path already held a document with "A" as 1, so reading 2 proves that the second save
    // replaced it.
    EXPECT_EQ(services::LoadKeptConfig(kept)->config["A"], 2);
}

TEST(RemoteConfigService, AKeptTagIsNotSentToAnotherAddress) {
    testing_support::TempDir dir;
    const std::string kept = dir.str() + "/remote-config.json";
    ASSERT_TRUE(services::SaveKeptConfig(kept, {"http://elsewhere/production.json", "\"old\"", {{"A", 1}}}));
    testing_support::LoopbackServer server;
    // A starting value no request would send, so the later comparison with an empty tag also
    // proves that the route was reached.
    std::string tag = "unset";
    server.http.Get("/staging.json", [&](const httplib::Request& req, httplib::Response& res) {
        tag = req.get_header_value("If-None-Match");
        res.status = 304;  // a 304 to a request without a tag is no answer
    });
    server.Start();
    Client client(At(server.base(), kept), "staging");
    EXPECT_EQ(client.FetchOnce().status, FetchResponse::Status::Failed);
    EXPECT_EQ(tag, "");
    // The kept values stay in use although they came from another address; only their tag is tied
    // to the address.
    EXPECT_EQ(client.service.source(), ConfigSource::Kept);
    EXPECT_EQ(client.service.GetInt("A", 0), 1);
}

TEST(RemoteConfigService, AnUnreadableKeptFileStartsFromTheDefaults) {
    testing_support::TempDir dir;
    const std::string kept = dir.str() + "/remote-config.json";
    // Wrong in two ways: the outer object is never closed, and "config" is an array instead of an
    // object. The temporary stream closes at the end of this statement, so the text is on disk
    // before the service reads it.
    std::ofstream(kept) << "{\"config\": [1, 2]";
    testing_support::LogCapture log;
    RemoteConfigService service(At("", kept));
    EXPECT_EQ(service.source(), ConfigSource::Defaults);
    EXPECT_TRUE(log.HasErrorContaining("not a kept configuration"));
}

TEST(RemoteConfigService, WithoutAnAddressEveryFetchFailsAtOnceFromTheFrameHook) {
    testing_support::LogCapture log;
    Client client(At("", ""));
    client.service.RequestFetch();
    EXPECT_TRUE(client.responses.empty());  // never from inside the request
    // With no address there is nothing to wait for, so a single delivery is enough and no polling
    // loop is needed.
    client.service.DeliverCompleted();
    ASSERT_EQ(client.responses.size(), 1u);
    EXPECT_EQ(client.responses[0].status, FetchResponse::Status::Failed);
    client.service.DeliverCompleted();
    EXPECT_EQ(client.responses.size(), 1u);  // once per fetch
    EXPECT_EQ(client.service.FetchAddress(), "");
}

// A build without a server is a set-up, not a fault: one line of information per fetch, and
// the error line only for a fetch that had somewhere to go and failed.
TEST(RemoteConfigService, NoAddressIsInformationAndOnlyARealFailureIsAnError) {
    testing_support::TempDir dir;
    const std::string kept = dir.str() + "/remote-config.json";
    // Written before the log captures below begin, so nothing from this save can count among a
    // case's lines.
    ASSERT_TRUE(services::SaveKeptConfig(kept, {"http://elsewhere/production.json", "", {{"A", 1}}}));
    testing_support::LoopbackServer server;
    server.http.Get("/production.json",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Start();
    struct Case {
        std::string base, kept, info;  // info: the line expected, or empty for an error instead
    } cases[] = {
        {"", "", "no remote configuration address is set; the defaults apply"},
        {"", kept, "no remote configuration address is set; the kept configuration applies"},
        {server.base(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " " + c.kept);
        // A fresh capture for each case, begun before the client is built, so the exact
        // comparisons below cover construction as well as the fetch and carry nothing over from
        // the case before.
        testing_support::LogCapture log;
        Client client(At(c.base, c.kept));
        EXPECT_EQ(client.FetchOnce().status, FetchResponse::Status::Failed);
        if (c.info.empty()) {
            EXPECT_TRUE(log.HasErrorContaining("HTTP status 500"));
            continue;
        }
        // Comparing whole lists also rules out extra lines: no errors at all, and the expected
        // information just once.
        EXPECT_EQ(log.errors, std::vector<std::string>{});
        EXPECT_EQ(log.infos, std::vector<std::string>{c.info});
    }
}

TEST(RemoteConfigService, ReadsAFileAddressAndEncodesTheEnvironmentIntoOnePathSegment) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "play test.json") << R"({"AndroidShowAd": true})";
    // The base ends in a slash here and in the other tests does not; the address below shows that
    // it is not doubled.
    Client client(At("file://" + dir.str() + "/", ""), "play test");
    EXPECT_EQ(client.service.FetchAddress(), "file://" + dir.str() + "/play%20test.json");
    // The file on disk has a real space in its name, so the fetch has to turn %20 back into one to
    // find it.
    EXPECT_EQ(client.FetchOnce().status, FetchResponse::Status::Fetched);
    EXPECT_TRUE(client.service.GetBool("AndroidShowAd", false));
    // Both slashes become %2F, so the leading dots stay part of a single file name and cannot
    // climb out of the folder. Only the address is compared; nothing is fetched.
    client.service.SetEnvironmentID("../secrets/x");
    EXPECT_EQ(client.service.FetchAddress(), "file://" + dir.str() + "/..%2Fsecrets%2Fx.json");
}

// The frame hook of a run on a simulated clock hands over every fetch requested before its
// frame, answered late or never (then within the fetch's own limits, as failed).
TEST(RemoteConfigService, AWaitingFrameHookDeliversEveryFetchRequestedBeforeItsFrame) {
    testing_support::LoopbackServer server;
    server.http.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
        // Long enough that a hook which did not wait would find no response yet, and well within
        // the one second allowed below.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(R"({"AndroidShowAd": true})", "application/json");
    });
    server.Start();
    testing_support::StalledListener stalled;
    struct Case {
        std::string base;
        FetchResponse::Status status;
        bool showAd;
    } cases[] = {
        {server.base(), FetchResponse::Status::Fetched, true},
        {"http://127.0.0.1:" + std::to_string(stalled.port()), FetchResponse::Status::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        testing_support::LogCapture log;
        RemoteConfigSettings settings = At(c.base, "");
        // The stalled case ends only through these limits, so they set how long it takes. They
        // must still leave room for the 300 ms answer of the other case.
        settings.limits.connectTimeout = std::chrono::milliseconds(300);
        settings.limits.totalTimeout = std::chrono::milliseconds(1000);
        Client client(settings);
        services::RemoteConfigSystem hook(client.service, /*waitForFetches=*/true);
        client.service.RequestFetch();
        // No polling here: the response has to be there when this one call returns, so the hook
        // itself must block until the fetch has ended.
        hook.BeginFrame();
        ASSERT_EQ(client.responses.size(), 1u);
        EXPECT_EQ(client.responses[0].status, c.status);
        EXPECT_EQ(client.service.GetBool("AndroidShowAd", false), c.showAd);
        hook.BeginFrame();  // nothing outstanding: returns at once, delivers nothing
        EXPECT_EQ(client.responses.size(), 1u);
    }
}

TEST(RemoteConfigService, HandlersAreCalledOncePerFetchAndNotAfterRemoval) {
    testing_support::LoopbackServer server;
    server.http.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    RemoteConfigService service(At(server.base(), ""));
    service.SetEnvironmentID("production");
    std::vector<FetchResponse> got;
    int removedCalls = 0;
    // Declared ahead of the handler so that the handler can capture it by reference. Handlers run
    // only from DeliverCompleted, by which time the assignment below has given it its real value.
    RemoteConfigService::HandlerId self = 0;
    self = service.AddFetchCompleted([&](const FetchResponse& r) {
        got.push_back(r);
        service.RemoveFetchCompleted(self);  // removing itself while called is allowed
    });
    const auto other = service.AddFetchCompleted([&](const FetchResponse&) { ++removedCalls; });
    service.RemoveFetchCompleted(other);
    // Two fetches for a handler that removes itself on the first, so its list must stop at one
    // entry while both fetches still complete.
    service.RequestFetch();
    service.RequestFetch();
    Await(service, got, 1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits on the service's own count, because after the first response no handler is left to
    // report the second.
    while (service.fetchesCompleted() < 2 && std::chrono::steady_clock::now() < until) {
        service.DeliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(service.fetchesCompleted(), 2);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(removedCalls, 0);
}

TEST(RemoteConfigService, DestroyingItMidFetchCancelsPromptlyAndCallsNothing) {
    testing_support::LoopbackServer server;
    std::atomic<bool> release{false};
    server.http.Get("/production.json", [&](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back for up to 500 times 10 ms, five seconds, unless `release` ends the
        // wait early.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("{}", "application/json");
    });
    server.Start();
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        RemoteConfigService service(At(server.base(), ""));  // the whole-fetch limit stays at 10 s
        service.SetEnvironmentID("production");
        service.AddFetchCompleted([&](const FetchResponse&) { ++calls; });
        service.RequestFetch();
        // Gives the fetch time to get under way, so that the destructor meets a running one; the
        // delivery after it should find nothing finished.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        service.DeliverCompleted();
    }
    // Taken right after the scope closes, so the time includes the service's destructor, which is
    // where the cancelling happens.
    const auto took = std::chrono::steady_clock::now() - start;
    // Lets the route return soon, so that shutting the server down need not sit out the rest of
    // its wait.
    release = true;
    EXPECT_EQ(calls, 0);
    EXPECT_LT(took, std::chrono::seconds(3));  // far from the 5 s the server would take
}

TEST(RemoteConfigService, RefusesAServerWhoseCertificateIsNotTrusted) {
    testing_support::TempDir dir;
    const std::string cert = dir.str() + "/cert.pem", key = dir.str() + "/key.pem";
    ASSERT_TRUE(MakeSelfSignedCertificate(cert, key)) << "the openssl tool is needed (scripts/deps.sh)";
    // Built directly on httplib, because this test needs a server that speaks TLS with the
    // certificate just made.
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"AndroidShowAd": true})", "application/json");
    });
    // Binding comes before the thread starts, so the port is known here and clients need not wait
    // for the serving loop.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    {
        // The server itself works for a client that skips the check...
        httplib::SSLClient unchecked("127.0.0.1", port);
        unchecked.enable_server_certificate_verification(false);
        const auto res = unchecked.Get("/production.json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    // ...and the configuration client, which checks, will not take its document.
    testing_support::LogCapture log;
    Client client(At("https://127.0.0.1:" + std::to_string(port), ""));
    EXPECT_EQ(client.FetchOnce().status, FetchResponse::Status::Failed);
    EXPECT_FALSE(client.service.GetBool("AndroidShowAd", false));
    // Ties the failure to the certificate; a refused connection would also give Failed and the
    // default value.
    EXPECT_TRUE(log.HasErrorContaining("certificate")) << (log.errors.empty() ? "" : log.errors.front());
    // listen_after_bind returns only once the server is stopped, so stopping has to come before
    // the join. Leaving the thread unjoined would end the program when it is destroyed.
    server.stop();
    serving.join();
}
