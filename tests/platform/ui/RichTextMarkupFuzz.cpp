// Fuzz entry for the rich-text markup of labels (texts come from localisation files and service
// answers): any bytes are split into plain text and spans, and the spans must describe that text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Utf8.h"
#include "platform/ui/RichTextMarkup.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string plain;
    std::vector<RichTextSpan> spans;
    RichTextMarkup::Parse(text, plain, spans);

    // Tags only ever remove bytes, and the spans cover the plain text in order without overlap.
    Check(plain.size() <= text.size());
    std::size_t last = 0;
    for (const RichTextSpan& span : spans) {
        Check(span.begin >= last && span.begin < span.end && span.end <= plain.size());
        Check(std::isfinite(span.sizeFactor) && std::isfinite(span.absoluteSize));
        last = span.end;
    }

    // What the label then does with the plain text: walk it as code points.
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < plain.size()) {
        const std::size_t before = pos;
        (void)Utf8::Next(plain, pos);
        Check(pos > before && pos <= plain.size());
        ++count;
    }
    Check(count == Utf8::Length(plain));

    (void)RichTextMarkup::ParseColor(text);
    return 0;
}
