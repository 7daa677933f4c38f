/*
 * Loads a tag tree from a file, a packaged resource or memory and finds entries in it by path. The
 * loaders empty the root before they read, then hand the text to Parse, so node pointers from an
 * earlier load are dead even when the new one fails. Only a null resource leaves the old tree in
 * place.
 */
#include "data/TagFile.h"

#include "data/TagParser.h"
#include "data/TextResource.h"
#include "platform/crypto/TextDecoding.h"
#include "platform/store/FileSystem.h"

void TagFile::ResetRoot()
{
    m_root.Clear();
    m_root.m_parent = nullptr;
}

int TagFile::Parse(std::string_view text)
{
    TagParser parser(text);
    return parser.Parse(m_root) ? LOAD_OK : LOAD_FAILED;
}

int TagFile::Load(const std::string& fileName, bool, bool)
{
    ResetRoot();
    std::optional<std::string> bytes = FileSystem::ReadAll(fileName);
    if (!bytes) {
        return LOAD_FAILED;
    }
    std::optional<std::string> text = TextDecoding::Decode(*bytes, TextDecoding::Invalid::Replace);
    return text ? Parse(*text) : LOAD_FAILED;
}

int TagFile::LoadFromResource(std::string_view fileName, bool, bool)
{
    ResetRoot();
    std::optional<TextResource> resource = TextResource::Load(fileName);
    return resource ? Parse(resource->GetText()) : LOAD_FAILED;
}

int TagFile::LoadFromResource(const TextResource* file, bool, bool)
{
    // Must come before ResetRoot, or a null resource would wipe the tree.
    if (!file) {
        return LOAD_OK;
    }
    ResetRoot();
    return Parse(file->GetText());
}

int TagFile::LoadFromData(std::string_view data, bool, bool)
{
    ResetRoot();
    return Parse(data);
}

TagDir* TagFile::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) const
{
    if (!last || !last->m_parent) {
        return nullptr;
    }
    return last->m_parent->GetNextDir(last, attr);
}

TagLine* TagFile::GetNextTag(const TagLine* last) const
{
    if (!last || !last->m_parent) {
        return nullptr;
    }
    return last->m_parent->GetNextTag(last);
}

TagLine* TagFile::GetTag(std::string_view path)
{
    if (path.empty() || path.back() == '/' || path.back() == '\\') {
        return nullptr;
    }
    // "Dir/Sub/Key" splits at index 7 into "Dir/Sub" and "Key". "/Key" leaves an empty directory
    // path, which GetDir answers with the root. Directory names match in any case, the key only
    // exactly.
    size_t separator = path.find_last_of("/\\");
    if (separator == std::string_view::npos) {
        return m_root.GetTag(path);
    }
    TagDir* dir = m_root.GetDir(path.substr(0, separator));
    return dir ? dir->GetTag(path.substr(separator + 1)) : nullptr;
}
