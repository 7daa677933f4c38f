#pragma once
#include <string>

// A key and its text, collected from a language file instead of stored.
struct LocalizerTemp {
    std::string m_tag;
    std::string m_text;

    bool operator==(const LocalizerTemp&) const = default;
};
