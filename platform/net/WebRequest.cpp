/*
 * Carries one HTTP request from setup to result on top of a libcurl easy handle. Send checks the
 * URL and headers, builds the transfer and gives it to a WebRequests loop; libcurl then delivers
 * the answer through OnHeader and OnBody, and FinishTransfer turns the outcome into a WebResult
 * with an error text. A request is used once: every refusal or failure in Send also moves it out
 * of NotSent. The loop refers to the request while it runs, so the request takes itself out of the
 * loop when it is aborted or destroyed.
 */
#include "platform/net/WebRequest.h"

#include "platform/net/UrlPolicy.h"
#include "platform/net/WebRequests.h"
#include "platform/runtime/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The line end is stripped only at the back, where header lines carry it: " text/html\r\n" becomes
// "text/html".
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool IsSafeHeaderText(std::string_view text)
{
    // The explicit length 3 keeps the zero byte in the searched set; as a plain C string the set
    // would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Separates answers that broke the rules of the protocol from failures to connect or transfer,
// which become NetworkError. A redirect to plain http also lands here, because libcurl reports it
// as an unsupported protocol.
bool IsProtocolFailure(CURLcode code)
{
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_RANGE_ERROR:
        return true;
    default:
        return false;
    }
}

bool HasHeader(const std::vector<WebRequest::Header>& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return EqualsIgnoringCase(h.first, name); });
}

} // namespace

// Owns what libcurl only points to during a transfer: the header list and the error buffer. The
// easy handle is therefore cleaned up before the list is freed.
struct WebRequest::Transfer {
    CURL* easy { nullptr };
    curl_slist* headers { nullptr };
    std::array<char, CURL_ERROR_SIZE> errorBuffer {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

WebRequest::WebRequest(WebMethod method, std::string url, std::string body)
    : m_method(method)
    , m_url(std::move(url))
    , m_requestBody(std::move(body))
{
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url)
{
    return std::unique_ptr<WebRequest>(new WebRequest(WebMethod::Get, std::move(url), {}));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body)
{
    return std::unique_ptr<WebRequest>(new WebRequest(WebMethod::Post, std::move(url), std::move(body)));
}

WebRequest::~WebRequest()
{
    // Runs before the members are destroyed, so the easy handle still exists when the loop lets go
    // of it. FinishTransfer clears m_loop, so a completed request skips this.
    if (m_loop)
        m_loop->Remove(*this);
}

bool WebRequest::SetHeader(std::string_view name, std::string_view value)
{
    // A colon would move the point where the name ends. The error is kept even if later calls
    // succeed, so one bad header makes Send fail.
    if (name.empty() || !IsSafeHeaderText(name) || !IsSafeHeaderText(value) || name.find(':') != std::string_view::npos) {
        // A line break would let the value write headers of its own; the request fails at Send instead.
        m_setupError = "invalid header \"" + std::string(IsSafeHeaderText(name) ? name : std::string_view("?")) + "\"";
        return false;
    }
    // Header names ignore case, so setting "content-type" replaces the value of "Content-Type"
    // instead of sending both.
    auto found = std::find_if(m_requestHeaders.begin(), m_requestHeaders.end(), [&](const auto& h) { return EqualsIgnoringCase(h.first, name); });
    if (found != m_requestHeaders.end())
        found->second = std::string(value);
    else
        m_requestHeaders.emplace_back(std::string(name), std::string(value));
    return true;
}

std::span<const uint8_t> WebRequest::GetBytes() const
{
    // A view into m_body, not a copy: it is valid only while the request lives and its body does
    // not change.
    return { reinterpret_cast<const uint8_t*>(m_body.data()), m_body.size() };
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const
{
    // With repeated headers the first one received is returned.
    for (const auto& [key, value] : m_responseHeaders) {
        if (EqualsIgnoringCase(key, name))
            return value;
    }
    return std::nullopt;
}

bool WebRequest::Send()
{
    if (WebRequests* loop = WebRequests::Current())
        return Send(*loop);
    // A request already running or finished keeps its result; only an unsent one is marked as
    // failed.
    if (m_result == WebResult::NotSent)
        FinishWith(WebResult::NetworkError, "no web request loop is running");
    return false;
}

bool WebRequest::Send(WebRequests& loop)
{
    if (m_result != WebResult::NotSent) {
        Log::Warning("net: a web request is sent only once: " + m_url);
        return false;
    }
    // The policy is checked before anything is built, so a refused URL opens no connection.
    if (const auto refusal = UrlPolicy::Check(m_url)) {
        Log::Warning("net: " + *refusal);
        FinishWith(WebResult::NetworkError, *refusal);
        return false;
    }
    if (!m_setupError.empty()) {
        FinishWith(WebResult::NetworkError, m_setupError);
        return false;
    }
    if (!loop.IsValid()) {
        FinishWith(WebResult::NetworkError, "the web request loop could not start");
        return false;
    }
    if (!BuildTransfer()) {
        // BuildTransfer may stop halfway; releasing here frees whatever it had made.
        ReleaseTransfer();
        FinishWith(WebResult::NetworkError, "could not set up the transfer for " + m_url);
        return false;
    }
    m_result = WebResult::InProgress;
    if (!loop.Add(*this)) {
        ReleaseTransfer();
        FinishWith(WebResult::NetworkError, "could not start the transfer for " + m_url);
        return false;
    }
    // Set only after Add succeeded, so a request that never joined the loop does not try to leave
    // it.
    m_loop = &loop;
    return true;
}

WebResult WebRequest::SendAndWait()
{
    // A private loop lets this work without a current one, and it blocks the caller until the
    // request is done. If Send refuses, m_result already holds the outcome.
    WebRequests loop;
    if (Send(loop))
        loop.RunUntilDone(*this);
    return m_result;
}

void WebRequest::Abort()
{
    if (m_result != WebResult::InProgress)
        return;
    // The loop must let go of the handle before ReleaseTransfer frees it.
    if (m_loop)
        m_loop->Remove(*this);
    ReleaseTransfer();
    FinishWith(WebResult::Aborted, "aborted");
}

void* WebRequest::TransferHandle() const
{
    return m_transfer ? m_transfer->easy : nullptr;
}

// Returns false if any step fails and leaves the partial transfer for the caller to release. A
// time-out of zero or less reaches libcurl as 0, which means no limit.
bool WebRequest::BuildTransfer()
{
    m_transfer = std::make_unique<Transfer>();
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    m_transfer->easy = easy;

    for (const auto& [name, value] : m_requestHeaders) {
        // "Name;" is how libcurl is told to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure curl_slist_append returns null and leaves the old list alone; keeping the old
        // pointer lets Transfer free it.
        curl_slist* grown = curl_slist_append(m_transfer->headers, line.c_str());
        if (!grown)
            return false;
        m_transfer->headers = grown;
    }
    if (m_method == WebMethod::Post) {
        // Without this libcurl would label the body as form data. A type set by the caller wins.
        if (!HasHeader(m_requestHeaders, "Content-Type"))
            m_transfer->headers = curl_slist_append(m_transfer->headers, "Content-Type: application/octet-stream");
        // The body goes out in the first round trip instead of waiting for a "100 Continue".
        if (!HasHeader(m_requestHeaders, "Expect"))
            m_transfer->headers = curl_slist_append(m_transfer->headers, "Expect:");
        if (!m_transfer->headers)
            return false;
    }

    const bool loopback = UrlPolicy::IsLoopbackUrl(m_url);
    bool ok = true;
    // Each option is still attempted after a failure, but `ok` never returns to true.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, m_url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, this));
    // Time-outs must never raise signals: the game's threads do not expect them.
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_transfer->errorBuffer.data()));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    // Redirects may only lead to https, so a redirect cannot turn into plain http to another host.
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0, m_timeoutMs))));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxResponseBytes)));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
    set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader));
    set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this));
    // Only loopback requests get a proxy setting of their own; others keep libcurl's default.
    if (loopback)
        set(curl_easy_setopt(easy, CURLOPT_PROXY, ""));
    if (m_transfer->headers)
        set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_transfer->headers));
    // libcurl does not copy the body, so m_requestBody must stay unchanged while the transfer
    // runs. The explicit size allows zero bytes inside it.
    if (m_method == WebMethod::Post) {
        set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_requestBody.size())));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_requestBody.data()));
    } else {
        set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    }
    return ok;
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto& request = *static_cast<WebRequest*>(self);
    const size_t bytes = size * count;
    // Also holds responses of undeclared length to the limit. With a limit of 1000 and 900 bytes
    // stored, a piece of 200 is refused whole, while one of 100 still fits. The flag tells
    // FinishTransfer why libcurl reports a write error.
    if (request.m_body.size() + bytes > request.m_maxResponseBytes) {
        request.m_tooLarge = true;
        return 0; // a count other than the one given stops the transfer
    }
    request.m_body.append(data, bytes);
    return bytes;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto& request = *static_cast<WebRequest*>(self);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim status): only the last one counts.
        request.m_statusLine = std::string(Trim(line));
        request.m_responseHeaders.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        request.m_responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

