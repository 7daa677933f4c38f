#pragma once
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class WzTextPopup;

// The pool of floating texts. A text is free while its object is inactive; with every text in use
// the first one is taken back. When the template gives no list, the texts are the ones below the
// handler's object.
class WzTextPopupHandler : public Component {
public:
    static WzTextPopupHandler* I();

    std::vector<Handle<WzTextPopup>> m_texts;

    // The first free text, else the first of the pool; none only when the pool is empty.
    WzTextPopup* GetText();
    // Shows `text` at world position `pos` on a text from the pool and answers it.
    WzTextPopup* ShowText(Vector3 pos, std::string_view text, Color c, float speed = 1);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
