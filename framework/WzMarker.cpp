/*
 * Disables the Graphic components on the marker's own object only; its children and its other
 * components stay as they are.
 */
#include "framework/WzMarker.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Graphic.h"

void WzMarker::Start()
{
    for (const auto& component : GetGameObject().Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && !graphic->IsDestroyed()) {
            graphic->SetEnabled(false);
        }
    }
}
