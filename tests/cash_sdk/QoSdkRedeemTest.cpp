/*
 * Checks that a redeem lowers the stored balance only on an acceptance the client can read, and
 * that repeated attempts lead to one debit and one review. Most tests open the SDK against the
 * local service, set a balance, send a request and then compare three views: the callbacks, the
 * store, and the service's own record of requests and reviews. Faults handed to the service, at
 * its start or later, delay, drop or replace its answers. The last test feeds answers straight to
 * the handler with no service involved.
 */
#include "tests/cash_sdk/QoSdkFixture.h"

#include <fstream>
#include <sstream>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/QoStore.h"
#include "platform/device/Device.h"
#include "platform/runtime/Log.h"

namespace {

std::string DevRules()
{
    // Binary mode keeps the bytes as they are in the file; a file that cannot be opened gives
    // empty text here.
    std::ifstream in(std::string(FRANDLE_SOURCE_DIR) + "/assets/cashout/dev_rules.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An open SDK with a balance, and the outcome of one redeem request.
class QoSdkRedeem : public QoSdkFixture {
protected:
    void Open(std::vector<std::string> extra = {})
    {
        StartServices(std::move(extra));
        m_sdk = CreateSdk();
        Init();
        ASSERT_TRUE(RunUntilSettled());
        // Settling also covers an SDK that ended up closed, so the open status is checked
        // separately.
        ASSERT_EQ(QoSdk::qoStatus, QoStatus::QO_OPEN);
    }

    void Redeem(const std::string& itemName = "g0")
    {
        // Cleared for each call, so a second redeem in the same test waits for its own answer and
        // not the previous one.
        m_done = false;
        // The digit after the first letter is the item's index: "g0" gives '0' - '0' = 0. Names
        // must have that shape and the index must exist in the configuration, since the lookup
        // result is dereferenced directly.
        const QoItem item = *m_sdk->GetQoConfig()->GetQoItemByIndex(itemName[1] - '0');
        m_sdk->qoCallbackManager->SendReview(
            *m_sdk, "player@example.com", "pay.me@example.com", item,
            [this](const std::string& id) {
                m_successes.push_back(id);
                m_done = true;
            },
            [this](int64_t code, const std::string& message) {
                m_failures.push_back({ code, message });
                m_done = true;
            });
        ASSERT_TRUE(RunUntil([this] { return m_done; }));
        // Frames keep running after the first callback, so a second callback or a late answer
        // would show up in the lists that the tests count.
        Drain();
    }

    int32_t Cash() const { return QoStore::GetInt(QoAchievementManager::CASH_AMOUNT); }

    // Asks the running service for what it received on the review path, so the count includes
    // copies whose answers the client never saw.
    nlohmann::json ReviewRequests() const { return m_services->Requests("/v1/cash/review")["requests"]; }

    // Waits until the service has finished every review request it received (a delayed one is
    // served after the client gave up on it).
    bool ServiceSettled()
    {
        // An empty note marks a request still being served. With no requests at all this holds at
        // once, so call it after a redeem.
        return RunUntil([this] {
            for (const auto& request : ReviewRequests()) {
                if (request["note"].get<std::string>().empty()) {
                    return false;
                }
            }
            return true;
        });
    }

    QoSdk* m_sdk { nullptr };
    bool m_done { false };
    std::vector<std::string> m_successes;
    std::vector<std::pair<int64_t, std::string>> m_failures;
};

TEST_F(QoSdkRedeem, AcceptedRequestDebitsOnceAndStoresTheId)
{
    Open();
    // With 1234 in the balance and an item worth 1000, a single debit leaves 234.
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234).AddAchievement("Merge", 3);
    Redeem();
    ASSERT_EQ(m_successes.size(), 1u);
    EXPECT_TRUE(m_failures.empty());
    EXPECT_EQ(Cash(), 234);
    // Each id is stored with a comma in front, so even the first one starts with a comma.
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "," + m_successes[0]);
    Drain(40);
    EXPECT_EQ(Cash(), 234) << "debited once";

    const nlohmann::json reviews = m_services->Requests()["reviews"];
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0]["review_id"], m_successes[0]);
    // The review carries the balance before the debit, not what is left after it.
    EXPECT_EQ(reviews[0]["amount"], 1234);
    EXPECT_EQ(reviews[0]["item_value"], 1000);

    const nlohmann::json requests = m_services->Requests("/v1/cash/review")["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["sign_ok"], true);
    const std::string body = requests[0]["body"];
    // The secret signs the request but must not travel in its body.
    EXPECT_EQ(body.find(SECRET), std::string::npos);
    const QoJson::Json parsed = QoJson::Json::parse(body);
    // Parsing and writing the body again gives the same bytes, so the body is exactly in the form
    // QoJson::Write produces.
    EXPECT_EQ(QoJson::Write(parsed), body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items()) {
        keys.push_back(key);
    }
    // Comparing vectors fixes the order of the keys as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string> { "game_id", "pn", "device_id", "cash_info", "condition_info" }));
    EXPECT_EQ(parsed["pn"], Device::AppIdentifier());
    // The dumped text pins field order and types: amount and item_value are numbers without
    // quotes, whereas the achievement values below are strings.
    EXPECT_EQ(parsed["cash_info"].dump(),
        R"({"amount":1234,"paypal_account":"pay.me@example.com","email":"player@example.com","item_name":"g0","item_value":1000})");
    EXPECT_EQ(parsed["condition_info"]["config_version"], "dev-1");
    EXPECT_EQ(parsed["condition_info"]["achievement"]["QO_SDK_cash_amount-1"], "1234");
    EXPECT_EQ(parsed["condition_info"]["achievement"]["QO_SDK_Merge-1"], "3");
}

