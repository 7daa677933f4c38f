/*
 * Sends HTTP requests as routines on a host component and sorts out how each one ended. The
 * callback forms check the host, then start a routine that sends, waits for the transfer and
 * reports through one of two delegates. The answer form fills a shared record instead, so a caller
 * can co_await it and decide for itself whether to try again. POST bodies are signed with the MD5
 * of the body followed by the secret, and an empty secret stops them before sending. Both forms
 * count only a 2xx status as success.
 */
#include "cash_sdk/QoBase.h"

#include "platform/crypto/Md5.h"
#include "platform/net/WebRequest.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

std::string QoBase::MD5(std::string_view text) { return Md5Hex(text); }

namespace {

// A transfer that ended without a usable answer: an HTTP error status, no answer, or a broken one.
void ReportFailure(const WebRequest& request, const QoBase::FailDelegate& fail, bool always)
{
    std::string error = request.GetError();
    // Keeps the log line and the delegate from getting a blank reason.
    if (error.empty()) {
        error = "request failed";
    }
    if (always) {
        QoBase::LogAlways("qo: http request failed");
        QoBase::LogAlways("qo:" + error);
    } else {
        QoBase::Log("qo: http request failed");
        QoBase::Log("qo:" + error);
    }
    // The delegate may be empty; the failure is then only logged.
    if (fail) {
        fail(request.GetResponseCode(), error);
    }
}

// Only a 2xx status is an answer; anything else the transfer let through (a 1xx or 3xx) is not.
bool IsAnswer(const WebRequest& request)
{
    // A 204 passes; a 304 does not, even when the transfer itself reports success.
    return request.IsSuccess() && request.GetResponseCode() >= 200 && request.GetResponseCode() < 300;
}

void ReportNotAnswer(const WebRequest& request, const QoBase::FailDelegate& fail)
{
    const std::string error = "the answer's status " + std::to_string(request.GetResponseCode()) + " is not a success";
    QoBase::Log("qo: http request failed");
    QoBase::Log("qo:" + error);
    if (fail) {
        fail(request.GetResponseCode(), error);
    }
}

} // namespace

// Code and body are copied before the sorting, so a refused or unknown answer still carries what
// came back. A 404 HTTP error ends as Refused, a 503 or a lost connection as Unknown, and a 302
// that the transfer let through as Refused.
void QoBase::FillAnswer(const WebRequest& request, HttpAnswer& answer)
{
    answer.code = request.GetResponseCode();
    answer.body = request.GetText();
    if (IsAnswer(request)) {
        answer.kind = HttpAnswer::Kind::Success;
        return;
    }
    answer.error = request.GetError().empty() ? "the answer's status " + std::to_string(answer.code) + " is not a success" : request.GetError();
    if (request.IsHttpError() && answer.code < 500) {
        answer.kind = HttpAnswer::Kind::Refused;
    } else if (request.IsSuccess()) {
        // The 2xx case has returned above, so this is a finished transfer with another status.
        answer.kind = HttpAnswer::Kind::Refused;
    } else {
        // No answer, a cut or unreadable one, or a server error: the request may or may not have
        // been served.
        answer.kind = HttpAnswer::Kind::Unknown;
    }
}

// The outcome is in `answer` once the co_await returns; no delegate is involved. The arguments are
// taken by value because the routine lives on across its wait, and the shared pointer keeps the
// record alive for both sides.
Routine QoBase::PostJsonAnswerRoutine(std::string url, std::string jsonBody, std::string secret,
    std::vector<std::pair<std::string, std::string>> headers, std::shared_ptr<HttpAnswer> answer)
{
    // NotSent is kept apart from Unknown, so a caller that retries on Unknown does not retry a
    // request that can't be signed.
    if (secret.empty()) {
        answer->kind = HttpAnswer::Kind::NotSent;
        answer->error = NO_SECRET_MESSAGE;
        Log::Error(std::string("qo:") + NO_SECRET_MESSAGE + "; the request to " + url + " is not sent");
        co_return;
    }
    std::unique_ptr<WebRequest> request = WebRequest::Post(url, jsonBody);
    // The signature covers exactly the text given to Post, so the body must not change between the
    // two. Body {} with secret k is signed as the MD5 of {}k.
    const std::string sign = MD5(jsonBody + secret);
    LogAlways("sign is " + sign);
    request->SetHeader("sign", sign);
    request->SetHeader("Content-Type", "application/json;charset=utf-8");
    for (const auto& [name, value] : headers) {
        request->SetHeader(name, value);
    }
    request->SetTimeoutSeconds(postTimeoutSeconds);
    request->Send();
    // The routine's frame owns the request across the wait, so the captured pointer stays valid
    // until the lambda is last called.
    WebRequest* raw = request.get();
    co_await WaitUntil { [raw] { return raw->IsDone(); } };
    FillAnswer(*request, *answer);
    if (answer->kind != HttpAnswer::Kind::Success) {
        Log("qo: http request failed");
        Log("qo:" + answer->error);
    }
}

