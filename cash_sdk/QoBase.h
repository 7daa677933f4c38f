#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Vector.h"

class Component;
class GameObject;
class WebRequest;

// The SDK's small utilities: logging behind its debug switch, hashing, formatting, times, files and
// the comparison and address checks the rules and panels use, and the two HTTP routines.
class QoBase {
public:
    using SuccessDelegate = std::function<void(const std::string& result)>;
    using FailDelegate = std::function<void(int64_t code, const std::string& errorMsg)>;

    static inline bool debug { false };

    static void SetDebug(bool on) { debug = on; }
    // "qo:" + line, only while debug is on.
    static void Log(std::string_view line);
    // "qo:" + line and the error, only while debug is on.
    static void LogException(std::string_view line, std::string_view error);
    // The few lines that go to the log whatever the switch says.
    static void LogAlways(std::string_view line);

    // 32 lowercase hex digits of the MD5 of the text's UTF-8 bytes.
    static std::string MD5(std::string_view text);

    // Whole dollars, ".", two digits of cents: 1234 -> "12.34", -150 -> "-1.50", -5 -> "-0.05".
    static std::string CentToString(int32_t cent);

    // The device's UTC offset in whole hours with its sign: "+8", "-5", "+0".
    static std::string GetTimeZone();
    // Seconds from the Unix epoch taken as local time up to t, as the service expects them.
    static int32_t ToTimestamp(DateTime t);
    static DateTime FromTimestamp(int32_t seconds);

    // Sets the object's rectangle: its local position and its size.
    static void SetRect(GameObject& object, Vector3 pos, Vector2 size);

    static bool JudgeOp(int32_t ori, std::string_view op, int32_t value);
    // True when the whole text is an address of the form the redeem panel accepts.
    static bool CheckEmail(std::string_view text);

    // Files in the persistent data folder; `filename` must be a plain file name. Errors are logged.
    static bool SaveFile(const std::string& filename, const std::string& data);
    static std::optional<std::string> LoadFile(const std::string& filename);

    // A decimal integer that fits 32 bits (optional sign, surrounding spaces allowed), or none.
    static std::optional<int32_t> ParseInt(std::string_view text);

    // HTTP as routines on `mono`: success gets the body of a 2xx answer, fail the response code (0
    // without an answer) and the error text. A POST carries "sign" = MD5(body + secret); without a
    // secret it is not sent at all and fails at once. The secret itself is never sent nor logged.
    static RoutineHandle HttpGET(Component& mono, std::string url, SuccessDelegate success, FailDelegate fail);
    static RoutineHandle HttpPostJson(
        Component& mono, std::string url, std::string jsonBody, std::string secret, SuccessDelegate success, FailDelegate fail);
    // The same as routines to await from another routine.
    static Routine GetRoutine(std::string url, SuccessDelegate success, FailDelegate fail);
    static Routine PostJsonRoutine(std::string url, std::string jsonBody, std::string secret, SuccessDelegate success, FailDelegate fail);

    // What one signed POST came to, for a caller that must tell "refused" from "outcome unknown".
    struct HttpAnswer {
        enum class Kind {
            // Never sent (no signing secret); the service cannot have seen it.
            NotSent,
            // A 2xx answer; `body` is its text.
            Success,
            // A definite "no": a 4xx status, or a status that is not a success (1xx, 3xx).
            Refused,
            // No answer, a cut or unreadable one, or a 5xx: the service may have served it.
            Unknown,
        };
        Kind kind { Kind::NotSent };
        long code { 0 };
        std::string body;
        std::string error;
    };
    static Routine PostJsonAnswerRoutine(std::string url, std::string jsonBody, std::string secret,
        std::vector<std::pair<std::string, std::string>> headers, std::shared_ptr<HttpAnswer> answer);
    static void FillAnswer(const WebRequest& request, HttpAnswer& answer);

    // A POST without a secret is never sent: it fails with this text.
    static constexpr const char* NO_SECRET_MESSAGE = "no signing secret is configured";

    static constexpr double POST_TIMEOUT_SECONDS = 15;
    static constexpr double GET_TIMEOUT_SECONDS = 5;
    // Tests shorten these so a stalled server fails fast.
    static inline double postTimeoutSeconds { POST_TIMEOUT_SECONDS };
    static inline double getTimeoutSeconds { GET_TIMEOUT_SECONDS };
};
