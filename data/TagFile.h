#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/TagDir.h"

class TextResource;

// A whole tag file: the root directory and everything under it, owned here.
//
// Every loader empties the root first, parses the text into it and answers LOAD_OK (0) or
// LOAD_FAILED (1). A failed parse keeps whatever was complete before the error. bOkToFail and
// bAbsolute are accepted for callers written against the format's loaders and change nothing.
class TagFile {
public:
    static constexpr int LOAD_OK = 0;
    static constexpr int LOAD_FAILED = 1;

    TagFile() = default;
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    // A file of the file system, read whole (byte-order mark honoured, UTF-8 otherwise).
    int Load(const std::string& fileName, bool bOkToFail = false, bool bAbsolute = false);
    // A packaged text resource such as "Text/Eng/Menu" (see TextResource).
    int LoadFromResource(std::string_view fileName, bool bOkToFail = false, bool bAbsolute = false);
    // A resource already at hand; with none, answers LOAD_OK and leaves the tree untouched.
    int LoadFromResource(const TextResource* file, bool bOkToFail = false, bool bAbsolute = false);
    // Text in memory, such as a downloaded catalogue.
    int LoadFromData(std::string_view data, bool bOkToFail = false, bool bAbsolute = false);

    TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) { return m_root.GetDir(path, attr); }
    // The same operations on last's parent; none when last or its parent is missing.
    TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt) const;
    TagLine* GetNextTag(const TagLine* last) const;
    // "Dir/Sub/Key": the line Key in the directory Dir/Sub; a path without a separator names a root
    // line. None for an empty path and for one that ends with a separator.
    TagLine* GetTag(std::string_view path);

    TagDir m_root { "TagFile" };
    std::string m_name;

private:
    int Parse(std::string_view text);
    void ResetRoot();
};
