#include "cash_sdk/QoCallbackManager.h"

#include <cstdint>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoSdk.h"
#include "cash_sdk/QoStore.h"
#include "platform/device/Device.h"

void QoCallbackManager::TryToPlayAd(const std::string& eventName)
{
    if (qoSdk) {
        qoSdk->TryToPlayAd(eventName);
    }
}

void QoCallbackManager::CollectCash(int32_t value)
{
    QoAchievementManager()
        .AddCash(value)
        .AddAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER, 1)
        .AddAchievement(QoAchievementManager::GET_CASH_NUMBER, 1)
        .Save();
}

QoJson::Json QoCallbackManager::BuildReviewBody(const std::string& email, const std::string& account, const QoItem& item) const
{
    using Json = QoJson::Json;
    const InitInfo& info = QoSdk::GetInitInfo();
    Json achievement = Json::object();
    for (const auto& [key, value] : QoStore::GetAll()) {
        achievement[key] = value;
    }
    std::string configVersion;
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

void QoCallbackManager::SendReview(Component& mono, const std::string& email, const std::string& account, const QoItem& item,
    QoBase::SuccessDelegate success, QoBase::FailDelegate fail)
{
    uiSuccess = success;
    uiFail = fail;
    reviewItem = item;
    const std::string body = QoJson::Write(BuildReviewBody(email, account, item));
    QoBase::Log(QoSdk::CASH_URL() + " : " + body);
    // The answer is applied with this request's own item and handlers, so a later request can never
    // make an earlier acceptance debit the wrong amount.
    QoBase::HttpPostJson(
        mono, QoSdk::CASH_URL(), body, QoSdk::Secret(),
        [item, success, fail](const std::string& result) { HandleReviewAnswer(result, item, success, fail); },
        [fail](int64_t code, const std::string& message) {
            if (fail) {
                fail(code, message);
            }
        });
}

void QoCallbackManager::HandleReviewAnswer(
    const std::string& result, const QoItem& item, const QoBase::SuccessDelegate& success, const QoBase::FailDelegate& fail)
{
    const auto failWith = [&](int64_t code, const std::string& message) {
        QoBase::Log("review failed " + std::to_string(code) + " " + message);
        if (fail) {
            fail(code, message);
        }
    };
    const QoJson::Json json = QoJson::Json::parse(result, nullptr, false);
    const QoJson::Json* code = nullptr;
    if (json.is_object() && json.contains("state") && json["state"].is_object() && json["state"].contains("code")) {
        code = &json["state"]["code"];
    }
    if (!code || !code->is_number_integer()) {
        failWith(0, UNREADABLE_MESSAGE);
        return;
    }
    const int64_t value = code->is_number_unsigned() && code->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? -1 : code->get<int64_t>();
    if (value != 0) {
        failWith(value, REFUSED_MESSAGE);
        return;
    }
    const QoJson::Json* data = json.contains("data") && json["data"].is_object() ? &json["data"] : nullptr;
    if (!data || !data->contains("review_id") || !(*data)["review_id"].is_string()) {
        failWith(0, UNREADABLE_MESSAGE);
        return;
    }
    const std::string id = (*data)["review_id"].get<std::string>();
    QoAchievementManager().SubCash(item.value).SaveReviewID(id).Save();
    if (success) {
        success(id);
    }
}