void WebRequest::FinishTransfer(int curlCode)
{
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    // The status and the error text live in the transfer, so both are copied out before it is
    // released.
    if (m_transfer && m_transfer->easy)
        curl_easy_getinfo(m_transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    m_responseCode = status;
    std::string detail = m_transfer && m_transfer->errorBuffer[0] != '\0' ? std::string(m_transfer->errorBuffer.data()) : std::string(curl_easy_strerror(code));
    ReleaseTransfer();
    m_loop = nullptr;

    // Tested first because stopping in OnBody yields a write error, which would otherwise end as
    // NetworkError. The partial body is dropped, and shrink_to_fit asks for its memory back, which
    // clear alone does not.
    if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        m_body.clear();
        m_body.shrink_to_fit();
        FinishWith(WebResult::ProtocolError, "response too large (more than " + std::to_string(m_maxResponseBytes) + " bytes)");
    } else if (code == CURLE_OK) {
        // A transfer that libcurl completed can still be an HTTP error: 404 gives HttpError with
        // the server's status line as the text, while any status below 400 is Success. The body is
        // kept in both cases.
        if (status >= 400)
            FinishWith(WebResult::HttpError, m_statusLine.empty() ? "HTTP error " + std::to_string(status) : m_statusLine);
        else
            FinishWith(WebResult::Success, {});
    } else if (IsProtocolFailure(code)) {
        FinishWith(WebResult::ProtocolError, detail);
    } else {
        FinishWith(WebResult::NetworkError, detail);
    }
}

void WebRequest::ReleaseTransfer()
{
    // Frees the handle and headers through Transfer's destructor; calling it again does nothing.
    m_transfer.reset();
}

void WebRequest::FinishWith(WebResult result, std::string error)
{
    m_result = result;
    m_error = std::move(error);
}
