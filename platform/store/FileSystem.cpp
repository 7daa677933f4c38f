/*
 * Keeps the data and asset folder paths and gives whole-file access through the standard library.
 * The two paths live in function-local statics, filled on first use and replaced by the setters;
 * nothing else is kept between calls. Filesystem calls take an error code, so a missing file or
 * folder gives a plain false or empty result.
 */
#include "platform/store/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/runtime/Log.h"

namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset. With neither set the folder is relative, so it then depends
// on the working folder.
std::string DefaultDataPath()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/frandle";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/frandle";
    }
    return "frandle-data";
}

std::string& DataPath()
{
    static std::string path = DefaultDataPath();
    return path;
}

std::string& AssetFolder()
{
    static std::string path = "assets";
    return path;
}

// Matches the whole name, case-sensitively, by recursion. A '*' tries taking 0, 1, 2 and more
// characters: for "*.txt" and "a.txt", taking none fails on '.' against 'a', taking one leaves
// ".txt" on both sides, which matches.
bool Matches(std::string_view pattern, std::string_view name)
{
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern[0] == '*') {
        for (size_t i = 0; i <= name.size(); ++i) {
            if (Matches(pattern.substr(1), name.substr(i))) {
                return true;
            }
        }
        return false;
    }
    if (name.empty()) {
        return false;
    }
    return (pattern[0] == '?' || pattern[0] == name[0]) && Matches(pattern.substr(1), name.substr(1));
}

} // namespace

const std::string& FileSystem::PersistentDataPath() { return DataPath(); }
void FileSystem::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }
const std::string& FileSystem::AssetPath() { return AssetFolder(); }
void FileSystem::SetAssetPath(std::string path) { AssetFolder() = std::move(path); }

std::string FileSystem::AssetPathBesideExecutable(const char* argv0)
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    std::filesystem::path base = exe.parent_path();
    if (ec) {
        base = std::filesystem::absolute(std::filesystem::path(argv0 ? argv0 : ""), ec).parent_path();
    }
    // Beside the executable, or a few folders up (a build tree keeps one copy for all its programs).
    for (int up = 0; up <= MAX_ASSET_FOLDER_LEVELS_UP; ++up, base = base.parent_path()) {
        const std::filesystem::path candidate = base / "assets";
        // An "assets" folder counts only with config or fonts inside, so an unrelated one on the
        // way up is passed over. From /opt/game/build/bin the search looks there, then in
        // /opt/game/build, /opt/game and /opt.
        if (std::filesystem::is_directory(candidate / "config", ec) || std::filesystem::is_directory(candidate / "fonts", ec)) {
            return candidate.string();
        }
        if (!base.has_parent_path() || base.parent_path() == base) {
            break;
        }
    }
    return "assets";
}

std::string FileSystem::Join(std::string_view folder, std::string_view name)
{
    if (folder.empty()) {
        return std::string(name);
    }
    std::string path(folder);
    if (path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// An empty file gives an empty string, which callers can tell from a file that did not open.
std::optional<std::string> FileSystem::ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return content.str();
}

bool FileSystem::WriteAll(const std::string& path, std::string_view content)
{
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    // In the target's own folder, since a rename is atomic only within one filesystem; the process
    // id keeps two processes off the same temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("file: cannot write " + temp);
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushed before the check, so that an error such as a full disk shows before the rename
        // replaces the old file.
        out.flush();
        if (!out) {
            Log::Error("file: write failed for " + temp);
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        Log::Error("file: cannot replace " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool FileSystem::Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::Delete(const std::string& path)
{
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileSystem::CreateDirectories(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the result.
    return fs::is_directory(path, ec);
}

std::vector<std::string> FileSystem::List(const std::string& folder, std::string_view pattern)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (Matches(pattern, name)) {
            names.push_back(std::move(name));
        }
    }
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool FileSystem::IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Without the cast, bytes from 128 up are negative where char is signed and would count as
        // control characters: 0xC3, which starts many UTF-8 letters, would be -61.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    return true;
}
