/*
 * Checks that injected faults change an endpoint's answer as asked, stay for as long as asked, and
 * are refused when they make no sense. A fault belongs to one endpoint and is set through the
 * helper, through the admin endpoint or on the command line. It lasts until cleared or until its
 * count is used up. Status 0 stands for a request to which the client received no usable answer.
 */
#include "tests/tools/services/ServicesTestSupport.h"

#include <chrono>

using namespace ServicesTesting;
using Json = nlohmann::json;

namespace {

class ServicesFaultTest : public ServerSuite { };

const std::string TIME_BODY = R"({"timestamp":)" + std::to_string(CLOCK_MS) + "}";

TEST_F(ServicesFaultTest, EachFaultKindChangesTheAnswerAsDescribed)
{
    struct Case {
        const char* name;
        Json fault;
        int status; // 0: no answer reached the client
        std::string body;
    };
    // "broken" sends the first half of the normal body with status 200, rounded down: 27 bytes
    // would become 13. It arrives as a complete answer with invalid JSON, unlike "truncate" and
    // "drop", where the client sees none. A delay can be combined with another kind, and without
    // one it leaves the answer as it was.
    const std::vector<Case> cases {
        { "status", { { "status", 503 } }, 503, R"({"state":{"code":503,"msg":"injected fault"}})" },
        { "broken", { { "broken", true } }, 200, TIME_BODY.substr(0, TIME_BODY.size() / 2) },
        { "body", { { "body", "{\"timestamp\":\"x\"}" } }, 200, "{\"timestamp\":\"x\"}" },
        { "truncate", { { "truncate", true } }, 0, "" },
        { "drop", { { "drop", true } }, 0, "" },
        { "delay", { { "delay_ms", 120 } }, 200, TIME_BODY },
        { "delay and status", { { "delay_ms", 50 }, { "status", 500 } }, 500, R"({"state":{"code":500,"msg":"injected fault"}})" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Server().Reset());
        ASSERT_TRUE(Server().SetFault("/timestamp", c.fault)) << c.name;
        // The steady clock is used because it cannot jump when the system time is adjusted.
        const auto start = std::chrono::steady_clock::now();
        const Answer answer = Send(Server(), "GET", "/timestamp", "");
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.error;
        if (c.status != 0) {
            EXPECT_EQ(answer.body, c.body) << c.name;
        }
        if (c.fault.contains("delay_ms")) {
            // Only the lower bound is tested; an upper one would depend on how busy the machine
            // is.
            EXPECT_GE(elapsed, std::chrono::milliseconds(c.fault["delay_ms"].get<int>())) << c.name;
        }
        // The fault stays until cleared, and the request is on record with it.
        EXPECT_EQ(Send(Server(), "GET", "/timestamp", "").status, c.status) << c.name;
        const Json requests = Server().Requests("/timestamp")["requests"];
        // One entry comes from the timed request and one from the repeat, so dropped and truncated
        // requests are recorded too.
        ASSERT_EQ(requests.size(), 2u) << c.name;
        EXPECT_NE(requests[0]["note"].get<std::string>().find("fault"), std::string::npos) << c.name;
    }
}

TEST_F(ServicesFaultTest, CountedFaultsClearThemselvesAndEndpointsAreIndependent)
{
    // Two requests use up this fault and the third is answered normally. The drop on the other
    // endpoint has no count and is still active afterwards.
    ASSERT_TRUE(Server().SetFault("/v1/rule/get", { { "status", 500 }, { "count", 2 } }));
    ASSERT_TRUE(Server().SetFault("/timestamp", { { "drop", true } }));
    const std::string body = ConfigRequest().dump();
    EXPECT_EQ(PostSigned(Server(), "/v1/rule/get", body).status, 500);
    EXPECT_EQ(PostSigned(Server(), "/v1/rule/get", body).status, 500);
    EXPECT_EQ(PostSigned(Server(), "/v1/rule/get", body).status, 200);
    EXPECT_EQ(Send(Server(), "GET", "/timestamp", "").status, 0);
    // A used-up fault disappears from the server's list instead of staying there with a count of
    // zero.
    EXPECT_FALSE(Server().Requests()["faults"].contains("/v1/rule/get"));

    ASSERT_TRUE(Server().ClearFaults());
    EXPECT_EQ(Send(Server(), "GET", "/timestamp", "").status, 200);
}

TEST_F(ServicesFaultTest, BadFaultRequestsAreRefused)
{
    // Refused here are an admin endpoint, an unknown one, two kinds that exclude each other, a
    // status that is not a valid HTTP code, a negative delay and a flag that is not a boolean.
    const std::vector<Json> bad {
        { { "endpoint", "/admin/reset" }, { "status", 500 } },
        { { "endpoint", "/nowhere" }, { "drop", true } },
        { { "endpoint", "/timestamp" }, { "drop", true }, { "status", 500 } },
        { { "endpoint", "/timestamp" }, { "status", 42 } },
        { { "endpoint", "/timestamp" }, { "delay_ms", -1 } },
        { { "endpoint", "/timestamp" }, { "drop", "yes" } },
    };
    for (const auto& request : bad) {
        const Answer answer = Send(Server(), "POST", "/admin/fault", request.dump());
        EXPECT_EQ(answer.status, 400) << request.dump();
    }
    // None of the refused requests may leave a fault behind, not even in part.
    EXPECT_TRUE(Server().Requests()["faults"].empty());
}

TEST(ServicesFaultFlags, CommandLineFaultsApplyFromTheStartAndComeBackOnReset)
{
    std::string error;
    ServicesProcess::Options options;
    // Each fault is written as endpoint=kind:value with commas between the parts. The body part
    // comes last and holds JSON with colons and braces of its own.
    options.args = { "--secret", SECRET, "--clock-ms", "5", "--fault", "/timestamp=status:502,count:1", "--fault",
        "/v1/rule/get=delay:10,body:{\"state\":{\"code\":7}}" };
    const auto server = ServicesProcess::Start(options, &error);
    ASSERT_NE(server, nullptr) << error;
    // The second round shows what Reset restores. In round 0 the single 502 is used up and the
    // next answer shows the clock at 5; after the reset, round 1 must see the 502 again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Send(*server, "GET", "/timestamp", "").status, 502) << round;
        EXPECT_EQ(Send(*server, "GET", "/timestamp", "").body, R"({"timestamp":5})") << round;
        const Answer config = PostSigned(*server, "/v1/rule/get", ConfigRequest().dump());
        EXPECT_EQ(config.body, R"({"state":{"code":7}})") << round;
        ASSERT_TRUE(server->Reset());
    }
}

} // namespace
