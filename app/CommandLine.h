#pragma once
#include <optional>
#include <string>
#include <vector>

// The executable's options.
struct CommandLine {
    bool headless { false };
    int width { 0 }; // 0: 540 x 960 headless, a portrait window otherwise
    int height { 0 };
    std::string dataDir;
    std::string configFile;
    std::string scene;
    std::optional<uint64_t> seed;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string report;
    bool autoplay { false };
    // Headless fast-forward: only the frame whose screenshot is asked for is drawn.
    bool noDraw { false };
    bool help { false };

    // Parses argv; on a bad option answers nullopt and sets error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
