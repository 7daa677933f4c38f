/*
 * Runs real HTTP transfers against a local service process and checks results, headers, bodies,
 * limits and lifetimes. A test builds a request, sends it on a loop and steps that loop until the
 * request is done; sending alone does not finish a transfer. Faults set on the service make it
 * delay, drop or alter its answers, and its request log shows what arrived. The process is shared
 * by the suite, so its faults and log are reset before each test, while each test has its own
 * loop.
 */
#include "platform/net/WebRequest.h"
#include "platform/net/WebRequests.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/ServicesProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace NetTesting;
using Json = nlohmann::json;

namespace {

// The same number appears in TIME_BODY; the two have to change together, since the service answers
// with this clock.
constexpr int64_t CLOCK_MS = 1'700'000'000'000;
const std::string TIME_BODY = R"({"timestamp":1700000000000})";

// The reference services on loopback, one process for the suite, reset before every test.
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ServicesProcess::Options options;
        options.args = { "--secret", "netlayertestsecret", "--clock-ms", std::to_string(CLOCK_MS) };
        // The suite owns the process through a raw static pointer, so TearDownTestSuite has to
        // delete it.
        s_server = ServicesProcess::Start(options, &error).release();
        ASSERT_NE(s_server, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        // Checked again for each test, so that a service that did not start gives a failure here
        // and not a null access below.
        ASSERT_NE(s_server, nullptr);
        ASSERT_TRUE(s_server->Reset());
    }

    static const ServicesProcess& Server() { return *s_server; }
    static std::string Url(const std::string& path) { return s_server->UrlFor(path); }

    // Sends on the test's loop and steps it to the end.
    std::unique_ptr<WebRequest> Run(std::unique_ptr<WebRequest> request)
    {
        // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns
        // a value. A refused request is therefore still pumped and returned.
        EXPECT_TRUE(request->Send(m_loop)) << request->GetError();
        Pump(m_loop, *request);
        EXPECT_TRUE(request->IsDone());
        return request;
    }

    // Declared in the fixture, so requests that are local to a test body are destroyed before
    // their loop.
    WebRequests m_loop;
    static inline ServicesProcess* s_server { nullptr };
};

TEST_F(WebRequestTest, GetGivesTheBodyAsTextAndAsBytesWithCodeAndHeaders)
{
    auto request = WebRequest::Get(Url("/timestamp"));
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(request->Send(m_loop));
    // Send only starts the transfer; the result stays InProgress until the loop is stepped.
    EXPECT_EQ(request->GetResult(), WebResult::InProgress);
    EXPECT_FALSE(request->IsDone());
    Pump(m_loop, *request);
    ASSERT_TRUE(request->IsSuccess()) << request->GetError();
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(request->GetText(), TIME_BODY);
    EXPECT_TRUE(request->GetError().empty());
    // Header names are matched without regard to case: the lookups here use lower and upper case.
    EXPECT_EQ(request->GetResponseHeader("content-type"), std::optional<std::string>("application/json;charset=utf-8"));
    EXPECT_EQ(request->GetResponseHeader("CONTENT-LENGTH"), std::optional<std::string>(std::to_string(TIME_BODY.size())));
    // A header that did not arrive gives no value, which a caller can tell from an empty one.
    EXPECT_FALSE(request->GetResponseHeader("x-nothing"));

    // Bytes are handed over unchanged, NUL and multi-byte sequences included.
    ASSERT_TRUE(Server().SetFault("/timestamp", { { "body", std::string("a\0\xc3\xbf\xe2\x9c\x93z", 8) } }));
    request = Run(WebRequest::Get(Url("/timestamp")));
    ASSERT_TRUE(request->IsSuccess()) << request->GetError();
    // The eight bytes are one letter, a NUL, a two-byte and a three-byte sequence, and another
    // letter. Treating the body as a C string would stop after the first.
    const std::vector<uint8_t> expected { 'a', 0x00, 0xc3, 0xbf, 0xe2, 0x9c, 0x93, 'z' };
    EXPECT_EQ(std::vector<uint8_t>(request->GetBytes().begin(), request->GetBytes().end()), expected);
    EXPECT_EQ(request->GetText().size(), 8u);
}

