#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QoTextTarget;

enum class QO_LANGUAGE : int32_t {
    en = 0,
    zh = 1,
};

// The SDK panels' own two-language text table and the labels registered to follow it.
class QoLanguage {
public:
    using Table = std::map<std::string, std::string>;

    static const std::map<QO_LANGUAGE, Table>& Config();

    // Sets the language and rewrites every registered label; a label whose id the language lacks
    // keeps the text it had.
    static void SetLanguage(QO_LANGUAGE language);
    // The text of an id in the current language; "" (and a log line) when the language lacks it.
    static std::string GetText(const std::string& textId);
    static std::optional<std::string> FindText(const std::string& textId);
    static std::string GetLanguage();
    static QO_LANGUAGE Language() { return lang; }

    // One label per id; a later registration replaces an earlier one.
    static void AddText(const std::string& name, QoTextTarget* label);
    // Forgets the label if it is still the one registered under `name`.
    static void RemoveText(const std::string& name, QoTextTarget* label);
    static const std::map<std::string, QoTextTarget*>& Labels() { return languageText; }

    static inline QO_LANGUAGE lang { QO_LANGUAGE::en };

private:
    static inline std::map<std::string, QoTextTarget*> languageText;
};
