#include "data/WzChangeFont.h"

#include "data/TextTarget.h"
#include "platform/runtime/SceneManager.h"

namespace {

void SetFontOfKind(TextKind kind, const std::shared_ptr<Font>& font)
{
    for (TextTarget* target : SceneManager::FindObjectsOfType<TextTarget>(true)) {
        if (target->GetTextKind() == kind) {
            target->SetTargetFont(font);
        }
    }
}

} // namespace

void WzChangeFont::ChangeFont() { SetFontOfKind(TextKind::Basic, m_newFont); }
