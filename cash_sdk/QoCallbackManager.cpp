/*
 * Carries out what the UI asks of the SDK: passing on ad requests, adding collected cash and
 * redeeming an item. A redeem goes from SendReview, which fixes the body and one key, into a
 * routine that posts it and hands each 2xx body to HandleReviewAnswer. The debit and the storing
 * of the review id happen there, before the success delegate runs. The balance lives in the store,
 * whose values are also copied into the redeem body as condition data.
 */
#include "cash_sdk/QoCallbackManager.h"

#include <cstdint>
#include <memory>
#include <random>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoSdk.h"
#include "cash_sdk/QoStore.h"
#include "platform/device/Device.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"

namespace {

// One redeem, attempted until its outcome is known or the attempts run out. Every attempt sends the
// same bytes with the same key, so a service that already served an earlier attempt answers again
// with that first answer instead of reviewing (and the SDK debiting) a second time.
Routine ReviewRoutine(std::string url, std::string body, std::string key, QoItem item, QoBase::SuccessDelegate success,
    QoBase::FailDelegate fail)
{
    // The loop ends only by co_return: on a settled answer, a failure that is not unknown, or the
    // last attempt. With a limit of 3, an unknown outcome on attempts 1 and 2 waits and goes round
    // again; on attempt 3 it falls through to `fail`.
    for (int attempt = 1;; ++attempt) {
        // A new record for each attempt, so no code or error text is left over from the one
        // before.
        auto answer = std::make_shared<QoBase::HttpAnswer>();
        std::vector<std::pair<std::string, std::string>> headers;
        headers.emplace_back(std::string(QoCallbackManager::IDEMPOTENCY_HEADER), key);
        // `url` and `body` are copied rather than moved, because the next attempt needs them
        // unchanged.
        co_await QoBase::PostJsonAnswerRoutine(url, body, QoSdk::Secret(), std::move(headers), answer);
        bool unknown = answer->kind == QoBase::HttpAnswer::Kind::Unknown;
        if (answer->kind == QoBase::HttpAnswer::Kind::Success) {
            // True means the answer is settled and its delegate, if set, has been called, so
            // nothing more may be reported here.
            if (QoCallbackManager::HandleReviewAnswer(answer->body, item, success, fail)) {
                co_return;
            }
            // A 2xx body that can't be read leaves open whether the review was accepted, so it is
            // retried like a lost answer. The code is cleared to 0 so that `fail` does not get a
            // 200 along with an error.
            unknown = true;
            answer->code = 0;
            answer->error = QoCallbackManager::UNREADABLE_MESSAGE;
        }
        // Refused and NotSent skip the retry and fail at once.
        if (unknown && attempt < QoCallbackManager::MAX_REVIEW_ATTEMPTS) {
            QoBase::Log("review outcome unknown (" + answer->error + "), attempt " + std::to_string(attempt + 1) + " with the same key");
            co_await WaitSeconds { QoCallbackManager::REVIEW_RETRY_WAIT_SECONDS };
            continue;
        }
        QoBase::Log("review failed " + std::to_string(answer->code) + " " + answer->error);
        if (fail) {
            fail(answer->code, answer->error);
        }
        co_return;
    }
}

} // namespace

void QoCallbackManager::TryToPlayAd(const std::string& eventName)
{
    if (qoSdk) {
        qoSdk->TryToPlayAd(eventName);
    }
}

// The balance grows by `value` but both counters by 1 per call: collecting 250 adds 250 to the
// balance and 1 to each counter.
void QoCallbackManager::CollectCash(int32_t value)
{
    QoAchievementManager()
        .AddCash(value)
        .AddAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER, 1)
        .AddAchievement(QoAchievementManager::GET_CASH_NUMBER, 1)
        .Save();
}

// Takes a snapshot of the store at the moment of the call. The cash amount is therefore the
// balance before this item is debited.
QoJson::Json QoCallbackManager::BuildReviewBody(const std::string& email, const std::string& account, const QoItem& item) const
{
    using Json = QoJson::Json;
    const InitInfo& info = QoSdk::GetInitInfo();
    Json achievement = Json::object();
    for (const auto& [key, value] : QoStore::GetAll()) {
        achievement[key] = value;
    }
    std::string configVersion;
    // The version stays an empty string until a configuration is present.
    if (qoSdk && qoSdk->GetQoConfig()) {
        configVersion = qoSdk->GetQoConfig()->configVersion;
    }
    Json body = Json::object();
    body["game_id"] = info.gameId;
    body["pn"] = Device::AppIdentifier();
    body["device_id"] = info.deviceId;
    Json cash = Json::object();
    cash["amount"] = QoStore::GetInt(QoAchievementManager::CASH_AMOUNT, 0);
    cash["paypal_account"] = account;
    cash["email"] = email;
    cash["item_name"] = item.name;
    cash["item_value"] = item.value;
    body["cash_info"] = std::move(cash);
    Json condition = Json::object();
    condition["config_version"] = configVersion;
    condition["achievement"] = std::move(achievement);
    body["condition_info"] = std::move(condition);
    return body;
}

