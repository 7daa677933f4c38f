/*
 * Walks the scenes' TextTargets and hands m_newFont to the basic ones, leaving rich ones
 * untouched.
 */
#include "data/WzChangeFont.h"

#include "data/TextTarget.h"
#include "platform/runtime/SceneManager.h"

void WzChangeFont::ChangeFont()
{
    for (TextTarget* target : SceneManager::FindObjectsOfType<TextTarget>(true)) {
        if (target->GetTextKind() == TextKind::Basic) {
            target->SetTargetFont(m_newFont);
        }
    }
}
