/*
 * Saves and loads whole texts in the persistent data folder. Both calls check the name before
 * joining it to the folder, so a refused name never becomes a path. Failures come back as false or
 * none, and their log lines appear only while debug is on.
 */
#include "cash_sdk/QoBase.h"

#include "platform/store/FileSystem.h"

bool QoBase::SaveFile(const std::string& filename, const std::string& data)
{
    if (!FileSystem::IsPlainFileName(filename)) {
        LogException("save file to " + filename + "catch exception", "not a plain file name");
        return false;
    }
    const std::string folder = FileSystem::PersistentDataPath();
    // Runs before each write because the folder may not exist yet.
    FileSystem::CreateDirectories(folder);
    // WriteAll replaces the file by a rename, so a crash mid-write leaves the previous cache intact.
    if (!FileSystem::WriteAll(FileSystem::Join(folder, filename), data)) {
        LogException("save file to " + filename + "catch exception", "write failed");
        return false;
    }
    return true;
}

std::optional<std::string> QoBase::LoadFile(const std::string& filename)
{
    if (!FileSystem::IsPlainFileName(filename)) {
        LogException("read file with " + filename + "catch exception", "not a plain file name");
        return std::nullopt;
    }
    const std::string path = FileSystem::Join(FileSystem::PersistentDataPath(), filename);
    // A missing file gives none without a log line, which sets it apart from a file that exists
    // but cannot be read.
    if (!FileSystem::Exists(path)) {
        return std::nullopt;
    }
    std::optional<std::string> text = FileSystem::ReadAll(path);
    if (!text) {
        LogException("read file with " + filename + "catch exception", "read failed");
    }
    return text;
}
