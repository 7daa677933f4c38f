#include "tests/cash_sdk/QoSdkFixture.h"

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/QoStore.h"
#include "platform/device/Device.h"

namespace {

// An open SDK with a balance, and the outcome of one redeem request.
class QoSdkRedeem : public QoSdkFixture {
protected:
    void Open(std::vector<std::string> extra = {})
    {
        StartServices(std::move(extra));
        m_sdk = CreateSdk();
        Init();
        ASSERT_TRUE(RunUntilSettled());
        ASSERT_EQ(QoSdk::qoStatus, QoStatus::QO_OPEN);
    }

    void Redeem(const std::string& itemName = "g0")
    {
        m_done = false;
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
        Drain();
    }

    int32_t Cash() const { return QoStore::GetInt(QoAchievementManager::CASH_AMOUNT); }

    QoSdk* m_sdk { nullptr };
    bool m_done { false };
    std::vector<std::string> m_successes;
    std::vector<std::pair<int64_t, std::string>> m_failures;
};

TEST_F(QoSdkRedeem, AcceptedRequestDebitsOnceAndStoresTheId)
{
    Open();
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234).AddAchievement("Merge", 3);
    Redeem();
    ASSERT_EQ(m_successes.size(), 1u);
    EXPECT_TRUE(m_failures.empty());
    EXPECT_EQ(Cash(), 234);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "," + m_successes[0]);
    Drain(40);
    EXPECT_EQ(Cash(), 234) << "debited once";

    const nlohmann::json reviews = m_services->Requests()["reviews"];
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0]["review_id"], m_successes[0]);
    EXPECT_EQ(reviews[0]["amount"], 1234);
    EXPECT_EQ(reviews[0]["item_value"], 1000);

    const nlohmann::json requests = m_services->Requests("/v1/cash/review")["requests"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["sign_ok"], true);
    const std::string body = requests[0]["body"];
    EXPECT_EQ(body.find(SECRET), std::string::npos);
    const QoJson::Json parsed = QoJson::Json::parse(body);
    EXPECT_EQ(QoJson::Write(parsed), body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string> { "game_id", "pn", "device_id", "cash_info", "condition_info" }));
    EXPECT_EQ(parsed["pn"], Device::AppIdentifier());
    EXPECT_EQ(parsed["cash_info"].dump(),
        R"({"amount":1234,"paypal_account":"pay.me@example.com","email":"player@example.com","item_name":"g0","item_value":1000})");
    EXPECT_EQ(parsed["condition_info"]["config_version"], "dev-1");
    EXPECT_EQ(parsed["condition_info"]["achievement"]["QO_SDK_cash_amount-1"], "1234");
    EXPECT_EQ(parsed["condition_info"]["achievement"]["QO_SDK_Merge-1"], "3");
}

TEST_F(QoSdkRedeem, TwoAcceptedRequestsAppendTwoIds)
{
    Open();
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
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 500);
    Redeem();
    EXPECT_TRUE(m_successes.empty());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_NE(m_failures[0].first, 0);
    EXPECT_EQ(m_failures[0].second, "review is not pass right now.");
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), "");
}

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
    Open({ "--fault", std::string("/v1/cash/review=") + c.fault });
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

INSTANTIATE_TEST_SUITE_P(CashSdk, QoSdkRedeemFailures,
    ::testing::Values(FailureCase { "server_error", "status:500", 500, "" }, FailureCase { "dropped", "drop", 0, "" },
        FailureCase { "timeout", "delay:3000", 0, "" },
        FailureCase { "broken_body", "broken", 0, "review answer could not be read" },
        FailureCase { "not_json", "body:<html>maintenance</html>", 0, "review answer could not be read" },
        FailureCase { "accepted_without_id", "body:{\"state\":{\"code\":0}}", 0, "review answer could not be read" },
        FailureCase { "code_as_text", "body:{\"state\":{\"code\":\"0\"},\"data\":{\"review_id\":\"x\"}}", 0,
            "review answer could not be read" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QoCallbackManagerAnswers, OnlyAReadableAcceptanceDebits)
{
    // Straight to the answer handling, without a network: the table of answers and what they do.
    struct Case {
        const char* answer;
        bool accepted;
        int64_t code;
    };
    const Case cases[] = {
        { R"({"state":{"code":0},"data":{"review_id":"rv1"}})", true, 0 },
        { R"({"state":{"code":1003,"msg":"low"}})", false, 1003 },
        { R"({"state":{"code":0},"data":{"review_id":5}})", false, 0 },
        { R"({"state":{},"data":{"review_id":"rv1"}})", false, 0 },
        { R"({"state":{"code":0.0},"data":{"review_id":"rv1"}})", false, 0 },
        { R"([])", false, 0 },
        { "", false, 0 },
    };
    for (const Case& c : cases) {
        bool succeeded = false;
        int64_t failedCode = -1;
        QoCallbackManager::HandleReviewAnswer(
            c.answer, QoItem { "g0", 1000, {} }, [&](const std::string&) { succeeded = true; },
            [&](int64_t code, const std::string&) { failedCode = code; });
        EXPECT_EQ(succeeded, c.accepted) << c.answer;
        EXPECT_EQ(failedCode, c.accepted ? -1 : c.code) << c.answer;
    }
}

} // namespace