TEST_F(WebRequestTest, PostSendsTheBodyAndHeadersByteForByte)
{
    struct Case {
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string contentType; // as it must arrive
    };
    // A body without a Content-Type goes out as application/octet-stream, and an empty body still
    // announces its length, 0. The 300,000-byte body is there because libcurl may ask for
    // 100-continue before it sends a large one.
    const std::vector<Case> cases {
        { R"({"device_id":"d","text":"caf\u00e9 \"q\" \\ é✓"})",
            { { "Content-Type", "application/json;charset=utf-8" }, { "sign", "0123456789abcdef0123456789abcdef" } },
            "application/json;charset=utf-8" },
        { std::string("bin\0\r\n\xff\x01", 8), { { "x-log-apiversion", "0.6.0" }, { "X-Log-BodyRawSize", "8" } }, "application/octet-stream" },
        { "", { { "Content-Type", "text/plain" } }, "text/plain" },
        { std::string(300'000, 'x'), {}, "application/octet-stream" },
    };
    for (const auto& c : cases) {
        // Clears the log of the previous case, so that exactly one stored request can be expected
        // below.
        ASSERT_TRUE(Server().Reset());
        auto request = WebRequest::Post(Url("/v1/rule/get"), c.body);
        for (const auto& [name, value] : c.headers)
            ASSERT_TRUE(request->SetHeader(name, value));
        request = Run(std::move(request));
        EXPECT_EQ(request->GetResponseCode(), 403); // the signature is wrong on purpose: the service still records it

        const Json stored = Server().Requests("/v1/rule/get")["requests"];
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["method"], "POST");
        // Compared as hex, because bytes such as 0xff cannot stand in a JSON string as they are.
        EXPECT_EQ(stored[0]["body_hex"], Hex(c.body)) << c.body.substr(0, 40);
        const Json& headers = stored[0]["headers"];
        EXPECT_EQ(headers["content-length"], std::to_string(c.body.size()));
        EXPECT_EQ(headers["content-type"], c.contentType);
        EXPECT_FALSE(headers.contains("expect")) << "the body must not wait for 100-continue";
        for (const auto& [name, value] : c.headers) {
            std::string key = name;
            // The log lists header names in lower case, so X-Log-BodyRawSize is looked up as
            // x-log-bodyrawsize. The cast is needed because tolower is undefined for negative char
            // values.
            for (char& ch : key)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            ASSERT_TRUE(headers.contains(key)) << name;
            EXPECT_EQ(headers[key], value) << name;
        }
    }
}

TEST_F(WebRequestTest, FailuresAreReportedWithTheirKindCodeAndText)
{
    struct Case {
        const char* name;
        Json fault;
        int timeoutMs;
        WebResult result;
        long code;
        const char* errorPart;
    };
    // The code tells how far an answer got. A dropped connection or a time-out has none and
    // reports 0, while a body cut short keeps the 200 that came before it. The time-out case waits
    // 100 ms for an answer held back for 400 ms.
    const std::vector<Case> cases {
        { "server error", { { "status", 500 } }, 5000, WebResult::HttpError, 500, "500" },
        { "not found", { { "status", 404 } }, 5000, WebResult::HttpError, 404, "404" },
        { "dropped connection", { { "drop", true } }, 5000, WebResult::NetworkError, 0, "" },
        { "body cut short", { { "truncate", true } }, 5000, WebResult::ProtocolError, 200, "" },
        { "slower than the time-out", { { "delay_ms", 400 } }, 100, WebResult::NetworkError, 0, "timed out" },
        { "malformed JSON is still a good HTTP answer", { { "broken", true } }, 5000, WebResult::Success, 200, "" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Server().Reset());
        ASSERT_TRUE(Server().SetFault("/timestamp", c.fault));
        auto request = WebRequest::Get(Url("/timestamp"));
        request->SetTimeoutMs(c.timeoutMs);
        request = Run(std::move(request));
        EXPECT_EQ(request->GetResult(), c.result) << c.name << ": " << request->GetError();
        EXPECT_EQ(request->GetResponseCode(), c.code) << c.name;
        // Error text is present exactly when the request did not succeed.
        EXPECT_EQ(request->GetError().empty(), c.result == WebResult::Success) << c.name << ": " << request->GetError();
        // An empty errorPart is found in any text, so those cases leave the wording open.
        EXPECT_NE(request->GetError().find(c.errorPart), std::string::npos) << c.name << ": " << request->GetError();
        if (c.result == WebResult::HttpError) {
            // An error answer keeps its body for the caller.
            EXPECT_EQ(Json::parse(request->GetText())["state"]["code"], c.code) << c.name;
        }
        if (c.result == WebResult::Success) {
            // Only the malformed case succeeds. It delivers the first half of the usual body: 27 /
            // 2 = 13 characters, which end after the colon. Judging the JSON is left to the
            // caller.
            EXPECT_EQ(request->GetText(), TIME_BODY.substr(0, TIME_BODY.size() / 2)) << c.name;
        }
    }

    // Nobody listening: a network error, without an answer code.
    const int freePort = [] {
        // Starts a second service only to learn a port that was free, then lets its object go on
        // return, so the port has no listener. Port 1 stands in if the start fails.
        auto closed = ServicesProcess::Start(ServicesProcess::Options { { "--secret", "x" } });
        return closed ? closed->Port() : 1;
    }();
    auto refused = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(freePort) + "/timestamp"));
    EXPECT_TRUE(refused->IsNetworkError()) << refused->GetError();
    EXPECT_EQ(refused->GetResponseCode(), 0);
}

