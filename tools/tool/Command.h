#pragma once
#include <string>
#include <vector>

// frandle-tool is assembled from command files; each registers one group ("store", "tagfile", ...).
// A command receives the arguments after its group name and returns the process exit code.
namespace ToolCommand {

using Function = int (*)(const std::vector<std::string>& args);

struct Registration {
    Registration(const char* group, Function function);
};

// The value following `--name` in args, or fallback when it is absent.
std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback = {});
bool HasFlag(const std::vector<std::string>& args, const std::string& name);

} // namespace ToolCommand

#define FRANDLE_TOOL_CONCAT2(a, b) a##b
#define FRANDLE_TOOL_CONCAT(a, b) FRANDLE_TOOL_CONCAT2(a, b)
#define FRANDLE_TOOL_COMMAND(group, function) \
    static const ToolCommand::Registration FRANDLE_TOOL_CONCAT(s_toolCommand_, __LINE__) { #group, function }
