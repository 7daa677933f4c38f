#pragma once
#include <functional>
#include <memory>
#include <string>

class WebRequest;

// Sends one request up to a number of attempts, an interval apart, on the frame loop's request
// loop; stepped once per frame, it never waits. A success that the caller's check rejects counts as a
// failure. After the last attempt the failure is reported (a rejected success with code -1 and
// "http is success but parse erorr and retry time is limited"; a failed request with its code and
// "retry time is limited " before its code and message), then the final outcome.
class HttpRetryManager final {
public:
    using Factory = std::function<std::unique_ptr<WebRequest>()>;
    using Check = std::function<bool(const WebRequest&)>;
    using Failure = std::function<void(long code, const std::string& message)>;
    using Final = std::function<void(bool success)>;

    HttpRetryManager(int attempts, float intervalSeconds);
    ~HttpRetryManager();

    void Start(Factory factory, Check check, Failure onFailure, Final onFinal);
    // dt: unscaled seconds since the last step.
    void Step(float dt);
    bool IsBusy() const { return m_busy; }
    int AttemptsMade() const { return m_attempt; }

private:
    void SendNow();
    void Finish(bool success);

    int m_attempts { 3 };
    float m_interval { 5 };
    Factory m_factory;
    Check m_check;
    Failure m_onFailure;
    Final m_onFinal;
    std::unique_ptr<WebRequest> m_request;
    int m_attempt { 0 };
    float m_wait { -1 };
    bool m_busy { false };
};
