#include "cash/QuillonPPCardHandler.h"

void QuillonPPCardHandler::ShowCollectWithEvent(std::string_view eventName)
{
    if (!HaveQoConfig()) {
        return;
    }
    _forwarded.emplace_back(eventName);
}
