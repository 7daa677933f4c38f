/*
 * Ties a label to a text id for the component's lifetime: Awake registers the pair, Start writes
 * the current text, and OnDestroy removes the pair.
 */
#include "cash_sdk/LanguageText.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/QoTextTarget.h"

void LanguageText::Awake()
{
    // A label set beforehand wins over the lookup.
    if (!label) {
        label = GetComponent<QoTextTarget>();
    }
    QoLanguage::AddText(textId, label);
}

void LanguageText::Start()
{
    if (!label) {
        return;
    }
    const std::optional<std::string> text = QoLanguage::FindText(textId);
    if (!text) {
        QoBase::Log("no text " + textId + " in " + QoLanguage::GetLanguage() + ", the label keeps its text");
        return;
    }
    label->SetText(*text);
    QoBase::Log("set language with " + textId + " " + *text);
}

// Uses the same id and label as Awake, so neither should change in between.
void LanguageText::OnDestroy() { QoLanguage::RemoveText(textId, label); }
