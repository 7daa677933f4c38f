#include "data/WzTextBase.h"

#include <vector>

#include "platform/runtime/GameObject.h"

void WzTextBase::FetchComponents()
{
    m_text.Reset();
    m_richText.Reset();
    std::vector<TextTarget*> targets;
    GetGameObject().GetComponents<TextTarget>(targets);
    for (TextTarget* target : targets) {
        auto* component = dynamic_cast<Component*>(target);
        if (!component) {
            continue;
        }
        if (target->GetTextKind() == TextKind::Basic && !m_text) {
            m_text = component;
        } else if (target->GetTextKind() == TextKind::Rich && !m_richText) {
            m_richText = component;
        }
    }
}

TextTarget* WzTextBase::GetBasicText() const { return dynamic_cast<TextTarget*>(m_text.Get()); }

TextTarget* WzTextBase::GetRichText() const { return dynamic_cast<TextTarget*>(m_richText.Get()); }

TextTarget* WzTextBase::Primary()
{
    if (!m_text && !m_richText) {
        FetchComponents();
    }
    if (TextTarget* basic = GetBasicText()) {
        return basic;
    }
    return GetRichText();
}

std::optional<std::string> WzTextBase::GetText()
{
    TextTarget* target = Primary();
    return target ? std::optional<std::string>(target->GetTargetText()) : std::nullopt;
}

void WzTextBase::SetText(std::string_view s)
{
    if (TextTarget* target = Primary()) {
        target->SetTargetText(s);
    }
}

Color WzTextBase::GetColor()
{
    TextTarget* target = Primary();
    return target ? target->GetTargetColor() : Color::White();
}

void WzTextBase::SetColor(Color c)
{
    if (TextTarget* target = Primary()) {
        target->SetTargetColor(c);
    }
}

bool WzTextBase::OnValidate()
{
    if (!m_validate) {
        return false;
    }
    m_validate = false;
    FetchComponents();
    return true;
}
