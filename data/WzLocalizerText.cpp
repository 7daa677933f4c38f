/*
 * Takes the component's text as key once, in Awake if a component exists, otherwise in Start, and
 * stores it before registering with theLocalizer.
 */
#include "data/WzLocalizerText.h"

#include "data/theLocalizer.h"

void WzLocalizerText::Awake()
{
    WzTextBase::Awake();
    if (GetBasicText() || GetRichText()) {
        Localize();
    }
}

void WzLocalizerText::Start()
{
    if (!m_localized) {
        Localize();
    }
}

void WzLocalizerText::Localize()
{
    m_localized = true;
    m_tag = GetText().value_or(std::string());
    theLocalizer::I().Register(this);
}

void WzLocalizerText::UpdateText() { SetText(theLocalizer::I().GetText(m_tag)); }
