#include "tools/tool/Command.h"

#include "platform/store/FileSystem.h"

#include <cstdio>
#include <map>
#include <string>

namespace {
std::map<std::string, ToolCommand::Function>& Registry()
{
    static std::map<std::string, ToolCommand::Function> registry;
    return registry;
}
} // namespace

ToolCommand::Registration::Registration(const char* group, Function function) { Registry()[group] = function; }

std::string ToolCommand::Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback)
{
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            return args[i + 1];
        }
    }
    return fallback;
}

bool ToolCommand::HasFlag(const std::vector<std::string>& args, const std::string& name)
{
    for (const std::string& a : args) {
        if (a == name) {
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv)
{
    if (argc < 2 || Registry().find(argv[1]) == Registry().end()) {
        std::fprintf(stderr, "usage: frandle-tool GROUP ...\ngroups:");
        for (const auto& [name, fn] : Registry()) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Deployment settings and packaged files come with the program, wherever it is run from.
    FileSystem::SetAssetPath(FileSystem::AssetPathBesideExecutable(argv[0]));
    std::vector<std::string> args(argv + 2, argv + argc);
    return Registry()[argv[1]](args);
}