TEST_F(QoSdkRedeem, TwoAcceptedRequestsAppendTwoIds)
{
    Open();
    // 2500 covers two items of 1000 and leaves 500, so both redeems can be accepted.
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 2500);
    Redeem();
    ASSERT_EQ(m_successes.size(), 1u);
    // The service keeps one review pending per device; approving it lets the next one through.
    ASSERT_TRUE(m_services->ResolveReview(m_successes[0], "approved"));
    Redeem();
    ASSERT_EQ(m_successes.size(), 2u);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "," + m_successes[0] + "," + m_successes[1]);
    EXPECT_EQ(Cash(), 500);
}

TEST_F(QoSdkRedeem, RefusedRequestNeverDebits)
{
    Open();
    // The balance of 500 is below the item's 1000. The non-zero code tells this refusal from an
    // answer that was lost or unreadable, which the failure cases below report as 0.
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 500);
    Redeem();
    EXPECT_TRUE(m_successes.empty());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_NE(m_failures[0].first, 0);
    EXPECT_EQ(m_failures[0].second, "review is not pass right now.");
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "");
}

// One way for a redeem to fail; the fault text is appended to the review path in the service's
// --fault argument.
struct FailureCase {
    const char* name;
    const char* fault;
    int64_t code; // -1: any HTTP error code
    const char* message; // empty: any
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class QoSdkRedeemFailures : public QoSdkRedeem, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(QoSdkRedeemFailures, FailedRequestNeverDebitsAndTheUIHearsOfIt)
{
    const FailureCase& c = GetParam();
    // These faults carry no count, so they also meet repeated attempts and a retry cannot rescue
    // the request.
    Open({ "--fault", std::string("/v1/cash/review=") + c.fault });
    // Shortened only after Open, so initialisation keeps the fixture's five seconds. Half a second
    // is well under the 3000 ms delay of the timeout case, and tear-down restores the default.
    QoBase::postTimeoutSeconds = 0.5;
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    Redeem();
    EXPECT_TRUE(m_successes.empty());
    ASSERT_EQ(m_failures.size(), 1u);
    if (c.code >= 0) {
        EXPECT_EQ(m_failures[0].first, c.code);
    }
    if (*c.message) {
        EXPECT_EQ(m_failures[0].second, c.message);
    } else {
        EXPECT_FALSE(m_failures[0].second.empty());
    }
    EXPECT_EQ(Cash(), 1234);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "");
}

// An HTTP error reports its status as the code, while a missing or unreadable answer reports 0.
// The last two cases look like acceptances but are not: one has no review id, the other has the
// code as the text "0" and not a number.
INSTANTIATE_TEST_SUITE_P(CashSdk, QoSdkRedeemFailures,
    ::testing::Values(FailureCase { "server_error", "status:500", 500, "" }, FailureCase { "dropped", "drop", 0, "" },
        FailureCase { "timeout", "delay:3000", 0, "" },
        FailureCase { "broken_body", "broken", 0, "review answer could not be read" },
        FailureCase { "not_json", "body:<html>maintenance</html>", 0, "review answer could not be read" },
        FailureCase { "accepted_without_id", "body:{\"state\":{\"code\":0}}", 0, "review answer could not be read" },
        FailureCase { "code_as_text", "body:{\"state\":{\"code\":\"0\"},\"data\":{\"review_id\":\"x\"}}", 0,
            "review answer could not be read" }),
    [](const auto& info) { return std::string(info.param.name); });

