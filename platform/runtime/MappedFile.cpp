/*
 * Opens a regular file as one read-only block of bytes, trying mmap first where it is available
 * and otherwise reading the file into a vector. Both ways fill the same pointer and size, so
 * callers need not know which one ran. The mapped flag tells the destructor whether there is a
 * mapping to undo; the vector frees itself.
 */
#include "platform/runtime/MappedFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define FRANDLE_HAS_MMAP 1
#endif

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path, std::string& error)
{
    std::error_code why;
    const auto status = std::filesystem::status(path, why);
    if (why || !std::filesystem::exists(status)) {
        error = "cannot open " + path;
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        // A folder opens as a stream too, and reports a size no read can fill.
        error = "not a file: " + path;
        return nullptr;
    }
    std::shared_ptr<MappedFile> file(new MappedFile());
#if defined(FRANDLE_HAS_MMAP)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path;
        return nullptr;
    }
    struct stat info { };
    // Failure here is not fatal: a failed fstat, a zero size (which mmap rejects) or a failed mmap
    // leaves m_mapped false and falls through to the stream read.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* at = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            file->m_data = static_cast<const unsigned char*>(at);
            file->m_size = size_t(info.st_size);
            file->m_mapped = true;
        }
    }
    ::close(fd);
    // A mapping outlives the descriptor it was made from, so the descriptor is already closed by
    // now.
    if (file->m_mapped) {
        return file;
    }
#endif
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    // One sized read: the byte-by-byte stream copy cost a tenth of a second per start in debug builds.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        file->m_copy.resize(size_t(size));
        if (!in.read(reinterpret_cast<char*>(file->m_copy.data()), size)) {
            // A short read, for instance from a file that shrank after it was measured, drops the
            // partial bytes and ends in the error below.
            file->m_copy.clear();
        }
    }
    if (file->m_copy.empty()) {
        error = "empty file " + path;
        return nullptr;
    }
    file->m_data = file->m_copy.data();
    file->m_size = file->m_copy.size();
    return file;
}

MappedFile::~MappedFile()
{
#if defined(FRANDLE_HAS_MMAP)
    if (m_mapped) {
        ::munmap(const_cast<unsigned char*>(m_data), m_size);
    }
#endif
}
