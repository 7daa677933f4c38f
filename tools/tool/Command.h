#pragma once
#include <string>
#include <vector>

// frandle-tool is assembled from command files; each registers one group ("store", "tagfile", ...)
// with its usage text. A command receives the arguments after its group name and returns the
// process exit code. The entry point answers "--help" for every group from the usage text, so a
// command never sees it; a bad call is told what is wrong in one line (Fail).
namespace ToolCommand {

using Function = int (*)(const std::vector<std::string>& args);

struct Registration {
    Registration(const char* group, Function function, const char* usage = nullptr);
};

// The value following `--name` in args, or fallback when it is absent.
std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback = {});
bool HasFlag(const std::vector<std::string>& args, const std::string& name);
// `--data-dir`, or the game's own data folder when it is not given.
std::string DataDir(const std::vector<std::string>& args);
// One line on standard error, "frandle-tool GROUP: WHAT (frandle-tool GROUP --help)"; returns 2.
int Fail(const char* group, const std::string& what);

} // namespace ToolCommand

#define FRANDLE_TOOL_CONCAT2(a, b) a##b
#define FRANDLE_TOOL_CONCAT(a, b) FRANDLE_TOOL_CONCAT2(a, b)
#define FRANDLE_TOOL_COMMAND(group, ...) \
    static const ToolCommand::Registration FRANDLE_TOOL_CONCAT(s_toolCommand_, __LINE__) { #group, __VA_ARGS__ }
