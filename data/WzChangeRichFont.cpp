#include "data/WzChangeRichFont.h"

#include "data/TextTarget.h"
#include "platform/runtime/SceneManager.h"

void WzChangeRichFont::ChangeFont()
{
    for (TextTarget* target : SceneManager::FindObjectsOfType<TextTarget>(true)) {
        if (target->GetTextKind() == TextKind::Rich) {
            target->SetTargetFont(m_newAsset);
        }
    }
}
