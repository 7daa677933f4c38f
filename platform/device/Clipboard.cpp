/*
 * Keeps the last text set in a process-wide string, copies it to the system clipboard when SDL
 * video is running, and reads back only the kept string.
 */
#include "platform/device/Clipboard.h"

#include <SDL.h>

namespace {

std::string& Kept()
{
    static std::string text;
    return text;
}

} // namespace

void Clipboard::SetText(std::string_view text)
{
    Kept() = std::string(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetClipboardText(Kept().c_str());
    }
}

std::string Clipboard::GetText() { return Kept(); }

void Clipboard::Reset() { Kept().clear(); }
