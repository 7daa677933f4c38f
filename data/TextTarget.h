#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Vector.h"

class Font;

// The two kinds of text component a UI object can carry: a basic label and a rich-text label.
enum class TextKind {
    Basic,
    Rich,
};

// What the text helpers of this folder need from a text component other than the UI toolkit's
// RichText label, which they wrap directly (as the rich kind). A label component implements it;
// the helpers find it among the object's components.
class TextTarget {
public:
    virtual ~TextTarget() = default;

    virtual TextKind GetTextKind() const = 0;
    virtual std::string GetTargetText() const = 0;
    virtual void SetTargetText(std::string_view text) = 0;
    virtual Color GetTargetColor() const = 0;
    virtual void SetTargetColor(Color color) = 0;
    virtual void SetTargetFont(const std::shared_ptr<Font>& font) = 0;
};
