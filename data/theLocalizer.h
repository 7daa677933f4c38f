#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/LocalizerTemp.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class WzLocalizerText;

// The one, scene-independent text service: maps text keys to display texts read from the language
// file "Text/Eng/Menu" (a tag file whose root lines are key and text). An unknown key reads as "".
// It lives on a persistent object named "theLocalizer", made on first use or by Initialize().
class theLocalizer final : public Component {
public:
    static constexpr const char* LANGUAGE_FILE = "Text/Eng/Menu";
    static constexpr const char* OBJECT_NAME = "theLocalizer";

    // The instance, made (with its file loaded) when none exists.
    static theLocalizer& I();
    // Makes sure the instance exists; a second call does nothing.
    static theLocalizer& Initialize();
    static bool HasInstance() { return s_instance != nullptr; }

    // Which of the two key stores is written and read; texts stored under one are not seen by the other.
    static bool UseDictionary() { return m_bUseDictionary; }
    static void SetUseDictionary(bool use) { m_bUseDictionary = use; }

    // Loads the tag file resource sFileName. False (nothing changed) when it does not load. Otherwise
    // every root line in file order gives a key (its name) and a text (its first argument, "" when it
    // has none): collected into m_tempList when collectOnly, else stored with AddText. True when the
    // root held at least one line.
    bool Add(std::string_view sFileName, bool collectOnly);
    // Stores the text under the key, "\n" written as backslash and n becoming a line break; a key
    // already stored is overwritten, so the last line with a key wins.
    void AddText(std::string_view sTag, std::string_view sText);
    std::string GetText(std::string_view sTag) const;
    // Shows the component's localised text now and remembers it; a component seen before is left alone.
    void Register(WzLocalizerText* localizerText);

    std::map<std::string, std::string, std::less<>> m_dTags;
    std::unordered_map<std::string, std::string> m_hTags;
    std::vector<LocalizerTemp> m_tempList;
    std::vector<Handle<WzLocalizerText>> m_localizeTexts;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline theLocalizer* s_instance { nullptr };
    static inline bool m_bUseDictionary { true };
};
