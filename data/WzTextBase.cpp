/*
 * Gives one text and colour interface over two kinds of component. FetchComponents fills the two
 * handles, Primary picks the one to use, and each accessor then tries TextTarget first and
 * RichText second.
 */
#include "data/WzTextBase.h"

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

void WzTextBase::FetchComponents()
{
    m_text.Reset();
    m_richText.Reset();
    std::vector<TextTarget*> targets;
    GetGameObject().GetComponents<TextTarget>(targets);
    for (TextTarget* target : targets) {
        // TextTarget does not derive from Component, so a cross-cast is needed to get what the
        // handles store. The first target of each kind wins.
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
    // A rich TextTarget takes precedence; the toolkit's label is only the fallback.
    if (!m_richText) {
        m_richText = GetGameObject().GetComponent<RichText>();
    }
}

Component* WzTextBase::Primary()
{
    // The lookup repeats only while both handles are empty, so a basic component added after a
    // rich one was found goes unnoticed until the next FetchComponents.
    if (!m_text && !m_richText) {
        FetchComponents();
    }
    return m_text ? m_text.Get() : m_richText.Get();
}

std::optional<std::string> WzTextBase::GetText()
{
    Component* component = Primary();
    // Casting a null component yields null, so an object without text falls through both tests.
    if (auto* target = dynamic_cast<TextTarget*>(component)) {
        return target->GetTargetText();
    }
    if (auto* label = dynamic_cast<RichText*>(component)) {
        return label->GetText();
    }
    return std::nullopt;
}

void WzTextBase::SetText(std::string_view s)
{
    Component* component = Primary();
    if (auto* target = dynamic_cast<TextTarget*>(component)) {
        target->SetTargetText(s);
    } else if (auto* label = dynamic_cast<RichText*>(component)) {
        label->SetText(s);
    }
}

Color WzTextBase::GetColor()
{
    Component* component = Primary();
    if (auto* target = dynamic_cast<TextTarget*>(component)) {
        return target->GetTargetColor();
    }
    if (auto* label = dynamic_cast<RichText*>(component)) {
        return label->GetColor();
    }
    return Color::White();
}

void WzTextBase::SetColor(Color c)
{
    Component* component = Primary();
    if (auto* target = dynamic_cast<TextTarget*>(component)) {
        target->SetTargetColor(c);
    } else if (auto* label = dynamic_cast<RichText*>(component)) {
        label->SetColor(c);
    }
}

bool WzTextBase::OnValidate()
{
    // Works once per request: m_validate must be set again before another call refreshes the
    // handles.
    if (!m_validate) {
        return false;
    }
    m_validate = false;
    FetchComponents();
    return true;
}
