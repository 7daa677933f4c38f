/*
 * Turns a command line into one call of a registered command. Registration objects in the command
 * files fill the registry before main starts; main looks up the group, sets the asset path and
 * either prints the group's usage or passes on the remaining arguments. The command's return value
 * becomes the exit code. The argument helpers here work on that same list.
 */
#include "tools/tool/Command.h"

#include "platform/store/FileSystem.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/store/FileSystem.h"

namespace {

struct Entry {
    ToolCommand::Function function { nullptr };
    // Null when the group gave no usage text; main then leaves --help to the command.
    const char* usage { nullptr };
};

// A local static is built on first use, so it is ready whichever file's Registration runs first. A
// map at namespace scope could still be unbuilt at that point. The map also keeps the group lists
// sorted by name.
std::map<std::string, Entry>& Registry()
{
    static std::map<std::string, Entry> registry;
    return registry;
}

std::string GroupList()
{
    std::string list;
    for (const auto& [name, entry] : Registry()) {
        list += (list.empty() ? "" : " ") + name;
    }
    return list;
}

// The bare word "help" counts only in place of a group. After a group name main looks for --help
// and -h alone.
bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

int Help()
{
    std::printf("usage: frandle-tool GROUP COMMAND [OPTIONS]   (frandle-tool GROUP --help for a group)\n"
                "looks into and edits the game's data; commands that read the player's data use the game's\n"
                "data folder (%s) unless --data-dir is given\n\ngroups:\n",
        FileSystem::PersistentDataPath().c_str());
    for (const auto& [name, entry] : Registry()) {
        std::string first = entry.usage ? entry.usage : "";
        // Keeps the first line of the usage text, or all of it when it has no newline.
        first = first.substr(0, first.find('\n'));
        std::printf("  %-9s %s\n", name.c_str(), first.c_str());
    }
    return 0;
}

} // namespace

ToolCommand::Registration::Registration(const char* group, Function function, const char* usage)
{
    // If two files register the same group, the one constructed later replaces the other.
    Registry()[group] = Entry { function, usage };
}

std::string ToolCommand::Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback)
{
    // Writing i + 1 < size keeps an empty list from underflowing and ignores a name in last place,
    // which has no value. The first match wins, and the next argument is returned even if it looks
    // like an option.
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

std::string ToolCommand::DataDir(const std::vector<std::string>& args) { return Option(args, "--data-dir", FileSystem::PersistentDataPath()); }

int ToolCommand::Fail(const char* group, const std::string& what)
{
    std::fprintf(stderr, "frandle-tool %s: %s (frandle-tool %s --help)\n", group, what.c_str(), group);
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "frandle-tool: missing a group, one of: %s (frandle-tool --help)\n", GroupList().c_str());
        return 2;
    }
    const std::string group = argv[1];
    if (IsHelp(group)) {
        return Help();
    }
    const auto found = Registry().find(group);
    if (found == Registry().end()) {
        std::fprintf(stderr, "frandle-tool: unknown group '%s', one of: %s (frandle-tool --help)\n", group.c_str(), GroupList().c_str());
        return 2;
    }
    // Deployment settings and packaged files come with the program, wherever it is run from.
    FileSystem::SetAssetPath(FileSystem::AssetPathBesideExecutable(argv[0]));
    // Skips the program name and the group; with argc 2 the range is empty.
    std::vector<std::string> args(argv + 2, argv + argc);
    const Entry& entry = found->second;
    if (entry.usage) {
        for (const std::string& a : args) {
            if (a == "--help" || a == "-h") {
                std::fputs(entry.usage, stdout);
                return 0;
            }
        }
    }
    return entry.function(args);
}
