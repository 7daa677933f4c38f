/*
 * Reads key and text pairs from a tag file into one of two maps and answers lookups by key. The
 * first I() creates the object, whose Awake claims the static instance and then loads the language
 * file through Add and AddText. The static dictionary switch selects the map for writing and
 * reading alike, so flipping it after loading hides the texts already stored.
 */
#include "data/theLocalizer.h"

#include <algorithm>

#include "data/TagFile.h"
#include "data/WzLocalizerText.h"
#include "platform/runtime/GameObject.h"

theLocalizer& theLocalizer::I() { return Initialize(); }

theLocalizer& theLocalizer::Initialize()
{
    if (!s_instance) {
        GameObject* object = GameObject::Create(OBJECT_NAME);
        // Awake runs inside AddComponent and makes the new component the instance.
        theLocalizer* localizer = object->AddComponent<theLocalizer>();
        if (!s_instance) {
            s_instance = localizer; // an inactive creation scene would have delayed Awake
        }
    }
    return *s_instance;
}

void theLocalizer::Awake()
{
    // A second component destroys its own object before loading anything, so the first instance
    // and its texts stay in place.
    if (s_instance && s_instance != this) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    Add(LANGUAGE_FILE, false);
    GameObject::DontDestroyOnLoad(&GetGameObject());
}

void theLocalizer::OnDestroy()
{
    // A duplicate rejected by Awake comes through here too; without the check it would clear the
    // pointer to the live instance.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool theLocalizer::Add(std::string_view sFileName, bool collectOnly)
{
    TagFile file;
    if (file.LoadFromResource(sFileName) != TagFile::LOAD_OK) {
        return false;
    }
    for (const TagLine* line : file.m_root.m_lines) {
        std::string text;
        line->GetArgString(0, text);
        if (collectOnly) {
            m_tempList.push_back({ line->m_name, std::move(text) });
        } else {
            AddText(line->m_name, text);
        }
    }
    return !file.m_root.m_lines.empty();
}

void theLocalizer::AddText(std::string_view sTag, std::string_view sText)
{
    std::string text;
    text.reserve(sText.size());
    for (size_t i = 0; i < sText.size(); ++i) {
        // The bound check leaves a lone backslash at the end of the text unchanged. Of two
        // backslashes before an n, the first is kept and the second forms the line break.
        if (sText[i] == '\\' && i + 1 < sText.size() && sText[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += sText[i];
        }
    }
    if (m_bUseDictionary) {
        m_dTags.insert_or_assign(std::string(sTag), std::move(text));
    } else {
        m_hTags.insert_or_assign(std::string(sTag), std::move(text));
    }
}

std::string theLocalizer::GetText(std::string_view sTag) const
{
    if (m_bUseDictionary) {
        auto it = m_dTags.find(sTag);
        return it == m_dTags.end() ? std::string() : it->second;
    }
    auto it = m_hTags.find(std::string(sTag));
    return it == m_hTags.end() ? std::string() : it->second;
}

void theLocalizer::Register(WzLocalizerText* localizerText)
{
    if (!localizerText) {
        return;
    }
    // Dropping dead handles on each registration keeps the list from growing with components long
    // gone.
    std::erase_if(m_localizeTexts, [](const Handle<WzLocalizerText>& h) { return !h; });
    if (std::find(m_localizeTexts.begin(), m_localizeTexts.end(), localizerText) != m_localizeTexts.end()) {
        return;
    }
    m_localizeTexts.emplace_back(localizerText);
    localizerText->UpdateText();
}
