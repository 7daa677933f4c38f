#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoItem.h"
#include "cash_sdk/QoJson.h"

class Component;
class QoSdk;

// What the SDK hands its UI: video requests, collecting, and the redeem request with its outcome.
class QoCallbackManager {
public:
    static constexpr const char* REFUSED_MESSAGE = "review is not pass right now.";
    static constexpr const char* UNREADABLE_MESSAGE = "review answer could not be read";
    static constexpr const char* NOT_REDEEMABLE_MESSAGE = "the item is not redeemable";
    // Every attempt of one redeem carries the same key, so the service serves it at most once.
    static constexpr const char* IDEMPOTENCY_HEADER = "Idempotency-Key";
    // A redeem whose outcome is unknown (no answer, a cut or unreadable one, a 5xx) is sent again,
    // with the same key, until this many attempts have run; then the UI hears of the failure.
    static constexpr int MAX_REVIEW_ATTEMPTS = 3;
    static constexpr float REVIEW_RETRY_WAIT_SECONDS = 1.0f;

    explicit QoCallbackManager(QoSdk* sdk) : qoSdk(sdk) { }

    void TryToPlayAd(const std::string& eventName);
    // Adds a collected reward to the balance and the collect counters, and saves.
    void CollectCash(int32_t value);

    // Sends a signed redeem request. `success` gets the review id once the service accepted it with
    // a 2xx answer and a non-empty id (the balance is then already debited and the id stored);
    // `fail` gets the HTTP code (0 without an answer) and the error text, or the service's refusal
    // code, or 0 for an answer it cannot read. An item worth 0 or less fails before anything is sent.
    void SendReview(Component& mono, const std::string& email, const std::string& account, const QoItem& item,
        QoBase::SuccessDelegate success, QoBase::FailDelegate fail);
    // The redeem body as it is signed and sent.
    QoJson::Json BuildReviewBody(const std::string& email, const std::string& account, const QoItem& item) const;

    // Applies a 2xx answer's body to one request: debits, stores the id and tells the UI, or tells it
    // why not. False when the body cannot be read (nothing is stored and nobody is told).
    static bool HandleReviewAnswer(const std::string& result, const QoItem& item, const QoBase::SuccessDelegate& success,
        const QoBase::FailDelegate& fail);
    // The same, telling the UI of an unreadable body too.
    static void HandleReviewAnswerOrFail(const std::string& result, const QoItem& item, const QoBase::SuccessDelegate& success,
        const QoBase::FailDelegate& fail);

    // A fresh key for one redeem: 32 hex digits, unguessable.
    static std::string NewIdempotencyKey();

    QoSdk* qoSdk { nullptr };
    // The latest request's handlers and item; each request keeps its own copies for its answer.
    QoBase::SuccessDelegate uiSuccess;
    QoBase::FailDelegate uiFail;
    std::optional<QoItem> reviewItem;
};
