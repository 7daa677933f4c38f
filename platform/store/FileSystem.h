#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application's folders and whole-file access. Paths passed in are used as given; callers that
// build a path from outside text must keep it to a plain file name (see IsPlainFileName).
class FileSystem {
public:
    // The persistent data folder: $XDG_DATA_HOME/frandle (or ~/.local/share/frandle) unless set.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The read-only packaged asset folder.
    static const std::string& AssetPath();
    static void SetAssetPath(std::string path);
    // The asset folder of an installed or built program, found from where its executable lives (never
    // from the working folder): "assets" beside it, or up to MAX_ASSET_FOLDER_LEVELS_UP folders up.
    // argv0 is used only when the running executable cannot be resolved; "assets" when none exists.
    static constexpr int MAX_ASSET_FOLDER_LEVELS_UP = 3;
    static std::string AssetPathBesideExecutable(const char* argv0);

    static std::string Join(std::string_view folder, std::string_view name);
    static std::optional<std::string> ReadAll(const std::string& path);
    // Writes to a temporary file beside the target and renames it over, so a reader sees either the
    // old or the new content, never half of one.
    static bool WriteAll(const std::string& path, std::string_view content);
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    // Names (not paths) of the files in folder whose names match a pattern with '*' and '?'.
    static std::vector<std::string> List(const std::string& folder, std::string_view pattern = "*");
    // True for a name without folder separators, "..", or control characters.
    static bool IsPlainFileName(std::string_view name);
};
