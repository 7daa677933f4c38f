#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. Malformed or truncated sequences,
// overlong forms and surrogates decode as U+FFFD and consume one byte, so a broken text never
// stops a label from drawing.
char32_t Next(std::string_view text, std::size_t& pos);
// Number of code points.
std::size_t Length(std::string_view text);
void Append(std::string& out, char32_t codePoint);

} // namespace Utf8
