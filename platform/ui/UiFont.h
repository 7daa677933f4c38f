#pragma once
#include <memory>

class Font;

// The fonts labels use when none is given: DejaVu Sans (and its bold face) from the asset folder,
// loaded once. A face whose file is missing or broken is replaced by the other face, with one log
// line; only when both fail are labels left blank (logged once) rather than stopping a frame.
class UiFont {
public:
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> Bold();
    static void SetDefault(std::shared_ptr<Font> font);
    static void SetBold(std::shared_ptr<Font> font);
    // Forgets the loaded fonts (tests that change the asset folder).
    static void Reset();
};