// Unsigned, unlike the POST routines. A run that gets past the wait ends in one of three ways: a
// failed transfer, a finished one outside 2xx, or success.
Routine QoBase::GetRoutine(std::string url, SuccessDelegate success, FailDelegate fail)
{
    std::unique_ptr<WebRequest> request = WebRequest::Get(url);
    request->SetTimeoutSeconds(getTimeoutSeconds);
    request->Send();
    WebRequest* raw = request.get();
    co_await WaitUntil { [raw] { return raw->IsDone(); } };
    // The transfer's failure is looked at first so that its own error text is reported; the status
    // check below then sees only finished transfers.
    if (!request->IsSuccess()) {
        ReportFailure(*request, fail, true);
        co_return;
    }
    if (!IsAnswer(*request)) {
        ReportNotAnswer(*request, fail);
        co_return;
    }
    if (success) {
        success(request->GetText());
    }
}

// Signs like PostJsonAnswerRoutine but reports through the delegates. `fail` gets code 0 when
// nothing was sent.
Routine QoBase::PostJsonRoutine(std::string url, std::string jsonBody, std::string secret, SuccessDelegate success, FailDelegate fail)
{
    // The service refuses an unsigned request; sending it would only hand it the body for nothing.
    if (secret.empty()) {
        Log::Error(std::string("qo:") + NO_SECRET_MESSAGE + "; the request to " + url + " is not sent");
        if (fail) {
            fail(0, NO_SECRET_MESSAGE);
        }
        co_return;
    }
    std::unique_ptr<WebRequest> request = WebRequest::Post(url, jsonBody);
    const std::string sign = MD5(jsonBody + secret);
    LogAlways("sign is " + sign);
    request->SetHeader("sign", sign);
    request->SetHeader("Content-Type", "application/json;charset=utf-8");
    request->SetTimeoutSeconds(postTimeoutSeconds);
    request->Send();
    WebRequest* raw = request.get();
    co_await WaitUntil { [raw] { return raw->IsDone(); } };
    if (!request->IsSuccess()) {
        ReportFailure(*request, fail, false);
        co_return;
    }
    if (!IsAnswer(*request)) {
        ReportNotAnswer(*request, fail);
        co_return;
    }
    if (success) {
        success(request->GetText());
    }
}

namespace {

// A routine cannot start on an inactive or destroyed host; the caller still hears about it.
bool CanRunOn(Component& mono, const QoBase::FailDelegate& fail)
{
    // The destroyed test comes first, so a destroyed component is not asked for its game object.
    if (!mono.IsDestroyed() && mono.GetGameObject().IsActiveInHierarchy()) {
        return true;
    }
    QoBase::LogAlways("qo: http request failed");
    if (fail) {
        fail(0, "the request's host object is inactive");
    }
    return false;
}

} // namespace

// When the host can't run, `fail` is called before this returns and the handle is empty, so a
// caller must be ready for its delegate to run inside the call.
RoutineHandle QoBase::HttpGET(Component& mono, std::string url, SuccessDelegate success, FailDelegate fail)
{
    if (!CanRunOn(mono, fail)) {
        return {};
    }
    return mono.StartRoutine(GetRoutine(std::move(url), std::move(success), std::move(fail)));
}

RoutineHandle QoBase::HttpPostJson(
    Component& mono, std::string url, std::string jsonBody, std::string secret, SuccessDelegate success, FailDelegate fail)
{
    // The host is checked here, while a missing secret is found only once the routine runs.
    if (!CanRunOn(mono, fail)) {
        return {};
    }
    return mono.StartRoutine(PostJsonRoutine(std::move(url), std::move(jsonBody), std::move(secret), std::move(success), std::move(fail)));
}
