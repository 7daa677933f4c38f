#include "cash_sdk/QoBase.h"

#include "platform/crypto/Md5.h"
#include "platform/net/WebRequest.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

std::string QoBase::MD5(std::string_view text) { return Md5Hex(text); }

namespace {

// A transfer that ended without a usable answer: an HTTP error status, no answer, or a broken one.
void ReportFailure(const WebRequest& request, const QoBase::FailDelegate& fail, bool always)
{
    std::string error = request.GetError();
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
    if (fail) {
        fail(request.GetResponseCode(), error);
    }
}

} // namespace

Routine QoBase::GetRoutine(std::string url, SuccessDelegate success, FailDelegate fail)
{
    std::unique_ptr<WebRequest> request = WebRequest::Get(url);
    request->SetTimeoutSeconds(getTimeoutSeconds);
    request->Send();
    WebRequest* raw = request.get();
    co_await WaitUntil { [raw] { return raw->IsDone(); } };
    if (!request->IsSuccess()) {
        ReportFailure(*request, fail, true);
        co_return;
    }
    if (success) {
        success(request->GetText());
    }
}

Routine QoBase::PostJsonRoutine(std::string url, std::string jsonBody, std::string secret, SuccessDelegate success, FailDelegate fail)
{
    std::unique_ptr<WebRequest> request = WebRequest::Post(url, jsonBody);
    if (!secret.empty()) {
        const std::string sign = MD5(jsonBody + secret);
        LogAlways("sign is " + sign);
        request->SetHeader("sign", sign);
    }
    request->SetHeader("Content-Type", "application/json;charset=utf-8");
    request->SetTimeoutSeconds(postTimeoutSeconds);
    request->Send();
    WebRequest* raw = request.get();
    co_await WaitUntil { [raw] { return raw->IsDone(); } };
    if (!request->IsSuccess()) {
        ReportFailure(*request, fail, false);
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
    if (!CanRunOn(mono, fail)) {
        return {};
    }
    return mono.StartRoutine(PostJsonRoutine(std::move(url), std::move(jsonBody), std::move(secret), std::move(success), std::move(fail)));
}
