#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichTextMarkup.h"

class Font;

// A text label with inline size and colour tags (see RichTextMarkup), alignment, word wrapping
// and auto-size down to a minimum. Text is laid out with the font's metrics at the final pixel
// size (canvas scale factor times font size) and drawn at whole pixels, so it stays crisp at any
// window size; the layout is cached until the text, the settings, the rect or the scale change.
class RichText final : public Graphic {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);
    float GetFontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    // None: the default UI font (and its bold face for <b>).
    void SetFont(std::shared_ptr<Font> font);
    void SetBoldFont(std::shared_ptr<Font> font);
    Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment);
    bool GetWrap() const { return m_wrap; }
    void SetWrap(bool wrap);
    // Tags are taken literally when off (input fields show what was typed).
    bool GetRichText() const { return m_richText; }
    void SetRichText(bool rich);
    // Shrinks the font (from the font size down to the minimum) until the text fits the rect.
    bool GetAutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize, float minSize = 10);
    float GetMinSize() const { return m_minSize; }
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

    // Results of the last layout, in local units (the layout is brought up to date first).
    float GetAppliedFontSize();
    int GetLineCount();
    Vector2 GetTextExtent();
    // Width and height the text needs on one line per paragraph at the font size.
    Vector2 GetPreferredSize();
    // The caret's local x and the first line's local bottom and top, for a byte offset of the
    // plain text (input fields).
    float GetCaretX(std::size_t byteOffset);
    void GetFirstLineSpan(float& bottom, float& top);
    // The plain text (tags removed).
    const std::string& GetPlainText() const { return m_plain; }

protected:
    void OnDraw(const UiDrawContext& context, Color color) override;

private:
    struct Run {
        std::size_t begin { 0 };
        std::size_t end { 0 };
        int span { 0 };
        float pixelSize { 0 };
        float x { 0 };     // pixels from the line's start
        float width { 0 };
    };
    struct Line {
        int firstRun { 0 };
        int runCount { 0 };
        float width { 0 };
        float ascent { 0 };
        float lineHeight { 0 };
        float baseline { 0 }; // pixels from the block's top (negative, down)
    };
    struct Piece {
        int span { 0 };
        std::size_t begin { 0 };
        std::size_t end { 0 };
        float width { 0 };
    };

    void MarkDirty()
    {
        m_layoutValid = false;
        m_fitCount = 0;
    }
    void Reparse();
    Font* FontFor(int span);
    float PixelSizeFor(int span, float baseSize) const;
    // Lays the text out at `baseSize` into m_runs/m_lines; answers the widest line and total height.
    void LayoutAt(float baseSize, float scale, float maxWidth, float& widest, float& height, bool& brokeWord);
    void EnsureLayout(float scale);
    void AppendRun(int span, std::size_t begin, std::size_t end, float pixelSize, float x, float width);
    void FinishLine(float baseSize, float scale);

    std::string m_text;
    std::string m_plain;
    std::vector<RichTextSpan> m_spans;
    std::shared_ptr<Font> m_font;
    std::shared_ptr<Font> m_boldFont;
    float m_fontSize { 36 };
    Alignment m_alignment { Alignment::UpperLeft };
    bool m_wrap { true };
    bool m_richText { true };
    bool m_autoSize { false };
    float m_minSize { 10 };
    float m_lineSpacing { 1 };

    // The scale to lay out at for a label drawn at `scale` in frame `frame` (see OnDraw).
    float LayoutScaleFor(float scale, int frame);

    // Layout cache.
    bool m_layoutValid { false };
    float m_layoutScale { 0 };
    // The scale the label was last drawn at, in which frame, and the last frame it counts as
    // animated (its scale changing from frame to frame).
    // The sizes auto-sizing chose at the last few scales and rect sizes, so a label popping back
    // and forth between a few scales does not search for its size again at each.
    struct Fit {
        float scale { 0 };
        Vector2 size { };
        float applied { 0 };
    };
    static constexpr int MAX_FITS = 4;
    std::array<Fit, MAX_FITS> m_fits { };
    int m_fitCount { 0 };
    int m_fitNext { 0 };
    float m_drawnScale { 0 };
    int m_drawnFrame { -2 };
    int m_animatedUntil { -1 };
    Vector2 m_layoutSize { };
    float m_appliedSize { 0 };
    float m_blockWidth { 0 };
    float m_blockHeight { 0 };
    std::vector<Run> m_runs;
    std::vector<Line> m_lines;
    std::vector<Piece> m_word;
    float m_lineX { 0 };
};
