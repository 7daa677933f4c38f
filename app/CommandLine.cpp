/*
 * Turns the argument list into a CommandLine value, or into an error text when an option is
 * unknown or its value is malformed. Parse walks the arguments once, and its value helper consumes
 * the word after an option. Numbers go through strict helpers that reject trailing text. Options
 * are not checked against each other, and a repeated option keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace {

// Succeeds only when the whole text is one number that fits T. An empty string, "12x" and an
// overflowing value all fail, as does "-1" for an unsigned T.
template<typename T>
bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& w, int& h)
{
    // Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails on "960x2".
    // Both sides must lie within 64 to 8192 inclusive. The outputs may already be written when
    // this fails; Parse then discards them with the whole object.
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

} // namespace

const char* CommandLine::Usage()
{
    return "usage: frandle [options]\n"
           "  --headless          draw offscreen, no window; fixed 1/60 s frames\n"
           "  --size WxH          window or surface size (headless default 540x960)\n"
           "  --data-dir DIR      persistent data folder (default: $XDG_DATA_HOME/frandle)\n"
           "  --config FILE       deployment configuration file\n"
           "  --scene NAME        start in this registered scene\n"
           "  --seed N            seed the random generator\n"
           "  --frames N          quit after N frames\n"
           "  --seconds S         quit after S seconds of game time\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --report FILE       write a JSON report at exit\n"
           "  --autoplay          a built-in player plays the game\n"
           "  --no-draw           draw no frame but the screenshot's (headless fast-forward)\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error)
{
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Advancing i here makes the loop skip the consumed word. The word is taken as it
            // stands, even if it starts with dashes.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--no-draw") {
            cl.noDraw = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the loop, so a bad option after --help still makes Parse fail.
            cl.help = true;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, cl.width, cl.height)) {
                // Keeps the "needs a value" text if the helper set one. This relies on the caller
                // passing in an empty error string.
                error = error.empty() ? "--size wants WxH, e.g. 540x960" : error;
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(cl.configFile)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(cl.report)) return std::nullopt;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) {
                error = "--seed wants a non-negative integer";
                return std::nullopt;
            }
            cl.seed = seed;
        } else if (a == "--frames") {
            int frames = 0;
            // The type is signed, so "-5" parses and needs its own range test, unlike the unsigned
            // seed.
            if (!value(v) || !ParseNumber(v, frames) || frames < 0) {
                error = "--frames wants a non-negative integer";
                return std::nullopt;
            }
            cl.frames = frames;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            try {
                size_t used = 0;
                const double s = std::stod(v, &used);
                // std::stod stops at the first character it cannot use: for "1.5abc" it returns
                // 1.5 with used at 3 of 6. Throwing here sends that case to the same handler as
                // stod's own exceptions for unreadable or out-of-range text.
                if (used != v.size() || s < 0) {
                    throw std::invalid_argument(v);
                }
                cl.seconds = s;
            } catch (const std::exception&) {
                error = "--seconds wants a non-negative number";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return cl;
}
