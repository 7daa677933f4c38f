// frandle-tool qoconfig parse FILE: reads a cash-out configuration answer as the SDK does.
#include <cstdio>
#include <iostream>

#include "cash_sdk/QoConfig.h"
#include "cash_sdk/QoPopManager.h"
#include "platform/store/FileSystem.h"
#include "tools/tool/Command.h"

namespace {

int Qoconfig(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return ToolCommand::Fail("qoconfig", "missing a command, parse");
    }
    if (args[0] != "parse") {
        return ToolCommand::Fail("qoconfig", "unknown command '" + args[0] + "', parse");
    }
    // The command word is args[0] and the file args[1], so a valid call has exactly two arguments.
    // One means the file is missing, three or more that something extra was given.
    if (args.size() != 2) {
        return ToolCommand::Fail("qoconfig", args.size() < 2 ? "parse needs a FILE" : "parse takes one FILE");
    }
    const std::optional<std::string> text = FileSystem::ReadAll(args[1]);
    if (!text) {
        std::fprintf(stderr, "qoconfig: cannot read %s\n", args[1].c_str());
        return 1;
    }
    std::string error;
    // Parse leaves its reason in error when it returns nothing. The same string is reused for the
    // rules further down, so it must be printed before that.
    const std::optional<QoConfig> cfg = QoConfig::Parse(*text, error);
    if (!cfg) {
        std::fprintf(stderr, "qoconfig: %s\n", error.c_str());
        return 1;
    }
    QoJson::Json out = cfg->ToJson();
    // Whether the SDK could also build its rules from it (an open configuration only).
    if (cfg->IsOK()) {
        // Only success or failure matters, so the created manager is dropped at once. Unreadable
        // rules are reported inside the JSON and the exit code stays 0, because the configuration
        // itself was parsed.
        const bool rulesReadable = QoPopManager::Create(*cfg, error) != nullptr;
        out["rulesReadable"] = rulesReadable;
        if (!rulesReadable) {
            out["rulesError"] = error;
        }
    }
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default one
    // would throw.
    std::cout << out.dump(2, ' ', false, QoJson::Json::error_handler_t::replace) << "\n";
    return 0;
}

} // namespace

// The text up to the first newline is also this group's entry in the list that main prints for
// --help.
constexpr const char* USAGE = "qoconfig parse: reads a cash-out configuration answer as the SDK does\n"
                              "usage: frandle-tool qoconfig parse FILE\n"
                              "prints the parsed configuration as JSON, or exits 1 with the reason\n";

FRANDLE_TOOL_COMMAND(qoconfig, Qoconfig, USAGE);
