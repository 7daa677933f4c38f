#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/TextTarget.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

// Shared by WzText and WzLocalizerText: wraps whichever text component the object carries, the
// basic one taking precedence over the rich one. The rich one is the UI toolkit's RichText label or
// any TextTarget of kind Rich; the basic one is a TextTarget of kind Basic. The references are
// looked up at creation, again on first use while none was found, and when OnValidate() runs with
// m_validate set.
class WzTextBase : public Component {
public:
    // The text of the wrapped component; none when the object has no text component.
    std::optional<std::string> GetText();
    // Does nothing when the object has no text component.
    void SetText(std::string_view s);
    // White when the object has no text component.
    Color GetColor();
    void SetColor(Color c);

    // When m_validate is set: clears it, looks the two components up again and answers true.
    bool OnValidate();

    // The wrapped components, or nullptr.
    Component* GetBasicText() const { return m_text.Get(); }
    Component* GetRichText() const { return m_richText.Get(); }

    bool m_validate { true };

protected:
    void Awake() override { FetchComponents(); }
    void FetchComponents();
    // Reads and writes go to the basic component when present, else to the rich one.
    Component* Primary();

    Handle<Component> m_text;
    Handle<Component> m_richText;
};
