#pragma once
#include <optional>
#include <string>
#include <string_view>

// Reading stored bytes as text, the way a text reader does: a leading byte-order mark selects the
// encoding (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE) and is dropped; without one the bytes are UTF-8.
namespace TextDecoding {

enum class Invalid {
    Reject, // a malformed sequence makes the whole text unreadable
    Replace // a malformed sequence of a UTF-16/32 text becomes U+FFFD; UTF-8 bytes pass unchanged
};

bool IsValidUtf8(std::string_view bytes);
// The text as UTF-8, or nullopt (only with Invalid::Reject) when it is not valid in its encoding.
std::optional<std::string> Decode(std::string_view bytes, Invalid invalid);

} // namespace TextDecoding