// A fault that stops after the first few requests, with the fewest copies the service must then
// have received.
struct RetryCase {
    const char* name;
    const char* fault;
    size_t attempts;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class QoSdkRedeemRetries : public QoSdkRedeem, public ::testing::WithParamInterface<RetryCase> { };

// The first attempts fail in a way that leaves the client unsure whether the review was made, and
// a later one gets through. The client must end with one success and one debit, and the service
// with one review, however many copies it received.
TEST_P(QoSdkRedeemRetries, AnUnknownOutcomeIsSentAgainWithTheSameKeyAndPaidOnce)
{
    const RetryCase& c = GetParam();
    Open({ "--fault", std::string("/v1/cash/review=") + c.fault });
    QoBase::postTimeoutSeconds = 0.5;
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    Redeem();
    // In the delayed case the client gives up after 0.5 s while the service holds the first copy
    // for 2000 ms, so the records are complete only once that copy has been served.
    ASSERT_TRUE(ServiceSettled());
    // Leaves room for an answer to the late copy to reach the client before successes and debits
    // are counted.
    Drain();
    ASSERT_EQ(m_successes.size(), 1u);
    EXPECT_TRUE(m_failures.empty());
    EXPECT_EQ(Cash(), 234) << "one debit";
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "," + m_successes[0]);

    const nlohmann::json reviews = m_services->Requests()["reviews"];
    ASSERT_EQ(reviews.size(), 1u) << "one review";
    EXPECT_EQ(reviews[0]["review_id"], m_successes[0]);
    const nlohmann::json requests = ReviewRequests();
    // At least one copy per attempt (the transfer layer may resend on a connection that died).
    ASSERT_GE(requests.size(), c.attempts);
    const std::string key = requests[0]["headers"].value("idempotency-key", "");
    // The key ties the copies of one redeem together. It and the body must be identical in each
    // copy; with a fresh key a repeat could not be matched to the review already made.
    EXPECT_EQ(key.size(), 32u);
    for (const auto& request : requests) {
        EXPECT_EQ(request["headers"].value("idempotency-key", ""), key);
        EXPECT_EQ(request["body"], requests[0]["body"]);
    }
}

