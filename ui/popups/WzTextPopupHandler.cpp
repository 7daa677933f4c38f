/*
 * Hands out floating texts from a shared list. Awake registers the handler and fills the list if
 * it is empty, Start deactivates the texts so that they begin free, and ShowText takes one through
 * GetText and starts it. A text frees itself when its fade ends.
 */
#include "ui/popups/WzTextPopupHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "ui/popups/WzTextPopup.h"

namespace {
WzTextPopupHandler*& Instance()
{
    static WzTextPopupHandler* instance = nullptr;
    return instance;
}
} // namespace

WzTextPopupHandler* WzTextPopupHandler::I() { return Instance(); }

void WzTextPopupHandler::Awake()
{
    Instance() = this;
    if (m_texts.empty()) {
        for (WzTextPopup* text : GetGameObject().GetComponentsInChildren<WzTextPopup>(true)) {
            m_texts.emplace_back(text);
        }
    }
}

void WzTextPopupHandler::Start()
{
    for (const Handle<WzTextPopup>& text : m_texts) {
        if (WzTextPopup* t = text.Get()) {
            t->GetGameObject().SetActive(false);
        }
    }
}

void WzTextPopupHandler::OnDestroy()
{
    if (Instance() == this) {
        Instance() = nullptr;
    }
}

WzTextPopup* WzTextPopupHandler::GetText()
{
    WzTextPopup* first = nullptr;
    for (const Handle<WzTextPopup>& text : m_texts) {
        WzTextPopup* t = text.Get();
        if (!t) {
            continue;
        }
        // A text still waiting out its delay is active too, so it counts as in use. With three
        // texts and the first two active, the third is returned.
        if (!t->GetGameObject().IsActiveSelf()) {
            return t;
        }
        if (!first) {
            first = t;
        }
    }
    return first;
}

WzTextPopup* WzTextPopupHandler::ShowText(Vector3 pos, std::string_view text, Color c, float speed)
{
    WzTextPopup* popup = GetText();
    if (!popup) {
        Log::Info("floating text: the pool is empty");
        return nullptr;
    }
    // A delay of -1 makes the text start on its next Update.
    popup->ShowText(pos, text, c, speed, -1);
    return popup;
}
