#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A whole file's bytes, read-only, for readers that take a file from memory (font faces). Mapped
// where the system can, so only the pages a reader touches are loaded, and they are the system's
// file cache (shared, and dropped under memory pressure) rather than a private copy of the file.
// Where mapping fails the bytes are read into memory instead; readers see no difference.
//
// The file must not be rewritten in place while it is open (packaged assets never are; a file
// replaced by renaming over it is fine).
class MappedFile {
public:
    // None, with the reason in `error`, for a missing, unreadable or empty file.
    static std::shared_ptr<const MappedFile> Open(const std::string& path, std::string& error);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool IsMapped() const { return m_mapped; }

private:
    MappedFile() = default;

    const unsigned char* m_data { nullptr };
    size_t m_size { 0 };
    bool m_mapped { false };
    std::vector<unsigned char> m_copy; // the bytes, when the file could not be mapped
};
