/*
 * Drives a request through repeated attempts without blocking: Start stores the callbacks and
 * sends, Step either counts down a pause, polls the request or judges its answer, and Finish
 * clears the state and reports. The sign of m_wait tells a running pause from a request in flight,
 * and the factory is called again for each attempt.
 */
#include "ads/HttpRetryManager.h"

#include "platform/net/WebRequest.h"

HttpRetryManager::HttpRetryManager(int attempts, float intervalSeconds)
    : m_attempts(std::max(1, attempts))
    , m_interval(intervalSeconds)
{
}

HttpRetryManager::~HttpRetryManager() = default;

void HttpRetryManager::Start(Factory factory, Check check, Failure onFailure, Final onFinal)
{
    m_factory = std::move(factory);
    m_check = std::move(check);
    m_onFailure = std::move(onFailure);
    m_onFinal = std::move(onFinal);
    m_attempt = 0;
    m_busy = true;
    SendNow();
}

void HttpRetryManager::SendNow()
{
    ++m_attempt;
    m_wait = -1;
    m_request = m_factory();
    m_request->Send();
}

void HttpRetryManager::Step(float dt)
{
    if (!m_busy) {
        return;
    }
    if (m_wait >= 0) {
        m_wait -= dt;
        if (m_wait < 0) {
            SendNow();
        }
        return;
    }
    if (!m_request || !m_request->IsDone()) {
        return;
    }
    const bool answered = m_request->IsSuccess();
    const bool accepted = answered && (!m_check || m_check(*m_request));
    if (accepted) {
        Finish(true);
        return;
    }
    // With 3 attempts, failures 1 and 2 start the pause and failure 3 goes on to the report.
    if (m_attempt < m_attempts) {
        m_wait = m_interval;
        return;
    }
    if (m_onFailure) {
        if (answered) {
            m_onFailure(-1, "http is success but parse erorr and retry time is limited");
        } else {
            m_onFailure(m_request->GetResponseCode(),
                "retry time is limited " + std::to_string(m_request->GetResponseCode()) + " " + m_request->GetError());
        }
    }
    Finish(false);
}

void HttpRetryManager::Finish(bool success)
{
    m_busy = false;
    m_request.reset();
    // Moved out before the call, so a callback that calls Start again does not have its new
    // m_onFinal disturbed here.
    if (Final final = std::move(m_onFinal)) {
        final(success);
    }
}