TEST_F(WebRequestTest, AnswersLargerThanTheBoundFailInsteadOfFillingMemory)
{
    struct Case {
        size_t bodyBytes;
        size_t bound; // 0: the default
        bool ok;
    };
    // A body exactly as large as the bound is accepted: 1024 of 1024 passes and 1025 fails. The
    // last two rows test the same edge for the default bound.
    const std::vector<Case> cases {
        { 1024, 1024, true },
        { 1025, 1024, false },
        { 10, 9, false },
        { WebRequest::DEFAULT_MAX_RESPONSE_BYTES, 0, true },
        { WebRequest::DEFAULT_MAX_RESPONSE_BYTES + 1, 0, false },
    };
    for (const auto& c : cases) {
        // Replaces the fault of the previous case, so no reset is needed in between.
        ASSERT_TRUE(Server().SetFault("/timestamp", { { "body", std::string(c.bodyBytes, 'b') } }));
        auto request = WebRequest::Get(Url("/timestamp"));
        if (c.bound)
            request->SetMaxResponseBytes(c.bound);
        request = Run(std::move(request));
        if (c.ok) {
            EXPECT_TRUE(request->IsSuccess()) << c.bodyBytes << ": " << request->GetError();
            EXPECT_EQ(request->GetText().size(), c.bodyBytes);
        } else {
            EXPECT_TRUE(request->IsProtocolError()) << c.bodyBytes;
            EXPECT_NE(request->GetError().find("response too large"), std::string::npos) << request->GetError();
            // Nothing of the part already received is handed out, so a caller cannot mistake it
            // for a whole answer.
            EXPECT_TRUE(request->GetText().empty());
        }
    }
}

TEST_F(WebRequestTest, PlainHttpToAnotherHostIsRefusedBeforeAnyNetworkUse)
{
    // The third and fourth URLs only look local or hide the host behind user information; the last
    // two fail on scheme and form.
    for (const char* url : { "http://example.com/v1/rule/get", "http://192.0.2.2:8790/timestamp", "http://127.0.0.1.example.com/",
             "http://user@example.com/", "gopher://127.0.0.1/", "nonsense" }) {
        auto request = WebRequest::Post(url, "{}");
        EXPECT_FALSE(request->Send(m_loop)) << url;
        // Done at once: nothing was handed to the loop, so no step is needed and none could change it.
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_EQ(m_loop.RunningCount(), 0);
        EXPECT_FALSE(request->GetError().empty()) << url;
        EXPECT_EQ(request->GetResponseCode(), 0);
    }
    auto request = WebRequest::Get("http://example.com/");
    request->Send(m_loop);
    EXPECT_NE(request->GetError().find("plain http is refused for the non-loopback host example.com"), std::string::npos) << request->GetError();

    // A header that would smuggle a line of its own is refused, and so is the request.
    auto smuggler = WebRequest::Get(Url("/timestamp"));
    EXPECT_FALSE(smuggler->SetHeader("sign", "abc\r\nX-Admin: 1"));
    // The request remembers the refused header, so a caller that ignores the result of SetHeader
    // still cannot send it.
    EXPECT_FALSE(smuggler->Send(m_loop));
    EXPECT_TRUE(smuggler->IsNetworkError());
    // The log covers the whole test, so this shows that none of the refused requests reached the
    // service.
    EXPECT_TRUE(Server().Requests()["requests"].empty());
}

