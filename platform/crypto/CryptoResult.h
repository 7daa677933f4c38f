#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) { return { reinterpret_cast<const uint8_t*>(text.data()), text.size() }; }
inline std::string ToText(ByteView bytes) { return { reinterpret_cast<const char*>(bytes.data()), bytes.size() }; }

namespace Crypto {

// The answer of an operation at the crypto edge: a value, or the reason it failed. Callers must look.
template<typename T>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    const T& Value() const& { return *m_value; }
    T& Value() & { return *m_value; }
    T&& Value() && { return std::move(*m_value); }
    // Empty when the operation succeeded.
    const std::string& Error() const { return m_error; }

private:
    Result(std::optional<T> value, std::string error) : m_value(std::move(value)), m_error(std::move(error)) { }

    std::optional<T> m_value;
    std::string m_error;
};

} // namespace Crypto
