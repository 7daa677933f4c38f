#pragma once
#include <vector>

class WebRequest;

// The loop that drives web requests: one libcurl multi handle, stepped once per frame by the frame
// loop. Nothing blocks in Step; a request's completion is visible after the Step that finishes it.
class WebRequests final {
public:
    WebRequests();
    // Aborts every request still running on this loop.
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The loop that WebRequest::Send() without a loop uses (the application's); none until one is made current.
    static WebRequests* Current() { return s_current; }
    void MakeCurrent() { s_current = this; }

    // Moves every running transfer on as far as it can go without waiting, and finishes those that ended.
    void Step();
    // Sleeps until a transfer has something to do or the time is up; for tools that step in a loop.
    void Wait(int timeoutMs);
    // Steps and waits until the request is done; the request must be running on this loop.
    void RunUntilDone(const WebRequest& request);

    void AbortAll();
    int RunningCount() const { return static_cast<int>(m_running.size()); }
    bool IsValid() const { return m_multi != nullptr; }

private:
    friend class WebRequest;

    bool Add(WebRequest& request);
    void Remove(WebRequest& request);

    void* m_multi { nullptr };
    std::vector<WebRequest*> m_running;

    static inline WebRequests* s_current { nullptr };
};
