#include "platform/ui/UiFont.h"

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/store/FileSystem.h"

namespace {
struct Fonts {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    bool regularTried { false };
    bool boldTried { false };
};

Fonts& State()
{
    static Fonts fonts;
    return fonts;
}

std::shared_ptr<Font> LoadAsset(const char* file)
{
    return Font::Load(FileSystem::Join(FileSystem::Join(FileSystem::AssetPath(), "fonts"), file));
}
} // namespace

std::shared_ptr<Font> UiFont::Default()
{
    Fonts& s = State();
    if (!s.regular && !s.regularTried) {
        s.regularTried = true;
        if (Renderer* renderer = Renderer::I(); renderer && renderer->GetDefaultFontPtr()) {
            s.regular = renderer->GetDefaultFontPtr();
        } else {
            s.regular = LoadAsset("DejaVuSans.ttf");
        }
    }
    return s.regular;
}

std::shared_ptr<Font> UiFont::Bold()
{
    Fonts& s = State();
    if (!s.bold && !s.boldTried) {
        s.boldTried = true;
        s.bold = LoadAsset("DejaVuSans-Bold.ttf");
    }
    return s.bold ? s.bold : Default();
}

void UiFont::SetDefault(std::shared_ptr<Font> font)
{
    State().regular = std::move(font);
    State().regularTried = true;
}

void UiFont::SetBold(std::shared_ptr<Font> font)
{
    State().bold = std::move(font);
    State().boldTried = true;
}

void UiFont::Reset() { State() = Fonts { }; }
