#include "cash/UIPPAdd.h"

#include "cash/QuillonPPCardHandler.h"
#include "platform/runtime/Clock.h"
#include "core/UserData.h"

void UIPPAdd::ShowPPUI(std::string_view eventName)
{
    if (!QuillonPPCardHandler::IsPPEnabled() || _enabled) {
        return;
    }
    _raised.emplace_back(eventName);
    const std::string_view name = UserData::GetFreeCollectNumber() > 0 ? QuillonPPCardHandler::FreePP : eventName;
    QuillonPPCardHandler::ShowCollectWithEvent(name);
}

void UIPPAdd::ResetLastShowTime() { _lastShowTime = Clock::GameTime(); }
