#pragma once
#include <string>
#include <string_view>

class GameObject;

// The panels find their parts by fixed child names; these write a named child's label.
namespace QoPanelText {

// The first descendant named `child` (inactive ones too) that carries a label; false when none.
bool SetChildText(GameObject& parent, std::string_view child, const std::string& text);
GameObject* FindChild(GameObject& parent, std::string_view child);
void SetChildShown(GameObject& parent, std::string_view child, bool shown);

} // namespace QoPanelText
