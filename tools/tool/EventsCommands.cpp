// frandle-tool events dump: the event records the reference event log stored, as JSON.
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/net/WebRequest.h"
#include "tools/tool/Command.h"

namespace {

// Returns 2, the exit code for a bad call, so Events can return its result directly.
int Usage()
{
    std::fprintf(stderr,
        "usage: frandle-tool events dump --host URL [--event NAME]\n"
        "prints the records the event log service stored, oldest first, one JSON array;\n"
        "--event keeps only records of that event name (\"ev\")\n");
    return 2;
}

int Events(const std::vector<std::string>& args)
{
    if (args.empty() || args[0] != "dump") {
        return Usage();
    }
    std::string host = ToolCommand::Option(args, "--host");
    // An empty value counts as a missing one, since Option returns an empty string for both.
    if (host.empty()) {
        return Usage();
    }
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    auto request = WebRequest::Get(host + "/admin/events");
    request->SetTimeoutMs(10'000);
    // The limit is 256 << 20 = 268435456 bytes, or 256 MiB.
    request->SetMaxResponseBytes(size_t { 256 } << 20);
    if (request->SendAndWait() != WebResult::Success) {
        std::fprintf(stderr, "events: %s answered no list: %s (HTTP %ld)\n", host.c_str(), request->GetError().c_str(), request->GetResponseCode());
        return 1;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object and so fails the next check. That check must look for "events" before indexing,
    // because a const object may not be indexed by an absent key.
    const nlohmann::json body = nlohmann::json::parse(request->GetText(), nullptr, false);
    if (!body.is_object() || !body.contains("events") || !body["events"].is_array()) {
        std::fprintf(stderr, "events: %s answered something other than an event list\n", host.c_str());
        return 1;
    }
    const std::string only = ToolCommand::Option(args, "--event");
    nlohmann::json out = nlohmann::json::array();
    for (const auto& row : body["events"]) {
        const nlohmann::json record = row.value("record", nlohmann::json());
        // A row without a record yields null here: it is printed as null when there is no filter
        // and dropped when there is one.
        if (!only.empty() && (!record.is_object() || record.value("ev", "") != only)) {
            continue;
        }
        out.push_back(record);
    }
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

} // namespace

// No usage text is registered, so main does not answer --help for this group and Events prints its
// own usage.
FRANDLE_TOOL_COMMAND(events, Events);
