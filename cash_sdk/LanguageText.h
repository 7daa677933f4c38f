#pragma once
#include <string>

#include "platform/runtime/Component.h"

class QoTextTarget;

// Put on a label: registers the label under its text id when created and shows the id's text from
// its first frame on, following every language switch.
class LanguageText : public Component {
public:
    LanguageText() = default;
    explicit LanguageText(std::string id, QoTextTarget* target = nullptr) : textId(std::move(id)), label(target) { }

    std::string textId;
    // The label written to; when none is given, the first component of the object that is a label.
    QoTextTarget* label { nullptr };

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
