/*
 * Keeps the two app-supplied callbacks in function-local statics, so a slot is constructed the
 * first time a setter or a caller reaches it, even during static initialisation. Setting a
 * callback replaces the earlier one, and an empty std::function disconnects it.
 */
#include "ui/popups/PopupLinks.h"

#include "platform/render/Sprite.h"

namespace {
PopupLinks::IconSource& IconSourceSlot()
{
    static PopupLinks::IconSource source;
    return source;
}

PopupLinks::IgnoreInterstitialHook& IgnoreSlot()
{
    static PopupLinks::IgnoreInterstitialHook hook;
    return hook;
}
} // namespace

void PopupLinks::SetGameIconSource(IconSource source) { IconSourceSlot() = std::move(source); }

std::shared_ptr<Sprite> PopupLinks::GameIcon() { return IconSourceSlot() ? IconSourceSlot()() : nullptr; }

void PopupLinks::SetIgnoreInterstitialHook(IgnoreInterstitialHook hook) { IgnoreSlot() = std::move(hook); }

void PopupLinks::IgnoreInterstitial()
{
    // Calling an empty std::function throws, so the slot is tested first.
    if (IgnoreSlot()) {
        IgnoreSlot()();
    }
}
