#pragma once
#include <optional>
#include <string>
#include <string_view>

// A text packaged with the app, addressed by a resource path without extension ("Text/Eng/Menu"),
// stored as <asset folder>/<path>.txt. The text is decoded as a text reader would (byte-order mark
// honoured, UTF-8 otherwise) and kept as UTF-8.
class TextResource {
public:
    static constexpr const char* EXTENSION = ".txt";

    // nullopt when the resource does not exist, cannot be read, or the path leaves the asset folder.
    static std::optional<TextResource> Load(std::string_view resourcePath);
    // The file a resource path maps to; nullopt for a path that is absolute or climbs out with "..".
    static std::optional<std::string> FilePath(std::string_view resourcePath);

    TextResource(std::string name, std::string text) : m_name(std::move(name)), m_text(std::move(text)) { }

    const std::string& GetName() const { return m_name; }
    const std::string& GetText() const { return m_text; }

private:
    std::string m_name;
    std::string m_text;
};
