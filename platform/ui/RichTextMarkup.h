#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Vector.h"

// The inline tags labels understand:
//   <size=N%>  a percentage of the label's font size    <size=N>  an absolute size
//   <color=#RRGGBB> or #RRGGBBAA, #RGB, #RGBA or a few names (white, black, red, ...)
//   <b> (the bold face)   <i> (accepted, drawn upright)
// each closed by its </tag>. Anything that is not a well-formed tag is shown as text, so a stray
// '<' in a message never swallows the rest of it.
struct RichTextSpan {
    std::size_t begin { 0 };   // byte range in the plain text
    std::size_t end { 0 };
    float sizeFactor { 1 };    // times the label's font size...
    float absoluteSize { 0 };  // ...unless this is positive
    std::optional<Color> color;
    bool bold { false };
};

class RichTextMarkup {
public:
    // Splits `text` into the plain text (tags removed) and its styled spans, in order.
    static void Parse(std::string_view text, std::string& plain, std::vector<RichTextSpan>& spans);
    // "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name.
    static std::optional<Color> ParseColor(std::string_view value);
};
