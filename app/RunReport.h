#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Application;

// The JSON report written at exit: frame-time figures from the frame loop plus whatever the game
// adds (scenes, score, board, ...) through AddField.
class RunReport {
public:
    static void AddField(std::string name, std::function<nlohmann::ordered_json()> value);
    static nlohmann::ordered_json Build(const Application& app);
    static bool Write(const Application& app, const std::string& path);
    // Peak resident set size of this process, in MiB.
    static double PeakRssMb();
};
