// frandle-tool sign --secret S: the cash-out signature of the body on standard input.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoDeployment.h"
#include "tools/tool/Command.h"

namespace {

int Sign(const std::vector<std::string>& args)
{
    // Accepts nothing but --secret followed by a value. The value is skipped unread, so it may
    // itself begin with dashes. If the pair is repeated, Option takes the first one.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--secret" && i + 1 < args.size()) {
            ++i;
        } else {
            return ToolCommand::Fail("sign", args[i] == "--secret" ? "--secret needs a value" : "unknown argument '" + args[i] + "'");
        }
    }
    std::string secret = ToolCommand::Option(args, "--secret");
    // An empty --secret value is treated like an absent one and falls back to the deployment
    // secret.
    if (secret.empty()) {
        secret = QoDeployment::Secret();
    }
    if (secret.empty()) {
        return ToolCommand::Fail("sign", "no secret: give --secret or configure one");
    }
    std::cin >> std::noskipws;
    // The body is signed as read, whitespace included, so one extra newline at its end gives a
    // different signature.
    const std::string body((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // The secret follows the body with no separator: body "abc" and secret "xyz" hash "abcxyz".
    std::printf("%s\n", QoBase::MD5(body + secret).c_str());
    return 0;
}

} // namespace

constexpr const char* USAGE = "sign: the cash-out signature of the body on standard input\n"
                              "usage: frandle-tool sign [--secret S] < body\n"
                              "prints MD5(body + secret) as the \"sign\" header carries it; without --secret the\n"
                              "deployment secret (FRANDLE_CASHOUT_SECRET or the deployment file) is used\n";

FRANDLE_TOOL_COMMAND(sign, Sign, USAGE);
