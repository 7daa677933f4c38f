/*
 * Posts batches of log records to the tracking endpoint and checks which are accepted and what is
 * stored. A batch has to pass two gates, the headers with the API version and body size, and then
 * the shape of the JSON. Each test therefore keeps one of them valid while it varies the other.
 * Acceptance is judged by the HTTP status together with the log_records the server reports, since
 * a refused batch must leave nothing behind.
 */
#include "tests/tools/services/ServicesTestSupport.h"

#include <algorithm>
#include <functional>

using namespace ServicesTesting;
using Json = nlohmann::json;

namespace {

class EventLogServiceTest : public ServerSuite { };

// Two records as the ads SDK writes them; "é" and "✓" make the byte length differ from the length in characters.
const std::string BATCH = R"({"__logs__":[{"value":"{\"passTime\":\"0\"}","ev":"heartbeat","clientTs":"1700000000","logIndex":"0","gameName":"café"},)"
                          R"({"value":"{}","ev":"game_start","clientTs":"1700000001","logIndex":"1","deviceId":"d✓"}]})";

TEST_F(EventLogServiceTest, HeadersMustNameTheApiVersionAndTheBodyByteLength)
{
    // Counts characters by skipping UTF-8 continuation bytes, which have the form 10xxxxxx. "é"
    // adds one such byte and "✓" two, so the count is 3 below the byte length.
    const size_t characters = static_cast<size_t>(std::count_if(BATCH.begin(), BATCH.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
    // Guards the "size in characters" case: with a purely ASCII batch both sizes would be equal
    // and that case would be a valid request.
    ASSERT_LT(characters, BATCH.size());

    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    const std::string bytes = std::to_string(BATCH.size());
    // Header names match in any case, as HTTP requires, but the values are strict. The size with a
    // leading plus is there because common number parsers accept a sign, while the service must
    // not.
    const std::vector<Case> cases {
        { "both right", { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", bytes } }, 200 },
        { "names in another case", { { "X-Log-ApiVersion", "0.6.0" }, { "X-Log-BodyRawSize", bytes } }, 200 },
        { "no api version", { { "x-log-bodyrawsize", bytes } }, 400 },
        { "other api version", { { "x-log-apiversion", "0.5.0" }, { "x-log-bodyrawsize", bytes } }, 400 },
        { "no size", { { "x-log-apiversion", "0.6.0" } }, 400 },
        { "size in characters", { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", std::to_string(characters) } }, 400 },
        { "size with a sign", { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", "+" + bytes } }, 400 },
    };
    for (const auto& c : cases) {
        // Without a reset the records of earlier accepted cases would still be counted below.
        ASSERT_TRUE(Server().Reset());
        const Answer answer = Send(Server(), "POST", "/logstores/sdklog/track", BATCH, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        const size_t stored = Server().Requests()["log_records"].size();
        // The batch holds two records, and it is stored whole or not at all.
        EXPECT_EQ(stored, c.status == 200 ? 2u : 0u) << c.name;
        if (c.status == 400) {
            EXPECT_TRUE(Json::parse(answer.body)["errorMessage"].is_string()) << c.name;
        }
    }
}

TEST_F(EventLogServiceTest, EachRecordIsStoredInOrderWithItsTextsUnchanged)
{
    const std::string size = std::to_string(BATCH.size());
    ASSERT_EQ(Send(Server(), "POST", "/logstores/sdklog/track", BATCH, { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", size } }).status, 200);
    // The whole report has to stay in a variable, because records below is a reference into it.
    const Json all = Server().Requests();
    const Json& records = all["log_records"];
    ASSERT_EQ(records.size(), 2u);
    // The expected records are parsed from the sent text itself, and they are compared as JSON
    // values, so key order does not matter here.
    const Json sent = Json::parse(BATCH)["__logs__"];
    EXPECT_EQ(records[0]["record"], sent[0]);
    EXPECT_EQ(records[1]["record"], sent[1]);
    EXPECT_EQ(records[0]["record"]["gameName"], "café");
    // Each record names the request that brought it, which ties it back to the raw body checked
    // below.
    EXPECT_EQ(records[0]["request_id"], all["requests"][0]["id"]);
    EXPECT_EQ(all["requests"][0]["body"], BATCH);
}

TEST_F(EventLogServiceTest, BatchesThatAreNotListsOfTextRecordsAreRefused)
{
    // In order: a list that is an object, a wrong key, a record that is not an object, a field
    // that is a number, a batch that is cut off, and a top level that is not an object.
    const std::vector<std::string> bodies {
        R"({"__logs__":{}})",
        R"({"logs":[]})",
        R"({"__logs__":["ev"]})",
        R"({"__logs__":[{"ev":"heartbeat","logIndex":3}]})",
        R"({"__logs__":[{"ev":"heartbeat"})",
        R"([])",
    };
    for (const auto& body : bodies) {
        // The headers are right for every body, including its exact byte size, so the 400 must
        // come from the content.
        const Answer answer = Send(Server(), "POST", "/logstores/sdklog/track", body,
            { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", std::to_string(body.size()) } });
        EXPECT_EQ(answer.status, 400) << body;
    }
    // Nothing is reset inside the loop, so this covers all six bodies at once, including the one
    // whose record has a valid field next to the bad one.
    EXPECT_TRUE(Server().Requests()["log_records"].empty());
    // An empty batch is well formed.
    const std::string empty = R"({"__logs__":[]})";
    EXPECT_EQ(Send(Server(), "POST", "/logstores/sdklog/track", empty, { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", std::to_string(empty.size()) } }).status, 200);
}

} // namespace
