/*
 * Keeps the game's report fields as pairs of name and function and joins them with the frame
 * loop's figures into one JSON document. AddField only stores the function; Build calls it, so add
 * fields before the report is built.
 */
#include "app/RunReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime/Application.h"
#include "platform/store/FileSystem.h"

namespace {

std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>>& Fields()
{
    // A local static exists from its first use, so fields can be added even during static
    // initialisation.
    static std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> fields;
    return fields;
}

// Keeps three decimals: 16.66667 becomes 16.667.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

} // namespace

void RunReport::AddField(std::string name, std::function<nlohmann::ordered_json()> value)
{
    Fields().emplace_back(std::move(name), std::move(value));
}

double RunReport::PeakRssMb()
{
    // Zeroed because the call's result is not checked: a failure reports 0.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux reports KiB
}

nlohmann::ordered_json RunReport::Build(const Application& app)
{
    const Application::Stats& stats = app.GetStats();
    nlohmann::ordered_json report;
    report["frames"] = stats.frames;
    report["game_seconds"] = Round3(stats.gameSeconds);
    report["update_ms_p50"] = Round3(stats.updateMs.Percentile(0.50));
    report["update_ms_p99"] = Round3(stats.updateMs.Percentile(0.99));
    report["draw_ms_p50"] = Round3(stats.drawMs.Percentile(0.50));
    report["draw_ms_p99"] = Round3(stats.drawMs.Percentile(0.99));
    report["frame_ms_p50"] = Round3(stats.frameMs.Percentile(0.50));
    report["frame_ms_p99"] = Round3(stats.frameMs.Percentile(0.99));
    report["frame_ms_max"] = Round3(stats.frameMs.Percentile(1.0));
    report["frames_over_16ms"] = stats.framesOver16ms;
    report["peak_rss_mb"] = Round3(PeakRssMb());
    report["store_commits"] = stats.storeCommits;
    for (const auto& [name, value] : Fields()) {
        // A field named like an earlier one replaces its value.
        report[name] = value();
    }
    return report;
}

bool RunReport::Write(const Application& app, const std::string& path)
{
    return FileSystem::WriteAll(path, Build(app).dump(2) + "\n");
}
