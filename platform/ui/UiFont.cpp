/*
 * Keeps the regular and bold faces in one function-local static, loads each on first request and
 * shares it between callers. A face that fails to load is not tried again until Reset.
 */
#include "platform/ui/UiFont.h"

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/store/FileSystem.h"

namespace {
struct Fonts {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    // Set before the attempt, whatever its result, so a missing file is not looked for again on
    // each call.
    bool regularTried { false };
    bool boldTried { false };
};

Fonts& State()
{
    static Fonts fonts;
    return fonts;
}

constexpr const char* REGULAR_FILE = "DejaVuSans.ttf";
constexpr const char* BOLD_FILE = "DejaVuSans-Bold.ttf";

std::string AssetFont(const char* file) { return FileSystem::Join(FileSystem::Join(FileSystem::AssetPath(), "fonts"), file); }

// Each packaged face stands in for the other, so a damaged or missing file still draws text.
std::shared_ptr<Font> LoadAsset(const char* file, const char* fallbackFile)
{
    return Font::LoadWithFallback(AssetFont(file), AssetFont(fallbackFile));
}
} // namespace

std::shared_ptr<Font> UiFont::Default()
{
    Fonts& s = State();
    if (!s.regular && !s.regularTried) {
        s.regularTried = true;
        // Prefers the renderer's own default font, so both share one Font object; the asset folder
        // is the second choice.
        if (Renderer* renderer = Renderer::I(); renderer && renderer->GetDefaultFontPtr()) {
            s.regular = renderer->GetDefaultFontPtr();
        } else {
            s.regular = LoadAsset(REGULAR_FILE, BOLD_FILE);
        }
    }
    return s.regular;
}

std::shared_ptr<Font> UiFont::Bold()
{
    Fonts& s = State();
    if (!s.bold && !s.boldTried) {
        s.boldTried = true;
        s.bold = LoadAsset(BOLD_FILE, REGULAR_FILE);
    }
    return s.bold ? s.bold : Default();
}

void UiFont::SetDefault(std::shared_ptr<Font> font)
{
    State().regular = std::move(font);
    // Counts as tried even for a null font, so null stays in place and starts no load.
    State().regularTried = true;
}

void UiFont::SetBold(std::shared_ptr<Font> font)
{
    State().bold = std::move(font);
    State().boldTried = true;
}

void UiFont::Reset() { State() = Fonts { }; }
