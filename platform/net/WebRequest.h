#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class WebRequests;

enum class WebMethod { Get, Post };

enum class WebResult {
    NotSent,
    InProgress,
    Success,
    // No usable answer: refused before sending, unreachable, timed out, dropped, certificate refused.
    NetworkError,
    // The server answered with a status of 400 or more; the body is kept.
    HttpError,
    // An answer arrived but cannot be used: cut short, malformed, or larger than the bound.
    ProtocolError,
    Aborted,
};

// One HTTP transfer. Build it, Send it on the frame loop's WebRequests, then poll IsDone() once per
// frame; completion becomes visible in the Step that finishes it. The caller owns the request:
// destroying it aborts a running transfer, and destroying the loop aborts every request on it.
class WebRequest final {
public:
    using Header = std::pair<std::string, std::string>;

    static constexpr size_t DEFAULT_MAX_RESPONSE_BYTES = size_t { 1 } << 20;
    static constexpr int DEFAULT_TIMEOUT_MS = 30'000;

    static std::unique_ptr<WebRequest> Get(std::string url);
    // The body is sent as raw bytes, exactly as given.
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings, before sending. A header name or value with a line break or NUL is refused (false).
    bool SetHeader(std::string_view name, std::string_view value);
    void SetTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }
    void SetTimeoutSeconds(double seconds) { m_timeoutMs = static_cast<int>(seconds * 1000.0); }
    void SetMaxResponseBytes(size_t bytes) { m_maxResponseBytes = bytes; }

    // Starts the transfer on a loop (the current one when none is given). False when it could not
    // start; the request is then already done with the reason in GetError(), and no byte was sent.
    bool Send(WebRequests& loop);
    bool Send();
    // For tools: sends on a private loop and steps it until the request is done.
    WebResult SendAndWait();
    // Stops a running transfer; it ends as Aborted. Nothing happens once it is done.
    void Abort();

    bool IsDone() const { return m_result != WebResult::NotSent && m_result != WebResult::InProgress; }
    bool IsSuccess() const { return m_result == WebResult::Success; }
    bool IsNetworkError() const { return m_result == WebResult::NetworkError; }
    bool IsHttpError() const { return m_result == WebResult::HttpError; }
    bool IsProtocolError() const { return m_result == WebResult::ProtocolError; }
    bool IsAborted() const { return m_result == WebResult::Aborted; }
    WebResult GetResult() const { return m_result; }

    // 0 when no answer arrived.
    long GetResponseCode() const { return m_responseCode; }
    // Empty on success.
    const std::string& GetError() const { return m_error; }
    const std::string& GetText() const { return m_body; }
    std::span<const uint8_t> GetBytes() const;
    // Headers of the final answer, in arrival order, names as sent; lookup ignores case.
    const std::vector<Header>& GetResponseHeaders() const { return m_responseHeaders; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    const std::string& GetUrl() const { return m_url; }
    WebMethod GetMethod() const { return m_method; }
    int GetTimeoutMs() const { return m_timeoutMs; }
    size_t GetMaxResponseBytes() const { return m_maxResponseBytes; }

private:
    friend class WebRequests;
    struct Transfer;

    WebRequest(WebMethod method, std::string url, std::string body);

    // The libcurl handle the loop adds to its multi handle, and the loop's report that it ended.
    void* TransferHandle() const;
    bool BuildTransfer();
    void FinishTransfer(int curlCode);
    void ReleaseTransfer();
    void FinishWith(WebResult result, std::string error);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    WebMethod m_method { WebMethod::Get };
    std::string m_url;
    std::string m_requestBody;
    std::vector<Header> m_requestHeaders;
    int m_timeoutMs { DEFAULT_TIMEOUT_MS };
    size_t m_maxResponseBytes { DEFAULT_MAX_RESPONSE_BYTES };

    WebResult m_result { WebResult::NotSent };
    long m_responseCode { 0 };
    std::string m_error;
    std::string m_body;
    std::string m_statusLine;
    std::vector<Header> m_responseHeaders;
    bool m_tooLarge { false };
    std::string m_setupError;

    WebRequests* m_loop { nullptr };
    std::unique_ptr<Transfer> m_transfer;
};