// A count of N lets request N+1 through: "drop-after,count:2" loses two answers, so at least three
// attempts are needed.
INSTANTIATE_TEST_SUITE_P(CashSdk, QoSdkRedeemRetries,
    ::testing::Values(RetryCase { "timed_out_then_served_late", "delay:2000,count:1", 2 },
        RetryCase { "answer_dropped_after_the_review", "drop-after,count:1", 2 },
        RetryCase { "answers_dropped_twice", "drop-after,count:2", 3 }, RetryCase { "dropped_unseen", "drop,count:1", 2 },
        RetryCase { "server_error", "status:503,count:1", 2 }, RetryCase { "cut_answer", "broken,count:1", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QoSdkRedeem, AnswersLostOnEveryAttemptFailWithoutADebitAndTheServiceKeepsOneReview)
{
    // Without a count the fault never ends, so the service makes the review but no answer reaches
    // the client.
    Open({ "--fault", "/v1/cash/review=drop-after" });
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    Redeem();
    ASSERT_TRUE(ServiceSettled());
    ASSERT_EQ(m_failures.size(), 1u);
    // No HTTP status ever arrived, so the code is 0.
    EXPECT_EQ(m_failures[0].first, 0);
    EXPECT_EQ(Cash(), 1234);
    // The transfer layer may itself resend on a connection that died unanswered, so there can be more
    // copies than attempts; every one carries the same key.
    const nlohmann::json requests = ReviewRequests();
    EXPECT_GE(requests.size(), static_cast<size_t>(QoCallbackManager::MAX_REVIEW_ATTEMPTS));
    for (const auto& request : requests) {
        EXPECT_EQ(request["headers"].value("idempotency-key", ""), requests[0]["headers"].value("idempotency-key", ""));
    }
    EXPECT_EQ(m_services->Requests()["reviews"].size(), 1u) << "the repeats were answered from the first";
}

TEST_F(QoSdkRedeem, OnlyA2xxAnswerIsAnAcceptance)
{
    struct Case {
        int status;
        bool accepted;
    };
    // The same acceptance body goes out with each status, so the status alone decides the outcome.
    const char* acceptance = R"({"state":{"code":0},"data":{"review_id":"rv-fixed"}})";
    const Case cases[] = { { 302, false }, { 404, false }, { 202, true } };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_successes.clear();
        m_failures.clear();
        ASSERT_TRUE(m_services->ClearFaults());
        // The fault covers one request only. If a 302 or 404 were sent again, the second copy
        // would miss the fault and get the service's own answer, so one failure and no success
        // also shows there was no retry.
        ASSERT_TRUE(m_services->SetFault("/v1/cash/review", { { "status", c.status }, { "body", acceptance }, { "count", 1 } }));
        // Set again in each round, because a round that was accepted leaves 234.
        QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
        Redeem();
        EXPECT_EQ(m_successes.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(m_failures.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(Cash(), c.accepted ? 234 : 1234);
    }
}

TEST_F(QoSdkRedeem, AnItemWorthNothingIsNeverSent)
{
    Open();
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    // A negative value matters as much as zero: subtracting -500 from 1234 would raise the balance
    // to 1734.
    for (const int32_t value : { 0, -500 }) {
        m_failures.clear();
        // Calls the manager directly with an item built by hand, since Redeem takes its items from
        // the configuration.
        m_sdk->qoCallbackManager->SendReview(
            *m_sdk, "player@example.com", "pay.me@example.com", QoItem { "g0", value, {} },
            [this](const std::string& id) { m_successes.push_back(id); },
            [this](int64_t code, const std::string& message) { m_failures.push_back({ code, message }); });
        // Gives a request that was wrongly sent time to reach the service before the empty list is
        // checked.
        Drain();
        ASSERT_EQ(m_failures.size(), 1u);
        EXPECT_EQ(m_failures[0].second, QoCallbackManager::NOT_REDEEMABLE_MESSAGE);
    }
    EXPECT_TRUE(m_successes.empty());
    EXPECT_EQ(Cash(), 1234);
    EXPECT_TRUE(ReviewRequests().empty());
}

TEST_F(QoSdkRedeem, AConfigurationWithAWorthlessItemSaysSo)
{
    // Open is not used here, because the changed rules and the log capture must be in place before
    // Init loads the configuration.
    StartServices();
    QoJson::Json rules = QoJson::Json::parse(DevRules());
    rules["data"]["items"][0]["value"] = "0";
    ASSERT_TRUE(m_services->SetRules(rules.dump()));
    Log::Capture capture;
    m_sdk = CreateSdk();
    Init();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(capture.Contains("qo:item g0 is worth 0 cents and is never redeemable"));
}

TEST_F(QoSdkRedeem, WithoutASecretNothingIsSentAndItIsAnError)
{
    Open();
    // Cleared only after the SDK has opened, so the redeem is what runs into the missing secret.
    // The next test's set-up puts it back.
    QoSdk::SetSecret("");
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    Log::Capture capture;
    Redeem();
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures[0].second, QoBase::NO_SECRET_MESSAGE);
    EXPECT_TRUE(capture.Contains("qo:no signing secret is configured"));
    EXPECT_EQ(Cash(), 1234);
    EXPECT_TRUE(ReviewRequests().empty());
}

TEST_F(QoSdkRedeem, TheCashListenerHearsTheDebitOfAnAcceptedRedeem)
{
    Open();
    std::vector<int32_t> heard;
    // The listener holds a reference to the local vector, so it has to be removed before this test
    // returns.
    QoAchievementManager::SetCashListener([&heard](int32_t cash) { heard.push_back(cash); });
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    Redeem();
    // Placed ahead of the ASSERT, which leaves the test at once on failure and would skip the
    // removal.
    QoAchievementManager::SetCashListener({});
    ASSERT_EQ(m_successes.size(), 1u);
    // The first value comes from setting the balance, the second from the debit: 1234 - 1000 =
    // 234.
    EXPECT_EQ(heard, (std::vector<int32_t> { 1234, 234 }));
}

TEST(QoCallbackManagerAnswers, OnlyAReadableAcceptanceDebits)
{
    // Straight to the answer handling, without a network: the table of answers and what they do.
    struct Case {
        const char* answer;
        bool accepted;
        int64_t code;
    };
    // A readable refusal passes its own code on, such as 1003. Whatever cannot be read as an
    // acceptance fails with 0: an id that is a number or empty, a missing code, a code of 0.0 in
    // place of an integer, an array, or no text.
    const Case cases[] = {
        { R"({"state":{"code":0},"data":{"review_id":"rv1"}})", true, 0 },
        { R"({"state":{"code":1003,"msg":"low"}})", false, 1003 },
        { R"({"state":{"code":0},"data":{"review_id":5}})", false, 0 },
        { R"({"state":{"code":0},"data":{"review_id":""}})", false, 0 },
        { R"({"state":{},"data":{"review_id":"rv1"}})", false, 0 },
        { R"({"state":{"code":0.0},"data":{"review_id":"rv1"}})", false, 0 },
        { R"([])", false, 0 },
        { "", false, 0 },
    };
    for (const Case& c : cases) {
        bool succeeded = false;
        // Starts at -1 because 0 is a real failure code; a value still at -1 shows that the
        // failure callback did not run.
        int64_t failedCode = -1;
        QoCallbackManager::HandleReviewAnswerOrFail(
            c.answer, QoItem { "g0", 1000, {} }, [&](const std::string&) { succeeded = true; },
            [&](int64_t code, const std::string&) { failedCode = code; });
        EXPECT_EQ(succeeded, c.accepted) << c.answer;
        EXPECT_EQ(failedCode, c.accepted ? -1 : c.code) << c.answer;
    }
}

} // namespace