TEST_F(WebRequestTest, AbortAndDestructionEndTransfersCleanly)
{
    // The delay keeps transfers unfinished while they are aborted or destroyed below.
    ASSERT_TRUE(Server().SetFault("/timestamp", { { "delay_ms", 300 } }));

    // Abort while running: aborted at once, and later steps leave it so.
    auto aborted = WebRequest::Get(Url("/timestamp"));
    ASSERT_TRUE(aborted->Send(m_loop));
    m_loop.Step();
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_TRUE(aborted->IsAborted());
    // The loop lets go of the transfer during Abort itself, not at the next step.
    EXPECT_EQ(m_loop.RunningCount(), 0);
    m_loop.Step();
    EXPECT_TRUE(aborted->IsAborted());
    // Abort may be called again on a request that has already ended.
    aborted->Abort();

    // The request goes away first: the loop forgets it and carries on with the others.
    auto survivor = WebRequest::Get(Url("/timestamp"));
    auto doomed = WebRequest::Get(Url("/timestamp"));
    ASSERT_TRUE(survivor->Send(m_loop));
    ASSERT_TRUE(doomed->Send(m_loop));
    m_loop.Step();
    doomed.reset();
    // Of the two requests sent, just the survivor is still counted.
    EXPECT_EQ(m_loop.RunningCount(), 1);
    Pump(m_loop, *survivor);
    EXPECT_TRUE(survivor->IsSuccess()) << survivor->GetError();

    // The loop goes away first: its requests end as aborted and stay safe to read and destroy.
    auto orphan = WebRequest::Get(Url("/timestamp"));
    {
        // The inner scope ends this loop while its request is still running, the reverse of the
        // usual order. From then on the request must not touch the loop, neither in Abort nor in
        // its destructor.
        WebRequests loop;
        ASSERT_TRUE(orphan->Send(loop));
        loop.Step();
    }
    EXPECT_TRUE(orphan->IsAborted());
    orphan->Abort();
    orphan.reset();

    // A request is sent once.
    auto once = WebRequest::Get(Url("/timestamp"));
    // Removes the delay, as this part is about a finished request and not one in flight.
    ASSERT_TRUE(Server().ClearFaults());
    once = Run(std::move(once));
    // The second Send is refused without spoiling the result of the first.
    EXPECT_FALSE(once->Send(m_loop));
    EXPECT_TRUE(once->IsSuccess());
}

TEST_F(WebRequestTest, ManyTransfersProgressTogetherOnOneLoop)
{
    // Each answer is held back; if the loop ran transfers one by one, the service would never hold
    // more than one of them at a time.
    constexpr int COUNT = 6;
    ASSERT_TRUE(Server().SetFault("/timestamp", { { "delay_ms", 600 } }));
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < COUNT; ++i) {
        requests.push_back(WebRequest::Get(Url("/timestamp")));
        ASSERT_TRUE(requests.back()->Send(m_loop));
    }
    // Requests count as running from Send on, before any step.
    EXPECT_EQ(m_loop.RunningCount(), COUNT);
    size_t mostHeldAtOnce = 0;
    // Ends as soon as all six are held at once; the limit of 500 rounds turns a loop that never
    // gets there into a failed check below.
    for (int i = 0; i < 500 && mostHeldAtOnce < COUNT; ++i) {
        m_loop.Step();
        m_loop.Wait(5);
        const size_t received = Server().Requests("/timestamp")["requests"].size();
        const auto done = static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); }));
        // Received minus finished is what the service still holds: 6 received and 0 done give 6.
        // The min guards the unsigned subtraction, as a request that fails without arriving is
        // done but not received: 3 and 4 give 0 instead of a huge number.
        mostHeldAtOnce = std::max(mostHeldAtOnce, received - std::min(received, done));
    }
    EXPECT_EQ(mostHeldAtOnce, static_cast<size_t>(COUNT));
    for (const auto& request : requests) {
        // Pumping one request steps the whole loop, so later ones may be finished by their turn
        // and return at once.
        Pump(m_loop, *request);
        EXPECT_TRUE(request->IsSuccess()) << request->GetError();
    }
    EXPECT_EQ(m_loop.RunningCount(), 0);
}

TEST_F(WebRequestTest, SendAndWaitAndTheCurrentLoop)
{
    auto blocking = WebRequest::Get(Url("/timestamp"));
    EXPECT_EQ(blocking->SendAndWait(), WebResult::Success);
    EXPECT_EQ(blocking->GetText(), TIME_BODY);

    // The check below needs a thread of control without a current loop, so one left behind by
    // other code would show here.
    ASSERT_EQ(WebRequests::Current(), nullptr);
    auto nowhere = WebRequest::Get(Url("/timestamp"));
    // Send without an argument uses the current loop. With none it fails at once, and the request
    // ends as a network error.
    EXPECT_FALSE(nowhere->Send());
    EXPECT_TRUE(nowhere->IsNetworkError());
    EXPECT_NE(nowhere->GetError().find("no web request loop"), std::string::npos);

    {
        WebRequests frameLoop;
        frameLoop.MakeCurrent();
        EXPECT_EQ(WebRequests::Current(), &frameLoop);
        auto request = WebRequest::Post(Url("/logstores/sdklog/track"), R"({"__logs__":[]})");
        request->SetHeader("x-log-apiversion", "0.6.0");
        // The length of the body above in bytes, so it has to change with that text.
        request->SetHeader("x-log-bodyrawsize", "15");
        ASSERT_TRUE(request->Send());
        Pump(frameLoop, *request);
        EXPECT_TRUE(request->IsSuccess()) << request->GetError() << " " << request->GetText();
    }
    // Destroying the current loop also clears the pointer to it, so later calls cannot reach a
    // dead loop.
    EXPECT_EQ(WebRequests::Current(), nullptr);
}

} // namespace
