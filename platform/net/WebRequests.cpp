/*
 * Keeps each running request in two places: its easy handle in the curl multi handle, and a
 * non-owning pointer in m_running. Add enters both, and a request leaves both through Step when
 * its transfer ends, or through Remove. Step lets curl move data, then drains the finished
 * messages and hands each result code to FinishTransfer.
 */
#include "platform/net/WebRequests.h"

#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace {

void InitialiseCurlOnce()
{
    // Global setup must come before the first multi handle, and call_once holds it to one run even
    // when loops are built on several threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* handle)
{
    return static_cast<CURLM*>(handle);
}

} // namespace

WebRequests::WebRequests()
{
    InitialiseCurlOnce();
    m_multi = curl_multi_init();
}

WebRequests::~WebRequests()
{
    // Easy handles have to leave the multi handle before it is cleaned up, so the aborts come
    // first.
    AbortAll();
    if (m_multi)
        curl_multi_cleanup(Multi(m_multi));
    if (s_current == this)
        s_current = nullptr;
}

bool WebRequests::Add(WebRequest& request)
{
    if (!m_multi || curl_multi_add_handle(Multi(m_multi), static_cast<CURL*>(request.TransferHandle())) != CURLM_OK)
        return false;
    m_running.push_back(&request);
    return true;
}

void WebRequests::Remove(WebRequest& request)
{
    const auto found = std::find(m_running.begin(), m_running.end(), &request);
    if (found == m_running.end())
        return;
    m_running.erase(found);
    if (void* handle = request.TransferHandle())
        curl_multi_remove_handle(Multi(m_multi), static_cast<CURL*>(handle));
    request.m_loop = nullptr;
}

void WebRequests::Step()
{
    if (!m_multi || m_running.empty())
        return;
    int stillRunning = 0;
    curl_multi_perform(Multi(m_multi), &stillRunning);

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message lives only until its handle is removed, so take what it says first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        WebRequest* request = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
        // Detached from curl and from the list before FinishTransfer runs, so the request may then
        // free its easy handle.
        curl_multi_remove_handle(Multi(m_multi), easy);
        const auto found = std::find(m_running.begin(), m_running.end(), request);
        if (found == m_running.end())
            continue;
        m_running.erase(found);
        request->FinishTransfer(code);
    }
}

void WebRequests::Wait(int timeoutMs)
{
    if (m_multi && !m_running.empty())
        curl_multi_poll(Multi(m_multi), nullptr, 0, std::max(0, timeoutMs), nullptr);
}

void WebRequests::RunUntilDone(const WebRequest& request)
{
    while (!request.IsDone()) {
        if (std::find(m_running.begin(), m_running.end(), &request) == m_running.end())
            return; // not on this loop: it would never finish here
        Step();
        // Asked again because Step may just have finished it, and waiting then could waste up to
        // 50 ms.
        if (!request.IsDone())
            Wait(50);
    }
}

void WebRequests::AbortAll()
{
    // Abort() removes each request from the list, so take them one at a time from the back.
    while (!m_running.empty())
        m_running.back()->Abort();
}
