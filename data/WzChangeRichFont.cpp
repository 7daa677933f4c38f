/*
 * Sets m_newAsset in two passes, because RichText labels are found by their own type and other
 * rich components only through TextTarget.
 */
#include "data/WzChangeRichFont.h"

#include "data/TextTarget.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/RichText.h"

void WzChangeRichFont::ChangeFont()
{
    for (RichText* label : SceneManager::FindObjectsOfType<RichText>(true)) {
        label->SetFont(m_newAsset);
    }
    for (TextTarget* target : SceneManager::FindObjectsOfType<TextTarget>(true)) {
        if (target->GetTextKind() == TextKind::Rich) {
            target->SetTargetFont(m_newAsset);
        }
    }
}
