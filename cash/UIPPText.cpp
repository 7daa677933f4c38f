/*
 * Formats amounts as rich text and keeps a label in step with the stored balance by comparing it
 * with a cached copy each frame.
 */
#include "cash/UIPPText.h"

#include <cstdio>

#include "cash_sdk/QoBase.h"
#include "core/UserData.h"
#include "platform/ui/RichText.h"

namespace {

std::string Dollars(float dollars)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(dollars));
    return text;
}

} // namespace

std::string UIPPText::GetUSDText(int32_t cents) { return QoBase::CentToString(cents) + "<size=50%>USD</size>"; }

// The amount is already text, so the number format of the original has nothing to act on.
std::string UIPPText::GetUSDText2(int32_t cents) { return QoBase::CentToString(cents) + "<size=85%> USD</size>"; }

std::string UIPPText::GetPPCardText(int32_t cents) { return QoBase::CentToString(cents); }

std::string UIPPText::GetUSDText(float dollars) { return Dollars(dollars) + "<size=50%>USD</size>"; }

std::string UIPPText::GetUSDPlusText(float dollars) { return "+" + Dollars(dollars) + "<size=50%>USD</size>"; }

// No balance of zero or more equals -1, so the next Update refills the label.
void UIPPText::OnEnable() { m_usd = -1; }

void UIPPText::ResetMe()
{
    // Cached even without a label, so Update does not call this again until the balance changes.
    m_usd = UserData::GetUSD();
    if (m_text) {
        m_text->SetText(GetUSDText(m_usd));
    }
}

void UIPPText::SetUSD(int32_t cents)
{
    // With 500 both stored and cached, a text of 300 stays until the balance changes or ResetMe is
    // called.
    if (m_text) {
        m_text->SetText(GetUSDText(cents));
    }
}

void UIPPText::Update()
{
    if (m_usd != UserData::GetUSD()) {
        ResetMe();
    }
}
