/*
 * Turns marked-up text into positioned glyph runs and draws them in pixel units. Setters that
 * affect glyph positions only mark the layout stale; new text or a changed tag mode also rebuilds
 * m_plain and m_spans, which the runs index by byte offset. EnsureLayout then works on demand: it
 * calls LayoutAt once, or repeatedly while auto-sizing, and leaves the result in m_runs and
 * m_lines. OnDraw and the getters for caret, extent, line count and applied size pass through it
 * first. It reads the rect of the last resolve, so a changed RectTransform must be resolved before
 * its new size is noticed.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFont.h"

namespace {
constexpr float FIT_SLACK = 0.5f; // pixels of rounding a fitted text may exceed its rect by
}

void RichText::SetText(std::string_view text)
{
    // Setting the same text again keeps the spans and the cached layout.
    if (text == m_text) {
        return;
    }
    m_text.assign(text);
    Reparse();
}

void RichText::SetFontSize(float size)
{
    if (size != m_fontSize) {
        m_fontSize = std::max(1.f, size);
        MarkDirty();
    }
}

void RichText::SetFont(std::shared_ptr<Font> font)
{
    m_font = std::move(font);
    MarkDirty();
}

void RichText::SetBoldFont(std::shared_ptr<Font> font)
{
    m_boldFont = std::move(font);
    MarkDirty();
}

// Needs no relayout: runs are stored relative to their line's start, and alignment enters only
// when OnDraw, GetCaretX and GetFirstLineSpan place the lines.
void RichText::SetAlignment(Alignment alignment) { m_alignment = alignment; }

void RichText::SetWrap(bool wrap)
{
    if (wrap != m_wrap) {
        m_wrap = wrap;
        MarkDirty();
    }
}

void RichText::SetRichText(bool rich)
{
    if (rich != m_richText) {
        m_richText = rich;
        // The plain text itself changes here, as tags appear or vanish, so marking the layout
        // dirty would not be enough.
        Reparse();
    }
}

void RichText::SetAutoSize(bool autoSize, float minSize)
{
    m_autoSize = autoSize;
    m_minSize = std::max(1.f, minSize);
    MarkDirty();
}

void RichText::SetLineSpacing(float spacing)
{
    m_lineSpacing = spacing;
    MarkDirty();
}

void RichText::Reparse()
{
    if (m_richText) {
        RichTextMarkup::Parse(m_text, m_plain, m_spans);
    } else {
        m_plain = m_text;
        m_spans.clear();
        // One span over the whole string lets LayoutAt walk literal text just like parsed markup.
        // Empty text gets no span and therefore no run.
        if (!m_plain.empty()) {
            RichTextSpan span;
            span.end = m_plain.size();
            m_spans.push_back(span);
        }
    }
    MarkDirty();
}

// Picks the font by the span's bold flag and fills in the default faces on first use. A label with
// its own regular font but no bold one takes the default UI bold, and without any bold face it
// falls back to the regular font. A span of -1 asks for the regular font. The result can be null,
// so callers measure such text as zero wide and skip drawing it.
Font* RichText::FontFor(int span)
{
    const bool bold = span >= 0 && size_t(span) < m_spans.size() && m_spans[size_t(span)].bold;
    if (bold) {
        if (!m_boldFont) {
            m_boldFont = UiFont::Bold();
        }
        if (m_boldFont) {
            return m_boldFont.get();
        }
    }
    if (!m_font) {
        m_font = UiFont::Default();
    }
    return m_font.get();
}

float RichText::PixelSizeFor(int span, float baseSize) const
{
    if (span < 0 || size_t(span) >= m_spans.size()) {
        return baseSize;
    }
    const RichTextSpan& s = m_spans[size_t(span)];
    return s.absoluteSize > 0 ? s.absoluteSize : baseSize * s.sizeFactor;
}

void RichText::AppendRun(int span, std::size_t begin, std::size_t end, float pixelSize, float x, float width)
{
    Line& line = m_lines.back();
    if (line.runCount > 0) {
        Run& last = m_runs.back();
        // Text that continues the last run in the same span extends it, so a line of one style
        // becomes a single draw call. The width is taken from the run's start: a run at x 10
        // extended by a piece at x 40 of width 15 becomes 45 wide.
        if (last.span == span && last.end == begin) {
            last.end = end;
            last.width = x + width - last.x;
            return;
        }
    }
    m_runs.push_back({ begin, end, span, pixelSize, x, width });
    ++line.runCount;
}

// Closes the last line once its runs are complete: finds its visible width, then its ascent and
// line height from the tallest font used on it. Must run before another line is pushed, because it
// works on m_lines.back().
void RichText::FinishLine(float baseSize, float scale)
{
    Line& line = m_lines.back();
    line.width = 0;
    float ascent = 0;
    float lineHeight = 0;
    for (int i = line.firstRun + line.runCount - 1; i >= line.firstRun; --i) {
        const Run& run = m_runs[size_t(i)];
        const bool blank = std::all_of(m_plain.begin() + long(run.begin), m_plain.begin() + long(run.end), [](char c) { return c == ' '; });
        if (!blank) {
            // Trailing spaces do not count towards the line's width (alignment).
            std::size_t end = run.end;
            while (end > run.begin && m_plain[end - 1] == ' ') {
                --end;
            }
            float width = run.width;
            // Merged runs can end in spaces, so the visible part is measured again. The run itself
            // keeps its full width, which the caret relies on.
            if (end != run.end) {
                Font* font = FontFor(run.span);
                width = font ? font->MeasureRun(std::string_view(m_plain).substr(run.begin, end - run.begin), run.pixelSize) : 0.f;
            }
            line.width = run.x + width;
            break;
        }
    }
    for (int i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
        const Run& run = m_runs[size_t(i)];
        if (Font* font = FontFor(run.span)) {
            const FontMetrics m = font->GetMetrics(run.pixelSize);
            // Taking the largest ascent lets runs of different sizes share one baseline.
            ascent = std::max(ascent, m.ascent);
            lineHeight = std::max(lineHeight, m.lineHeight);
        }
    }
    // A blank line, or an empty text, still takes up the height of the regular font, so empty
    // paragraphs keep their space and an empty label has a first line to report.
    if (line.runCount == 0) {
        if (Font* font = FontFor(-1)) {
            const FontMetrics m = font->GetMetrics(baseSize * scale);
            ascent = m.ascent;
            lineHeight = m.lineHeight;
        }
    }
    line.ascent = ascent;
    line.lineHeight = lineHeight;
}

// Lays out everything from scratch at one size. Words gather in m_word and are placed when a
// space, a newline or the end of the text shows that they are complete. Widths and positions are
// in pixels at `scale`, and maxWidth must be too. m_lines ends up with at least one line, even for
// empty text, which is why callers may use front().
void RichText::LayoutAt(float baseSize, float scale, float maxWidth, float& widest, float& height, bool& brokeWord)
{
    m_runs.clear();
    m_lines.clear();
    m_word.clear();
    m_lines.push_back({ });
    m_lineX = 0;
    brokeWord = false;
    bool wrappedLine = false;

    auto newLine = [&](bool wrapped) {
        FinishLine(baseSize, scale);
        Line next;
        next.firstRun = int(m_runs.size());
        m_lines.push_back(next);
        m_lineX = 0;
        wrappedLine = wrapped;
    };

    // Places the gathered word. Its pieces may come from several spans, so a tag inside a word
    // changes its style without giving the line a place to break.
    auto flushWord = [&]() {
        if (m_word.empty()) {
            return;
        }
        float wordWidth = 0;
        for (const Piece& p : m_word) {
            wordWidth += p.width;
        }
        // A word moves down whole if it does not fit after what is already there. With 80 of 100
        // pixels used, a 30 pixel word wraps; at the start of a line there is nothing to gain by
        // wrapping.
        if (m_wrap && m_lineX > 0 && m_lineX + wordWidth > maxWidth) {
            newLine(true);
        }
        if (m_wrap && wordWidth > maxWidth) {
            // A word longer than the line (an e-mail address) breaks between characters.
            brokeWord = true;
            for (const Piece& p : m_word) {
                Font* font = FontFor(p.span);
                const float px = PixelSizeFor(p.span, baseSize) * scale;
                for (std::size_t pos = p.begin; pos < p.end;) {
                    const std::size_t start = pos;
                    Utf8::Next(std::string_view(m_plain).substr(0, p.end), pos);
                    const float w = font ? font->MeasureRun(std::string_view(m_plain).substr(start, pos - start), px) : 0.f;
                    // Requiring something on the line first puts a character wider than the whole
                    // line on it anyway, instead of adding empty lines ahead of it.
                    if (m_lineX > 0 && m_lineX + w > maxWidth) {
                        newLine(true);
                    }
                    AppendRun(p.span, start, pos, px, m_lineX, w);
                    m_lineX += w;
                }
            }
        } else {
            for (const Piece& p : m_word) {
                AppendRun(p.span, p.begin, p.end, PixelSizeFor(p.span, baseSize) * scale, m_lineX, p.width);
                m_lineX += p.width;
            }
        }
        m_word.clear();
    };

    for (int s = 0; s < int(m_spans.size()); ++s) {
        const RichTextSpan& span = m_spans[size_t(s)];
        Font* font = FontFor(s);
        const float px = PixelSizeFor(s, baseSize) * scale;
        std::size_t i = span.begin;
        while (i < span.end) {
            const char c = m_plain[i];
            if (c == '\n') {
                flushWord();
                newLine(false);
                ++i;
                continue;
            }
            std::size_t j = i;
            if (c == ' ') {
                flushWord();
                while (j < span.end && m_plain[j] == ' ') {
                    ++j;
                }
                // Spaces at the start of the text or after a typed newline are kept as
                // indentation; they are dropped only while nothing has advanced on a line that
                // wrapping opened. Spaces before a wrap stay on the upper line, where FinishLine
                // leaves them out of the width.
                if (!(wrappedLine && m_lineX == 0)) {
                    const float w = font ? font->MeasureRun(std::string_view(m_plain).substr(i, j - i), px) : 0.f;
                    AppendRun(s, i, j, px, m_lineX, w);
                    m_lineX += w;
                }
            } else {
                while (j < span.end && m_plain[j] != ' ' && m_plain[j] != '\n') {
                    ++j;
                }
                const float w = font ? font->MeasureRun(std::string_view(m_plain).substr(i, j - i), px) : 0.f;
                m_word.push_back({ s, i, j, w });
            }
            i = j;
        }
    }
    // The last word has no space or newline behind it to flush it, and its line must be closed
    // before the widths are read.
    flushWord();
    FinishLine(baseSize, scale);

    widest = 0;
    float y = 0;
    height = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        widest = std::max(widest, line.width);
        line.baseline = y - line.ascent;
        height = -y + line.lineHeight;
        y -= line.lineHeight * m_lineSpacing;
    }
}

void RichText::EnsureLayout(float scale)
{
    // The getters pass 0 because they know no scale; they reuse the one last laid out at, so
    // asking for a measurement between draws does not throw that layout away.
    if (scale <= 0) {
        scale = m_layoutScale > 0 ? m_layoutScale : 1.f;
    }
    const Vector2 size = GetRectTransform().GetCachedRect().Size();
    // Only the rect's size counts: moving the rect leaves the runs as they are, since positions
    // are added when drawing.
    if (m_layoutValid && scale == m_layoutScale && size == m_layoutSize) {
        return;
    }
    const float maxWidth = m_wrap ? size.x * scale : std::numeric_limits<float>::infinity();
    float widest = 0, height = 0;
    bool broke = false;
    float applied = m_fontSize;
    const Fit* known = nullptr;
    for (int i = 0; i < m_fitCount; ++i) {
        if (m_fits[size_t(i)].scale == scale && m_fits[size_t(i)].size == size) {
            known = &m_fits[size_t(i)];
        }
    }
    if (known) {
        applied = known->applied;
    } else if (m_autoSize && m_minSize < m_fontSize) {
        auto fits = [&](float fontSize) {
            LayoutAt(fontSize, scale, maxWidth, widest, height, broke);
            return widest <= size.x * scale + FIT_SLACK && height <= size.y * scale + FIT_SLACK && !broke;
        };
        if (!fits(m_fontSize)) {
            // The largest whole size that fits; the minimum when nothing does.
            int lo = int(std::ceil(m_minSize));
            int hi = int(std::floor(m_fontSize)) - 1;
            applied = m_minSize;
            // Binary search, relying on smaller sizes fitting whenever a larger one does. From 36
            // down to a minimum of 10 it starts with 10 to 35 and tries 22; if that fits it goes
            // on with 23 to 35, otherwise with 10 to 21.
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (fits(float(mid))) {
                    applied = float(mid);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
    }
    // The search's last trial may have been a size that failed, so the runs are rebuilt at the
    // chosen one.
    LayoutAt(applied, scale, maxWidth, widest, height, broke);
    if (!known && m_autoSize) {
        m_fits[size_t(m_fitNext)] = { scale, size, applied };
        m_fitNext = (m_fitNext + 1) % MAX_FITS;
        m_fitCount = std::min(m_fitCount + 1, MAX_FITS);
    }
    m_appliedSize = applied;
    // Kept in local units, unlike the runs and lines, which stay in pixels of the layout scale.
    m_blockWidth = widest / scale;
    m_blockHeight = height / scale;
    m_layoutScale = scale;
    m_layoutSize = size;
    m_layoutValid = true;
}

float RichText::GetAppliedFontSize()
{
    EnsureLayout(0);
    return m_appliedSize;
}

int RichText::GetLineCount()
{
    EnsureLayout(0);
    return int(m_lines.size());
}

Vector2 RichText::GetTextExtent()
{
    EnsureLayout(0);
    return { m_blockWidth, m_blockHeight };
}

// Measures with wrapping off and at the full font size, ignoring auto-size. This overwrites the
// shared runs and lines, so the layout is marked dirty afterwards and the next user rebuilds it.
Vector2 RichText::GetPreferredSize()
{
    const float scale = m_layoutScale > 0 ? m_layoutScale : 1.f;
    float widest = 0, height = 0;
    bool broke = false;
    const bool wrap = m_wrap;
    m_wrap = false;
    LayoutAt(m_fontSize, scale, std::numeric_limits<float>::infinity(), widest, height, broke);
    m_wrap = wrap;
    MarkDirty();
    return { widest / scale, height / scale };
}

// Looks at the first line only. An offset inside a run is found by measuring the text before it;
// an offset past the end gives the end of the last run, including trailing spaces, so the caret
// follows a typed space.
float RichText::GetCaretX(std::size_t byteOffset)
{
    EnsureLayout(0);
    const float scale = m_layoutScale;
    const Rect rect = GetRectTransform().GetCachedRect();
    const Line& line = m_lines.front();
    const float left = rect.x * scale + (rect.width * scale - line.width) * HorizontalFraction(m_alignment);
    float x = left;
    for (int i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
        const Run& run = m_runs[size_t(i)];
        if (byteOffset <= run.begin) {
            x = left + run.x;
            break;
        }
        if (byteOffset < run.end) {
            Font* font = FontFor(run.span);
            const float w = font ? font->MeasureRun(std::string_view(m_plain).substr(run.begin, byteOffset - run.begin), run.pixelSize) : 0.f;
            x = left + run.x + w;
            break;
        }
        x = left + run.x + run.width;
    }
    return x / scale;
}

void RichText::GetFirstLineSpan(float& bottom, float& top)
{
    EnsureLayout(0);
    const float scale = m_layoutScale;
    const Rect rect = GetRectTransform().GetCachedRect();
    // At a fraction of 1 the block touches the rect's top, at 0 its bottom. For a rect from -50 to
    // 50 and a block 20 high, the top lies at 50, 10 or -30 for fractions 1, 0.5 and 0.
    const float blockTop = rect.y * scale + m_blockHeight * scale + (rect.height - m_blockHeight) * scale * VerticalFraction(m_alignment);
    const Line& line = m_lines.front();
    top = blockTop / scale;
    bottom = (blockTop - line.lineHeight) / scale;
}

float RichText::LayoutScaleFor(float scale, int frame)
{
    // A label popping or growing would be laid out (and its glyphs rasterised) at a new size every
    // frame. While its scale changes from one frame to the next it is laid out on a ladder of
    // scales a quarter of an octave apart and drawn stretched by the rest (under 9.1 %, which the
    // renderer draws from the ladder's glyphs); a few frames after it holds still it is laid out
    // at its very scale again. Rungs an eighth of an octave apart rasterised twice the glyphs,
    // and their big sizes filled the atlas: a popping title in bold passes 46 to 110 pixels.
    constexpr int SETTLE_FRAMES = 2;
    constexpr float STEPS_PER_OCTAVE = 4;
    if (scale != m_drawnScale) {
        // A change counts as animation only if the label was also drawn in the frame before; one
        // that reappears at another scale is laid out exactly at once. A change in frame 10 keeps
        // the ladder through frame 12, and frame 13 is exact if the scale has held.
        if (m_drawnFrame == frame - 1) {
            m_animatedUntil = frame + SETTLE_FRAMES;
        }
        m_drawnScale = scale;
    }
    m_drawnFrame = frame;
    if (frame > m_animatedUntil) {
        return scale;
    }
    // For a scale of 1.5, log2 is about 0.585, times 4 is 2.34, rounded to 2, which gives 2^0.5 or
    // about 1.414.
    return std::exp2(std::round(std::log2(scale) * STEPS_PER_OCTAVE) / STEPS_PER_OCTAVE);
}

void RichText::OnDraw(const UiDrawContext& context, Color color)
{
    if (!context.renderer || m_plain.empty()) {
        return;
    }
    const Affine2D& m = context.transform;
    // The square root of the area factor gives one scale for any rotation or mirroring; a stretch
    // of 2 by 0.5 counts as 1. Scales near zero leave early, before the logarithm and the division
    // by the layout scale.
    const float scale = std::sqrt(std::fabs(m.Determinant()));
    if (scale < 1e-4f) {
        return;
    }
    const float layoutScale = LayoutScaleFor(scale, context.renderer->GetFrameCount());
    EnsureLayout(layoutScale);
    // Pixel units (of the layout's scale): an unrotated label at rest maps them to the output by
    // translation alone, so glyphs land on whole pixels.
    Affine2D toOutput = m * Affine2D::Scale(1 / layoutScale, 1 / layoutScale);
    if (layoutScale == scale && m.b == 0 && m.c == 0 && m.a > 0 && std::fabs(m.a - m.d) < 1e-5f * m.a) {
        toOutput = Affine2D::Translation(m.tx, m.ty);
    }
    const Rect& r = context.rect;
    const float blockHeight = m_blockHeight * layoutScale;
    const float top = r.y * layoutScale + blockHeight + (r.height * layoutScale - blockHeight) * VerticalFraction(m_alignment);
    const Color tint = GetTint();
    for (const Line& line : m_lines) {
        const float left = r.x * layoutScale + (r.width * layoutScale - line.width) * HorizontalFraction(m_alignment);
        for (int i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
            const Run& run = m_runs[size_t(i)];
            Font* font = FontFor(run.span);
            if (!font) {
                continue;
            }
            Color runColor = color;
            // A colour tag replaces the label's colour but is still multiplied by the tint. Its
            // alpha is scaled by that of the passed colour, so tagged text fades along with the
            // rest.
            if (const auto& tag = m_spans[size_t(run.span)].color) {
                runColor = { tag->r * tint.r, tag->g * tint.g, tag->b * tint.b, tag->a * color.a };
            }
            context.renderer->DrawTextRun(*font, run.pixelSize, std::string_view(m_plain).substr(run.begin, run.end - run.begin),
                                          { left + run.x, top + line.baseline }, runColor, toOutput);
        }
    }
}