// Failures found here, a worthless item or an unusable host, reach `fail` before this returns;
// later ones come from the routine.
void QoCallbackManager::SendReview(Component& mono, const std::string& email, const std::string& account, const QoItem& item,
    QoBase::SuccessDelegate success, QoBase::FailDelegate fail)
{
    // Copied, not moved, since the originals are still used below. These fields change even when
    // the item is then turned down.
    uiSuccess = success;
    uiFail = fail;
    reviewItem = item;
    if (!item.IsRedeemable()) {
        Log::Error("qo:refused to redeem item " + item.name + " worth " + std::to_string(item.value) + " cents");
        if (fail) {
            fail(0, NOT_REDEEMABLE_MESSAGE);
        }
        return;
    }
    // Written to text once, so a retry signs and sends the same bytes even if the store has
    // changed meanwhile.
    const std::string body = QoJson::Write(BuildReviewBody(email, account, item));
    QoBase::Log(QoSdk::CASH_URL() + " : " + body);
    if (mono.IsDestroyed() || !mono.GetGameObject().IsActiveInHierarchy()) {
        QoBase::LogAlways("qo: http request failed");
        if (fail) {
            fail(0, "the request's host object is inactive");
        }
        return;
    }
    // The answer is applied with this request's own item and handlers, so a later request can never
    // make an earlier acceptance debit the wrong amount.
    (void)mono.StartRoutine(ReviewRoutine(QoSdk::CASH_URL(), body, NewIdempotencyKey(), item, std::move(success), std::move(fail)));
}

std::string QoCallbackManager::NewIdempotencyKey()
{
    static std::random_device device;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string key;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = device();
        // Each 32-bit word gives eight digits, lowest four bits first: 0x000000a1 becomes
        // 1a000000. Four words make the 32 digits.
        for (int i = 0; i < 8; ++i, bits >>= 4) {
            key.push_back(DIGITS[bits & 0x0f]);
        }
    }
    return key;
}

void QoCallbackManager::HandleReviewAnswerOrFail(
    const std::string& result, const QoItem& item, const QoBase::SuccessDelegate& success, const QoBase::FailDelegate& fail)
{
    // On false no delegate has been called yet, so the `fail` below is the only report.
    if (!HandleReviewAnswer(result, item, success, fail)) {
        QoBase::Log("review failed 0 " + std::string(UNREADABLE_MESSAGE));
        if (fail) {
            fail(0, UNREADABLE_MESSAGE);
        }
    }
}

// The result says whether the outcome is known, not whether it was accepted. State code 0 with
// review_id "r1" debits and returns true; code 7 calls `fail` with 7 and also returns true; a code
// sent as the string "0" returns false.
bool QoCallbackManager::HandleReviewAnswer(
    const std::string& result, const QoItem& item, const QoBase::SuccessDelegate& success, const QoBase::FailDelegate& fail)
{
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the false return below.
    const QoJson::Json json = QoJson::Json::parse(result, nullptr, false);
    const QoJson::Json* code = nullptr;
    // Each key is tested before it is indexed, because operator[] on a const object must not be
    // given a missing key.
    if (json.is_object() && json.contains("state") && json["state"].is_object() && json["state"].contains("code")) {
        code = &json["state"]["code"];
    }
    if (!code || !code->is_number_integer()) {
        return false;
    }
    // An unsigned code too large for int64_t becomes -1, so it still counts as a refusal.
    const int64_t value = code->is_number_unsigned() && code->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? -1 : code->get<int64_t>();
    if (value != 0) {
        QoBase::Log("review failed " + std::to_string(value) + " " + REFUSED_MESSAGE);
        if (fail) {
            fail(value, REFUSED_MESSAGE);
        }
        return true;
    }
    const QoJson::Json* data = json.contains("data") && json["data"].is_object() ? &json["data"] : nullptr;
    // An acceptance without an id names no review: nothing could ever be paid against it.
    if (!data || !data->contains("review_id") || !(*data)["review_id"].is_string() || (*data)["review_id"].get<std::string>().empty()) {
        return false;
    }
    const std::string id = (*data)["review_id"].get<std::string>();
    // The debit uses the item handed in with this answer, and is saved before `success` runs, so
    // the UI already finds the lower balance.
    QoAchievementManager().SubCash(item.value).SaveReviewID(id).Save();
    if (success) {
        success(id);
    }
    return true;
}
