/*
 * Drives the cash-out endpoints and the clock of a running service over HTTP, checking both the
 * answer the client receives and what the server keeps on record. Requests come from ConfigRequest
 * or ReviewRequest, are dumped to text once, and go out through PostSigned or Send. The signature
 * covers exactly those bytes, so a body has to be final before it is signed. Within a test,
 * reviews, rules and clock settings carry over from one request to the next unless Reset is
 * called, so the order of the steps is part of what is tested.
 */
#include "tests/tools/services/ServicesTestSupport.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace ServicesTesting;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

// Binary mode keeps line endings untranslated, which the byte-for-byte comparison with the served
// rules depends on. A file that cannot be opened yields an empty string, not an error, so the
// failure shows up in the caller's comparison or parse.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Uppercase(std::string text)
{
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class CashoutServiceTest : public ServerSuite { };

TEST_F(CashoutServiceTest, SignatureIsMd5OfTheExactBodyAndSecretInLowercaseHex)
{
    // Each body is turned into text once and the same string is both signed and sent; dumping
    // again after a change would give different bytes and another signature.
    const std::string config = ConfigRequest().dump();
    const std::string review = ReviewRequest("dev-sign", "g0", 1000, 1000).dump();
    struct Case {
        const char* name;
        // A function and not a fixed header set, because every case runs against two endpoints
        // whose bodies, and so signatures, differ.
        std::function<httplib::Headers(const std::string& body)> headers;
        int status;
    };
    // Each refused case isolates one part of the rule. The uppercase digest shows that the hex is
    // compared case-sensitively, the signature over body plus a space shows that even trailing
    // whitespace counts, and the last two show that neither the secret nor the body suffices
    // without the other.
    const std::vector<Case> cases {
        { "good", [](const std::string& body) { return httplib::Headers { { "sign", Sign(body) } }; }, 200 },
        { "missing", [](const std::string&) { return httplib::Headers {}; }, 403 },
        { "empty", [](const std::string&) { return httplib::Headers { { "sign", "" } }; }, 403 },
        { "uppercase", [](const std::string& body) { return httplib::Headers { { "sign", Uppercase(Sign(body)) } }; }, 403 },
        { "body changed by one byte", [](const std::string& body) { return httplib::Headers { { "sign", Sign(body + " ") } }; }, 403 },
        { "secret alone", [](const std::string&) { return httplib::Headers { { "sign", Md5Hex(SECRET) } }; }, 403 },
        { "body alone", [](const std::string& body) { return httplib::Headers { { "sign", Md5Hex(body) } }; }, 403 },
    };
    for (const auto& path : { std::string("/v1/rule/get"), std::string("/v1/cash/review") }) {
        for (const auto& c : cases) {
            // Starting each case from a clean server is what lets the test expect exactly one
            // stored request below.
            ASSERT_TRUE(Server().Reset());
            const std::string& body = path == "/v1/cash/review" ? review : config;
            const Answer answer = Send(Server(), "POST", path, body, c.headers(body));
            EXPECT_EQ(answer.status, c.status) << path << ": " << c.name << " " << answer.body;
            // Refused requests are recorded too, so one entry is expected after a 403 just as
            // after a 200.
            const Json stored = Server().Requests(path)["requests"];
            ASSERT_EQ(stored.size(), 1u) << path << ": " << c.name;
            // Wrapping the comparison in Json makes it a JSON boolean, so a stored 1 or "true"
            // would not match.
            EXPECT_EQ(stored[0]["sign_ok"], Json(c.status == 200)) << path << ": " << c.name;
            if (c.status == 403) {
                // A refusal repeats the HTTP status inside the JSON envelope, where a client that
                // reads only state.code will find it.
                EXPECT_EQ(Json::parse(answer.body)["state"]["code"], 403) << path << ": " << c.name;
            }
        }
    }
}

TEST_F(CashoutServiceTest, ConfigurationAnswerIsTheRulesFileByteForByte)
{
    const std::string body = ConfigRequest().dump();
    const Answer answer = PostSigned(Server(), "/v1/rule/get", body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    // The raw texts are compared, not parsed values, so reordered keys or changed whitespace in
    // the answer would fail here.
    EXPECT_EQ(answer.body, ReadFile(RulesPath()));

    // The stored request keeps the body and its signature exactly as sent.
    const Json stored = Server().Requests("/v1/rule/get")["requests"];
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["body"], body);
    EXPECT_EQ(stored[0]["headers"]["sign"], Sign(body));
    EXPECT_EQ(stored[0]["headers"]["content-type"], "application/json;charset=utf-8");

    // A configuration set by a test is served as given, even a closed one.
    const std::string closed = R"({"state":{"code":1,"msg":"closed"}})";
    // SetRules takes any text that parses as JSON, even with a non-zero state code, and the answer
    // is that same text. Text that is not JSON is turned down with false, as the last line of the
    // test shows.
    ASSERT_TRUE(Server().SetRules(closed));
    EXPECT_EQ(PostSigned(Server(), "/v1/rule/get", body).body, closed);
    ASSERT_FALSE(Server().SetRules("not json"));
}

TEST_F(CashoutServiceTest, DevelopmentRulesCarryEverythingTheConfigurationParseNeeds)
{
    // If the rules file were missing, ReadFile would return an empty string and the parse would
    // throw, failing the test at this point.
    const Json rules = Json::parse(ReadFile(RulesPath()));
    EXPECT_EQ(rules["state"]["code"], 0);
    const Json& data = rules["data"];
    ASSERT_TRUE(data["items"].is_array());
    ASSERT_GE(data["items"].size(), 6u);
    for (size_t i = 0; i < data["items"].size(); ++i) {
        // Names must follow the position: item 0 is g0, item 1 is g1, with no gap or reordering.
        // The review tests rely on g0 and g1 being present.
        const Json& item = data["items"][i];
        // Appended: gcc 12 at -O3 warns falsely (-Wrestrict) on "g" + std::to_string(i).
        EXPECT_EQ(item["name"], std::string("g").append(std::to_string(i)));
        // The value is a number written as text. The type is asserted first because
        // get<std::string> throws on any other JSON type.
        ASSERT_TRUE(item["value"].is_string());
        EXPECT_GT(std::stoi(item["value"].get<std::string>()), 0);
        ASSERT_TRUE(item["item_conditions"].is_array());
        for (const Json& condition : item["item_conditions"]) {
            EXPECT_TRUE(condition["name"].is_string());
            EXPECT_TRUE(condition["param"].is_number_integer());
            EXPECT_TRUE(condition["text_id"].is_string());
            // These five operator names are the whole accepted vocabulary; a new operator in the
            // rules file has to be added here as well.
            EXPECT_TRUE(condition["op"] == "lessThan" || condition["op"] == "moreThan" || condition["op"] == "less"
                || condition["op"] == "more" || condition["op"] == "equal");
        }
    }
    std::set<std::string> events;
    for (const Json& rule : data["pop_rules"]) {
        // These four keys are mandatory in every rule, and the assertion stops the test before the
        // code below reads them as strings.
        for (const char* key : { "name", "style", "pick_condition", "param" })
            ASSERT_TRUE(rule[key].is_string()) << key;
        // Optional keys may be absent but must be text when present. contains is asked first
        // because indexing a const json with a missing key is undefined in nlohmann::json.
        for (const char* key : { "event", "coin_rule_name", "coin_num" })
            EXPECT_TRUE(!rule.contains(key) || rule[key].is_string()) << key;
        const std::string param = rule["param"];
        // Only decimal digits may appear, so "-5" or "1.5" fails. An empty text passes, since
        // there is no offending character to find.
        EXPECT_EQ(param.find_first_not_of("0123456789"), std::string::npos) << param;
        // A rule without coin_rule_name falls back to an empty text here and skips the check; only
        // fixed_coin needs a coin_num above zero.
        if (rule.value("coin_rule_name", "") == "fixed_coin") {
            EXPECT_GT(std::stoi(rule["coin_num"].get<std::string>()), 0);
        }
        // The rule global_date_limit adds no event. Because a set drops duplicates, several rules
        // may share an event, while the comparison below still demands exactly the nine listed
        // names: a missing or an extra one fails.
        if (rule["name"] != "global_date_limit")
            events.insert(rule["event"].get<std::string>());
    }
    // The game's seven reward events and the SDK harness's two.
    EXPECT_EQ(events, (std::set<std::string> { "FreePP", "PassLevel", "Merge", "BigNumber", "PPBlock", "FlyPP", "Sign", "level_up", "mission_complete" }));
    EXPECT_EQ(data["cash_rule"]["name"], "cost_total");
    ASSERT_FALSE(data["cash_rule"]["params"].empty());
    for (const Json& tier : data["cash_rule"]["params"]) {
        const std::string text = tier;
        // Two commas mean three fields, so a tier shaped like "a,b,c" passes and "a,b" does not.
        // What the fields contain is not checked.
        EXPECT_EQ(std::count(text.begin(), text.end(), ','), 2) << text;
    }
    EXPECT_TRUE(data["text_map"].is_object());
    // The map is two levels deep, language first and then text id, and each leaf has to be text.
    for (const auto& [language, texts] : data["text_map"].items()) {
        for (const auto& [id, text] : texts.items())
            EXPECT_TRUE(text.is_string()) << language << "." << id;
    }
    EXPECT_TRUE(data["global_config"]["config_version"].is_string());
}

TEST_F(CashoutServiceTest, MalformedConfigurationRequestsFailWithoutAClosedConfiguration)
{
    struct Case {
        const char* name;
        // Edits a freshly built valid body in place, so each case differs from a good request by a
        // single change. The first case changes nothing and proves that the starting body is
        // accepted.
        std::function<void(OrderedJson&)> change;
        int status;
    };
    // The timestamp may be an integer or the same number as decimal text; a fraction or words are
    // refused. A missing field and a field of the wrong type both end in 400.
    const std::vector<Case> cases {
        { "as the game writes it", [](OrderedJson&) {}, 200 },
        { "timestamp as decimal text", [](OrderedJson& b) { b["timestamp"] = "1700000000000"; }, 200 },
        { "no device_id", [](OrderedJson& b) { b.erase("device_id"); }, 400 },
        { "isVPN as a bool", [](OrderedJson& b) { b["isVPN"] = false; }, 400 },
        { "no device model", [](OrderedJson& b) { b["device_info"].erase("model"); }, 400 },
        { "device_info as text", [](OrderedJson& b) { b["device_info"] = "x"; }, 400 },
        { "no game_id", [](OrderedJson& b) { b["package_info"].erase("game_id"); }, 400 },
        { "timestamp with a fraction", [](OrderedJson& b) { b["timestamp"] = 1.5; }, 400 },
        { "timestamp as words", [](OrderedJson& b) { b["timestamp"] = "soon"; }, 400 },
        { "an array", [](OrderedJson& b) { b = OrderedJson::array(); }, 400 },
    };
    for (const auto& c : cases) {
        OrderedJson body = ConfigRequest();
        c.change(body);
        // Signing happens after the change, so the signature is right for the bytes sent and a 400
        // can only come from the content, not from the signature check.
        const Answer answer = PostSigned(Server(), "/v1/rule/get", body.dump());
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
    }
    // Cut off in the middle of an object, this text is correctly signed but cannot be parsed; it
    // must give 400 like the other malformed requests.
    const Answer notJson = PostSigned(Server(), "/v1/rule/get", "{\"device_id\":");
    EXPECT_EQ(notJson.status, 400);
}

TEST_F(CashoutServiceTest, ReviewAcceptsACoveredKnownItemOncePerDeviceUntilReviewed)
{
    // Two results are tracked separately: the HTTP status says whether the request was well
    // formed, while code is the decision in state.code. A well-formed request that is refused
    // still answers 200, with a code from 1001 to 1004.
    struct Step {
        const char* name;
        std::string body;
        int httpStatus;
        int code;
    };
    // The steps share one server and must keep their order. For dev-a a balance of 999 against a
    // value of 1000 gives 1003, and 1000 gives 0. Only then is a review pending, so the next
    // request gets 1004 even though it names another item. That the fourth step succeeds also
    // shows that the three refusals before it left nothing pending.
    const std::vector<Step> steps {
        { "unknown item", ReviewRequest("dev-a", "g9", 1000, 5000).dump(), 200, 1001 },
        { "value differs from the configuration", ReviewRequest("dev-a", "g0", 10, 5000).dump(), 200, 1002 },
        { "balance below the value", ReviewRequest("dev-a", "g0", 1000, 999).dump(), 200, 1003 },
        { "balance covers exactly", ReviewRequest("dev-a", "g0", 1000, 1000).dump(), 200, 0 },
        { "second while pending", ReviewRequest("dev-a", "g1", 2000, 9000).dump(), 200, 1004 },
        { "another device", ReviewRequest("dev-b", "g1", 2000, 2345).dump(), 200, 0 },
        { "missing email", [] { auto b = ReviewRequest("dev-c", "g0", 1000, 1000); b["cash_info"].erase("email"); return b.dump(); }(), 400, 400 },
        { "amount as text", [] { auto b = ReviewRequest("dev-c", "g0", 1000, 1000); b["cash_info"]["amount"] = "1000"; return b.dump(); }(), 400, 400 },
        { "counter as a number", [] { auto b = ReviewRequest("dev-c", "g0", 1000, 1000); b["condition_info"]["achievement"]["x-1"] = 3; return b.dump(); }(), 400, 400 },
    };
    // Collects the ids in the order the reviews were accepted, to be matched against the server's
    // own list after the loop.
    std::vector<std::string> ids;
    for (const auto& step : steps) {
        const Answer answer = PostSigned(Server(), "/v1/cash/review", step.body);
        ASSERT_EQ(answer.status, step.httpStatus) << step.name << ": " << answer.body;
        const Json json = Json::parse(answer.body);
        EXPECT_EQ(json["state"]["code"], step.code) << step.name << ": " << answer.body;
        if (step.code == 0) {
            ASSERT_TRUE(json["data"]["review_id"].is_string()) << answer.body;
            ids.push_back(json["data"]["review_id"]);
        } else {
            EXPECT_TRUE(json["state"]["msg"].is_string()) << answer.body;
            // A refusal must carry no data at all, so a client cannot mistake it for an accepted
            // review.
            EXPECT_FALSE(json.contains("data")) << step.name;
        }
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);

    // Seven of the nine steps were refused, so two reviews remain, listed in the order they were
    // accepted.
    const Json reviews = Server().Requests()["reviews"];
    ASSERT_EQ(reviews.size(), 2u);
    EXPECT_EQ(reviews[0]["review_id"], ids[0]);
    EXPECT_EQ(reviews[0]["device_id"], "dev-a");
    EXPECT_EQ(reviews[0]["item_name"], "g0");
    EXPECT_EQ(reviews[0]["amount"], 1000);
    EXPECT_EQ(reviews[0]["status"], "pending");
    EXPECT_EQ(reviews[0]["achievement"]["QO_SDK_cash_amount-1"], "1000");
    // The recorded amount is the balance sent, not the item's value: dev-b asked for g1, worth
    // 2000, with 2345.
    EXPECT_EQ(reviews[1]["amount"], 2345);

    // Once the first review is decided, the device may ask again.
    EXPECT_FALSE(Server().ResolveReview("rv-none", "approved"));
    ASSERT_TRUE(Server().ResolveReview(ids[0], "approved"));
    EXPECT_FALSE(Server().ResolveReview(ids[0], "rejected"));
    const Answer again = PostSigned(Server(), "/v1/cash/review", ReviewRequest("dev-a", "g0", 1000, 1500).dump());
    EXPECT_EQ(Json::parse(again.body)["state"]["code"], 0) << again.body;

    // A closed configuration accepts no review.
    ASSERT_TRUE(Server().SetRules(R"({"state":{"code":1}})"));
    // dev-d has not asked before, so nothing is pending for it and the code 1000 can only come
    // from the closed configuration.
    const Answer closed = PostSigned(Server(), "/v1/cash/review", ReviewRequest("dev-d", "g0", 1000, 1000).dump());
    EXPECT_EQ(Json::parse(closed.body)["state"]["code"], 1000) << closed.body;
}

TEST_F(CashoutServiceTest, ARepeatedIdempotencyKeyGetsTheFirstAnswerAndNoSecondReview)
{
    // An empty key leaves the header out altogether, so the keyless case sends no Idempotency-Key
    // instead of a blank one.
    const auto post = [&](const std::string& body, const std::string& key) {
        httplib::Headers headers { { "sign", Sign(body) } };
        if (!key.empty())
            headers.emplace("Idempotency-Key", key);
        return Send(Server(), "POST", "/v1/cash/review", body, headers);
    };
    const std::string body = ReviewRequest("dev-k", "g0", 1000, 1500).dump();
    const Answer first = post(body, "key-1");
    ASSERT_EQ(first.status, 200) << first.body;
    // The rest of the test compares against this answer, so it has to be an accepted review; a
    // refusal here would make the later comparisons meaningless.
    ASSERT_EQ(Json::parse(first.body)["state"]["code"], 0) << first.body;

    struct Case {
        const char* name;
        std::string body;
        std::string key;
        int status;
        std::string answer; // empty: not the first answer
    };
    // A known key with the same body replays the first answer byte for byte, review id included.
    // With a changed balance, 1600 for 1500, the same key is a conflict and gives 409. A new key
    // or none is handled as a new request, which answers 200 but with a refusal in the body.
    const std::vector<Case> cases {
        { "same key, same body", body, "key-1", 200, first.body },
        { "same key again", body, "key-1", 200, first.body },
        { "same key, another body", ReviewRequest("dev-k", "g0", 1000, 1600).dump(), "key-1", 409, "" },
        { "another key while pending", body, "key-2", 200, "" },
        { "no key while pending", body, "", 200, "" },
        { "an overlong key", body, std::string(129, 'k'), 400, "" },
    };
    for (const Case& c : cases) {
        const Answer answer = post(c.body, c.key);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        if (!c.answer.empty())
            EXPECT_EQ(answer.body, c.answer) << c.name;
        else
            EXPECT_NE(answer.body, first.body) << c.name;
    }
    // The pending review refuses the keyless and new-key copies; only the first was ever recorded.
    EXPECT_EQ(Json::parse(post(body, "key-2").body)["state"]["code"], 1004);
    // Eight posts were sent in all: the first, the six cases and the one just above. One review on
    // record proves that the replays created nothing.
    EXPECT_EQ(Server().Requests()["reviews"].size(), 1u);
}

TEST_F(CashoutServiceTest, TimestampIsTheServiceClockInMilliseconds)
{
    Answer answer = Send(Server(), "GET", "/timestamp", "");
    ASSERT_EQ(answer.status, 200);
    // Compared as text, so the key, the missing spaces and the unquoted number are all fixed.
    EXPECT_EQ(answer.body, R"({"timestamp":)" + std::to_string(CLOCK_MS) + "}");

    // 86'400'000 milliseconds is exactly one day after the epoch.
    ASSERT_TRUE(Server().SetClockMs(86'400'000));
    EXPECT_EQ(Json::parse(Send(Server(), "GET", "/timestamp", "").body)["timestamp"], 86'400'000);

    // Passing nullopt releases the fixed clock, and the service then answers with the running
    // time.
    ASSERT_TRUE(Server().SetClockMs(std::nullopt));
    using namespace std::chrono;
    // Reading the system clock before and after the request gives bounds that hold however long
    // the request takes; both sides must share one machine clock.
    const int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const Json running = Json::parse(Send(Server(), "GET", "/timestamp", "").body);
    const int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    ASSERT_TRUE(running["timestamp"].is_number_integer());
    EXPECT_GE(running["timestamp"].get<int64_t>(), before);
    EXPECT_LE(running["timestamp"].get<int64_t>(), after);

    // Reset also puts back the starting clock, so a test that changes it does not disturb later
    // ones.
    ASSERT_TRUE(Server().Reset());
    EXPECT_EQ(Json::parse(Send(Server(), "GET", "/timestamp", "").body)["timestamp"], CLOCK_MS);
}

} // namespace
