#pragma once
#include <string>

#include "data/WzTextBase.h"

// A text whose authored content is a key: at creation the key is read from the text component and
// replaced by the localised text (empty for a key the language file lacks). When the object gets
// its text component only after this one, the swap happens on the first frame instead.
class WzLocalizerText final : public WzTextBase {
public:
    // Shows the localised text of the key.
    void UpdateText();
    const std::string& GetTag() const { return m_tag; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Localize();

    std::string m_tag;
    bool m_localized { false };
};
