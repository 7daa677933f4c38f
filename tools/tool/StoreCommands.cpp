// frandle-tool store dump|set: look into and edit a player's settings store.
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"
#include "tools/tool/Command.h"

namespace {

constexpr const char* USAGE = "store dump|set: look into and edit a player's settings store\n"
                              "usage: frandle-tool store dump [--data-dir DIR]\n"
                              "       frandle-tool store set [--data-dir DIR] KEY int|float|string VALUE\n"
                              "dump prints every value as JSON; set writes one value and flushes it.\n"
                              "DIR defaults to the game's data folder.\n";

int Fail(const std::string& what) { return ToolCommand::Fail("store", what); }

// Needs a non-empty args, which StoreCommand has checked. On false the reason is already on
// standard error and the caller only has to return 1.
bool OpenStore(const std::vector<std::string>& args)
{
    const std::string dir = ToolCommand::DataDir(args);
    const std::string path = FileSystem::Join(dir, "settings.db");
    // Only dump insists on an existing file. For set, a missing one is passed on to Open.
    if (!FileSystem::Exists(path) && args[0] == "dump") {
        std::fprintf(stderr, "frandle-tool store: no settings store at %s (give --data-dir DIR)\n", path.c_str());
        return false;
    }
    if (!SettingsStore::Open(path)) {
        std::fprintf(stderr, "frandle-tool store: cannot open the settings store at %s\n", path.c_str());
        return false;
    }
    return true;
}

int Dump()
{
    // The ordered JSON type keeps insertion order, so keys come out in the order All() yields
    // them.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : SettingsStore::I().All()) {
        nlohmann::ordered_json entry;
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            // JSON numbers are held as double, so a stored float shows its exact widened value:
            // 0.1f prints as 0.10000000149011612.
            entry["value"] = *f;
        } else {
            entry["type"] = "string";
            // Whatever is neither int nor float is taken to be a string. If the store gains
            // another value type, std::get throws here until a branch is added.
            entry["value"] = std::get<std::string>(value);
        }
        out[key] = entry;
    }
    std::cout << out.dump(2) << "\n";
    return 0;
}

// Needs exactly three entries, key, type and value; StoreCommand checks the count. Numbers are
// checked in full before the setter is called, so a bad one changes nothing.
int Set(const std::vector<std::string>& positional)
{
    const std::string& key = positional[0];
    const std::string& type = positional[1];
    const std::string& text = positional[2];
    try {
        size_t used = 0;
        if (type == "int") {
            const long long v = std::stoll(text, &used);
            // stoll stops at the first character it cannot use: "12abc" gives used = 2 against a
            // size of 5 and is refused. "3000000000" fits long long but exceeds 2147483647, so it
            // is refused too rather than cut down to 32 bits.
            if (used != text.size() || v < INT32_MIN || v > INT32_MAX) {
                throw std::out_of_range(text);
            }
            SettingsStore::I().SetInt(key, static_cast<int32_t>(v));
        } else if (type == "float") {
            const float v = std::stof(text, &used);
            if (used != text.size()) {
                throw std::invalid_argument(text);
            }
            SettingsStore::I().SetFloat(key, v);
        } else if (type == "string") {
            SettingsStore::I().SetString(key, text);
        } else {
            return Fail("unknown type '" + type + "', one of int, float, string");
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "frandle-tool store: %s is not a valid %s\n", text.c_str(), type.c_str());
        return 1;
    }
    SettingsStore::I().Flush();
    return 0;
}

int StoreCommand(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return Fail("missing a command, dump or set");
    }
    if (args[0] != "dump" && args[0] != "set") {
        return Fail("unknown command '" + args[0] + "', dump or set");
    }
    // Option alone cannot tell an absent --data-dir from one without a value, hence the HasFlag
    // test. Only the second case is an error.
    if (ToolCommand::HasFlag(args, "--data-dir") && ToolCommand::Option(args, "--data-dir").empty()) {
        return Fail("--data-dir needs a folder");
    }
    std::vector<std::string> positional;
    // Starts after the command word and drops --data-dir with its value wherever they stand: "set
    // --data-dir D volume int -5" leaves volume, int and -5. Other words with a leading dash are
    // kept, so negative values work.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            ++i;
            continue;
        }
        positional.push_back(args[i]);
    }
    // A bad call is told so before anything opens, so it never leaves a new store behind.
    if (args[0] == "set" && positional.size() != 3) {
        return Fail("set needs KEY TYPE VALUE, got " + std::to_string(positional.size()) + " argument(s)");
    }
    Log::SetEnabled(false);
    if (!OpenStore(args)) {
        return 1;
    }
    if (args[0] == "dump") {
        return Dump();
    }
    return Set(positional);
}

} // namespace

FRANDLE_TOOL_COMMAND(store, StoreCommand, USAGE);
