#pragma once
#include <string>
#include <string_view>

// Deployment settings that are not code: hosts, secrets, the save password, store links. They come
// from the JSON object in <asset folder>/config/deployment.json, and an environment variable, when
// set and not empty, overrides the file. The repository ships development values only.
//
// Adding a setting needs no change here: call Get with its key, its variable and a fallback.
class DeploymentConfig {
public:
    static constexpr const char* FILE_NAME = "config/deployment.json";

    // The environment variable (when envVar is given, set and not empty), else the file's value
    // for key (a string as it is, a number or boolean as its JSON text), else fallback.
    static std::string Get(std::string_view key, const char* envVar, std::string_view fallback = {});

    // The password of the encrypted record store: "save_password", overridden by FRANDLE_SAVE_PASSWORD.
    static std::string SavePassword();

    // Reads the settings from this file instead of the asset folder's (the executable's --config);
    // an empty path goes back to the asset folder.
    static void SetFilePath(std::string path);

    // Forgets the file read so far; the next Get reads it again. The file is also read again when
    // the asset folder changes.
    static void Reload();
};
