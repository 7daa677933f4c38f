/*
 * Starts the real services program as a child process for each scenario and checks its exit codes,
 * start-up errors, signatures, logging, peer filtering and stored data. Requests go over HTTP
 * through the shared helpers, while StartWith turns plain argument and environment lists into a
 * running server or a null pointer with an error text. Each server belongs to the test that
 * started it, so what passes between two starts goes through files. Those files carry the process
 * id in their names and are removed at the end of the test body.
 */
#include "tests/tools/services/ServicesTestSupport.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

using namespace ServicesTesting;
using Json = nlohmann::json;

namespace {

// The process id keeps two test runs on one machine from sharing a file; within a run the caller
// has to pick a distinct name.
std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "frandle-services-" + std::to_string(getpid()) + "-" + name;
}

// Gives back null when the server does not come up. A caller that wants the reason passes error;
// otherwise the text lands in a local string and is dropped, so Start has somewhere to write in
// both cases.
std::unique_ptr<ServicesProcess> StartWith(std::vector<std::string> args, std::vector<std::string> env = {}, std::string* error = nullptr)
{
    ServicesProcess::Options options;
    options.args = std::move(args);
    options.env = std::move(env);
    std::string ignored;
    return ServicesProcess::Start(options, error ? error : &ignored);
}

std::optional<std::string> NonLoopbackIpv4()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<std::string> found;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that check has to come before
        // the family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if ((ntohl(address->sin_addr.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        found = text;
    }
    // The list belongs to getifaddrs and is released here on every path that obtained it; the text
    // was already copied into found.
    freeifaddrs(list);
    return found;
}

