/*
 * Turns the command line into a ServicesOptions and finds the signing secret. Parse first fills in
 * default paths from the asset folder, then lets the arguments overwrite them, so the last of two
 * equal options wins; --fault is the exception and adds up. A failure is an empty optional, with
 * the reason left in the caller's error string. ResolveSecret is a separate step after Parse,
 * because it needs the final configPath when neither the option nor the environment gives a
 * secret.
 */
#include "tools/services/ServicesOptions.h"

#include "tools/services/ServicesServer.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef FRANDLE_SERVICES_ASSET_DIR
#define FRANDLE_SERVICES_ASSET_DIR "assets"
#endif

namespace {

// The whole text must be one number within low..high, both ends included. from_chars stops at the
// first character it cannot use, so "80x" leaves end short of the text's end and is refused, as
// are an empty text, a leading space and a plus sign. A number too large for T comes back as an
// error code, not as a wrapped value.
template <typename T>
std::optional<T> ParseNumber(const std::string& text, T low, T high)
{
    T value {};
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The packaged assets of this program: beside the executable or one or two folders up (an install
// or a build tree), never the working folder; the build's own copy when none is found.
std::string AssetFolder()
{
    // The error_code overloads keep a failed lookup from throwing; the search then falls through
    // to the built-in folder.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path base = exe.parent_path();
        // For /opt/f/bin/frandle-services this tries /opt/f/bin/assets, /opt/f/assets and
        // /opt/assets in that order. The rules file is the marker: an assets folder without it is
        // passed over.
        for (const auto& candidate : { base / "assets", base.parent_path() / "assets", base.parent_path().parent_path() / "assets" }) {
            if (std::filesystem::is_regular_file(candidate / "cashout/dev_rules.json", ec))
                return candidate.string();
        }
    }
    return FRANDLE_SERVICES_ASSET_DIR;
}

} // namespace

const char* ServicesOptions::Usage()
{
    return "usage: frandle-services [--host 127.0.0.1] [--port N (0 = any free port)] [--rules FILE]\n"
           "                        [--db FILE] [--secret S] [--config deployment.json] [--clock-ms N]\n"
           "                        [--fault ENDPOINT=FAULT]... [--max-seconds N] [--quiet] [--promo-dir DIR]\n"
           "  FAULT: delay:MS, status:CODE, broken, truncate, drop, drop-after, count:N, body:TEXT (comma-separated)\n"
           "  The secret defaults to FRANDLE_CASHOUT_SECRET, then \"cashout_secret\" in the deployment file.\n";
}

std::optional<ServicesOptions> ServicesOptions::Parse(int argc, char** argv, std::string& error)
{
    ServicesOptions options;
    const std::string assets = AssetFolder();
    options.rulesPath = assets + "/cashout/dev_rules.json";
    options.configPath = assets + "/config/deployment.json";
#ifdef FRANDLE_SERVICES_PROMO_DIR
    options.promoDir = FRANDLE_SERVICES_PROMO_DIR;
#endif

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i onto the option's value, so the loop does not read that value as an option of
        // its own. Call it once per option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // Parsing goes on after --help, so an unknown option behind it still fails the parse.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--host") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            options.host = *v;
        } else if (arg == "--port") {
            const auto v = value();
            const auto port = v ? ParseNumber<int>(*v, 0, 65535) : std::nullopt;
            if (!port) {
                // Without a value, error already holds the "needs a value" reason and is kept; the
                // range text is for a value that was given but refused.
                error = v ? "--port needs 0..65535" : error;
                return std::nullopt;
            }
            options.port = *port;
        } else if (arg == "--promo-dir") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            options.promoDir = *v;
        } else if (arg == "--rules" || arg == "--db" || arg == "--config" || arg == "--secret") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            if (arg == "--rules")
                options.rulesPath = *v;
            else if (arg == "--db")
                options.dbPath = *v;
            else if (arg == "--config")
                options.configPath = *v;
            else
                options.secret = *v;
        } else if (arg == "--clock-ms") {
            const auto v = value();
            const auto ms = v ? ParseNumber<int64_t>(*v, 0, INT64_MAX) : std::nullopt;
            if (!ms) {
                error = v ? "--clock-ms needs milliseconds since 1970" : error;
                return std::nullopt;
            }
            options.clockMs = *ms;
        } else if (arg == "--max-seconds") {
            const auto v = value();
            // The upper limit is 31,536,000 seconds, a year of 365 days, which still fits an int.
            const auto seconds = v ? ParseNumber<int>(*v, 0, 86'400 * 365) : std::nullopt;
            if (!seconds) {
                error = v ? "--max-seconds needs a number of seconds" : error;
                return std::nullopt;
            }
            options.maxSeconds = *seconds;
        } else if (arg == "--fault") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            // The split is at the first '=', so the fault text may hold more of them:
            // "/timestamp=body:a=b" gives "/timestamp" and "body:a=b". Without any '=' the
            // endpoint is the whole text, and the npos test below must refuse it before equals + 1
            // is used, since npos + 1 wraps to 0.
            const size_t equals = v->find('=');
            const std::string endpoint = v->substr(0, equals);
            if (equals == std::string::npos || !ServicesServer::IsServiceEndpoint(endpoint)) {
                error = "--fault needs ENDPOINT=FAULT with one of the service endpoints: " + *v;
                return std::nullopt;
            }
            auto fault = Fault::Parse(std::string_view(*v).substr(equals + 1), error);
            if (!fault)
                return std::nullopt;
            options.faults.emplace_back(endpoint, *fault);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

std::optional<std::string> ServicesOptions::ResolveSecret(std::string& error) const
{
    // An empty --secret counts as not given, and so does an empty environment variable; the search
    // then goes on to the next source.
    if (secret && !secret->empty())
        return secret;
    if (const char* env = std::getenv("FRANDLE_CASHOUT_SECRET"); env && *env)
        return std::string(env);

    std::ifstream file(configPath, std::ios::binary);
    if (!file) {
        error = "no signing secret: give --secret, set FRANDLE_CASHOUT_SECRET, or put \"cashout_secret\" in " + configPath;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, broken JSON gives a discarded value that is not an object, so it ends
    // in the same error as a missing key. The order of the tests matters: indexing a const object
    // is valid only for a key that contains() has confirmed.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || !json.contains("cashout_secret") || !json["cashout_secret"].is_string()
        || json["cashout_secret"].get<std::string>().empty()) {
        error = "no signing secret: " + configPath + " has no text \"cashout_secret\"";
        return std::nullopt;
    }
    return json["cashout_secret"].get<std::string>();
}