TEST(ServicesProcessTest, StopsCleanlyOnTermAndInterruptEvenWithAnAnswerDelayed)
{
    for (const int signal : { SIGTERM, SIGINT }) {
        auto server = StartWith({ "--secret", SECRET });
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->Url(), "http://127.0.0.1:" + std::to_string(server->Port()));
        // A delay of 60 s is far longer than the 10 s read timeout in Send, so the request cannot
        // be answered normally while the test runs.
        ASSERT_TRUE(server->SetFault("/timestamp", { { "delay_ms", 60'000 } }));
        Answer delayed;
        // The thread writes delayed by reference, so it must not be read before join. From here to
        // the join the checks are EXPECT, because a fatal return would destroy a joinable thread
        // and end the whole test program.
        std::thread client([&] { delayed = Send(*server, "GET", "/timestamp", ""); });
        // Stop only once the delayed request is on record, so the stop really interrupts it.
        for (int i = 0; i < 500 && server->Requests("/timestamp")["requests"].empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Stopping has to come before the join: it is what ends the pending request early. Joined
        // first, the client would sit out its own read timeout.
        EXPECT_EQ(server->Stop(signal), std::optional<int>(0)) << "signal " << signal << ": " << server->LogText();
        client.join();
        // Status 0 is how Send reports that no HTTP answer arrived.
        EXPECT_EQ(delayed.status, 0);
    }
}

TEST(ServicesProcessTest, BadStartsExitWithAReasonAndNoServer)
{
    // This server stays up for the whole test so that its port is taken when the last case asks
    // for the same one.
    auto holder = StartWith({ "--secret", SECRET });
    ASSERT_NE(holder, nullptr);

    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const std::vector<Case> cases {
        { { "--secret", SECRET, "--bogus" }, "unknown option --bogus" },
        { { "--secret", SECRET, "--port", "70000" }, "--port needs 0..65535" },
        { { "--secret", SECRET, "--fault", "/timestamp=explode" }, "unknown fault" },
        { { "--secret", SECRET, "--fault", "/admin/reset=drop" }, "service endpoints" },
        { { "--secret", SECRET, "--rules", "/nonexistent/rules.json" }, "rules file" },
        { { "--config", "/nonexistent/deployment.json" }, "no signing secret" },
        { { "--secret", SECRET, "--port", std::to_string(holder->Port()) }, "cannot bind" },
    };
    // Each case must fail for its own reason: the pointer is null and the error text contains the
    // expected fragment, so a start that fails over something else does not pass.
    for (const auto& c : cases) {
        std::string error;
        const auto server = StartWith(c.args, { "FRANDLE_CASHOUT_SECRET=" }, &error);
        EXPECT_EQ(server, nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Each row adds one source on top of the row before: file alone, then file and environment, then
// all three. The expected secret is that of the strongest source present.
TEST(ServicesProcessTest, SecretComesFromTheFlagThenTheEnvironmentThenTheDeploymentFile)
{
    const std::string config = TempPath("deployment.json");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a server reads it.
    std::ofstream(config) << R"({"cashout_secret":"fromthedeployment","other":"x"})";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string secret;
    };
    const std::vector<Case> cases {
        { { "--config", config }, { "FRANDLE_CASHOUT_SECRET=" }, "fromthedeployment" },
        { { "--config", config }, { "FRANDLE_CASHOUT_SECRET=fromtheenvironment" }, "fromtheenvironment" },
        { { "--config", config, "--secret", "fromtheflagsecret" }, { "FRANDLE_CASHOUT_SECRET=fromtheenvironment" }, "fromtheflagsecret" },
    };
    for (const auto& c : cases) {
        auto server = StartWith(c.args, c.env);
        ASSERT_NE(server, nullptr) << c.secret;
        const std::string body = ConfigRequest().dump();
        EXPECT_EQ(Send(*server, "POST", "/v1/rule/get", body, { { "sign", Md5Hex(body + c.secret) } }).status, 200) << c.secret;
        // Sign uses the suite's SECRET, which matches none of the three rows. The 403 proves that
        // the server compares signatures, so the 200 above really identifies the secret in use.
        EXPECT_EQ(Send(*server, "POST", "/v1/rule/get", body, { { "sign", Sign(body) } }).status, 403) << c.secret;
    }
    std::remove(config.c_str());
}

TEST(ServicesProcessTest, DefaultsAreTheDevelopmentRulesAndTheDeploymentSecretOfTheBuild)
{
    std::ifstream deployment(FRANDLE_TEST_ASSET_DIR "/config/deployment.json");
    if (!deployment)
        GTEST_SKIP() << "the build has no deployment configuration";
    // With exceptions turned off, broken JSON yields a discarded value, which fails the is_object
    // check below instead of throwing out of the test.
    const Json config = Json::parse(deployment, nullptr, false);
    ASSERT_TRUE(config.is_object() && config.contains("cashout_secret"));
    const std::string secret = config["cashout_secret"];

    auto server = StartWith({}, { "FRANDLE_CASHOUT_SECRET=" });
    ASSERT_NE(server, nullptr);
    const std::string body = ConfigRequest().dump();
    const Answer answer = Send(*server, "POST", "/v1/rule/get", body, { { "sign", Md5Hex(body + secret) } });
    ASSERT_EQ(answer.status, 200) << answer.body;
    std::ifstream rules(FRANDLE_TEST_ASSET_DIR "/cashout/dev_rules.json", std::ios::binary);
    // Compares byte for byte, so the rules must be served exactly as stored; parsing and dumping
    // them again could change spacing or key order. Binary mode keeps the expected bytes
    // unconverted.
    EXPECT_EQ(answer.body, std::string(std::istreambuf_iterator<char>(rules), {}));
}

TEST(ServicesProcessTest, TheSecretAppearsInNoLogLineAndNoAnswer)
{
    const std::string secret = "zzsecretneverseen";
    auto server = StartWith({ "--secret", secret });
    ASSERT_NE(server, nullptr);
    // Gathers the bodies of an accepted and a wrongly signed configuration request, a full and an
    // empty review, and the admin listing, so that one search covers all of them.
    std::string seen;
    const std::string config = ConfigRequest().dump();
    seen += Send(*server, "POST", "/v1/rule/get", config, { { "sign", Md5Hex(config + secret) } }).body;
    seen += Send(*server, "POST", "/v1/rule/get", config, { { "sign", "wrong" } }).body;
    const std::string review = ReviewRequest("dev-s", "g0", 1000, 1000).dump();
    seen += Send(*server, "POST", "/v1/cash/review", review, { { "sign", Md5Hex(review + secret) } }).body;
    seen += Send(*server, "POST", "/v1/cash/review", "{}", { { "sign", Md5Hex(std::string("{}") + secret) } }).body;
    seen += Send(*server, "GET", "/admin/requests", "").body;
    // Without this the search for the secret could pass on empty bodies; a review id shows that
    // the signed review was really answered.
    ASSERT_NE(seen.find("review_id"), std::string::npos) << seen;
    EXPECT_EQ(seen.find(secret), std::string::npos);
    // The process has ended before its log is read, so lines written while shutting down are
    // searched too.
    ASSERT_EQ(server->Stop(), std::optional<int>(0));
    const std::string log = server->LogText();
    EXPECT_NE(log.find("/v1/cash/review"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

TEST(ServicesProcessTest, AdminAndFaultsAnswerOnlyLoopbackPeers)
{
    const auto address = NonLoopbackIpv4();
    if (!address)
        GTEST_SKIP() << "this machine has no address besides loopback";
    auto server = StartWith({ "--secret", SECRET, "--host", "0.0.0.0", "--clock-ms", "9" });
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->SetFault("/timestamp", { { "status", 500 } }));

    httplib::Client outside(*address, server->Port());
    outside.set_connection_timeout(5);
    const auto admin = outside.Get("/admin/requests");
    ASSERT_TRUE(admin) << httplib::to_string(admin.error());
    EXPECT_EQ(admin->status, 403);
    EXPECT_EQ(outside.Post("/admin/reset", "{}", "application/json")->status, 403);
    // The fault set above is in force, yet a peer from the outer address gets the normal 200,
    // while the loopback client further down gets the 500.
    const auto time = outside.Get("/timestamp");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    EXPECT_EQ(time->body, R"({"timestamp":9})");

    httplib::Client inside("127.0.0.1", server->Port());
    EXPECT_EQ(inside.Get("/timestamp")->status, 500);
    // Both calls are on record, the normal one from outside and the faulted one from inside.
    EXPECT_EQ(server->Requests("/timestamp")["requests"].size(), 2u);
}

TEST(ServicesProcessTest, DatabaseFileKeepsReviewsAcrossRestarts)
{
    const std::string db = TempPath("services.db");
    // Process ids are reused, so a leftover database from an earlier run could otherwise add
    // reviews to the count.
    std::remove(db.c_str());
    std::string id;
    {
        auto server = StartWith({ "--secret", SECRET, "--db", db });
        ASSERT_NE(server, nullptr);
        const Answer answer = PostSigned(*server, "/v1/cash/review", ReviewRequest("dev-p", "g0", 1000, 1200).dump());
        id = Json::parse(answer.body)["data"]["review_id"];
        // The first process must have exited before the second opens the same file; what the
        // second one knows can then have come from the file alone.
        ASSERT_EQ(server->Stop(), std::optional<int>(0));
    }
    auto server = StartWith({ "--secret", SECRET, "--db", db });
    ASSERT_NE(server, nullptr);
    const Json reviews = server->Requests()["reviews"];
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0]["review_id"], id);
    // The same review sent again gets state code 1004, so the stored review affects new requests
    // as well as the listing.
    const Answer again = PostSigned(*server, "/v1/cash/review", ReviewRequest("dev-p", "g0", 1000, 1200).dump());
    EXPECT_EQ(Json::parse(again.body)["state"]["code"], 1004);
    // Ends the server before its files are deleted. SQLite may leave -wal and -shm files beside
    // the database, and removing one that does not exist does no harm here.
    server.reset();
    for (const char* suffix : { "", "-wal", "-shm" })
        std::remove((db + suffix).c_str());
}

} // namespace
