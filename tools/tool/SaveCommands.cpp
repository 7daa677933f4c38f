// frandle-tool save encrypt|decrypt [--password P]: the encrypted record format, standard input to
// standard output.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "framework/DeploymentConfig.h"
#include "framework/WzSaver.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"
#include "tools/tool/Command.h"

namespace {

// Reads up to the end of input with whitespace kept, so for encrypt a final newline in the piped
// text becomes part of the encrypted record.
std::string ReadStandardInput()
{
    std::cin >> std::noskipws;
    return std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
}

// The reason WzSaver logged for a failed decrypt, as one line.
std::string DecryptFailure(const Log::Capture& capture)
{
    const std::string marker = "WzSaver: cannot decrypt: ";
    const std::string& text = capture.Text();
    // The last occurrence is taken, so the newest message wins if the capture holds several. The
    // reason runs from the end of the marker to the line break, or to the end of the text when
    // there is none.
    size_t at = text.rfind(marker);
    if (at == std::string::npos) {
        return "not an encrypted record";
    }
    size_t start = at + marker.size();
    size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int Save(const std::vector<std::string>& args)
{
    // Testing for an empty list first keeps args[0] valid. With no arguments both flags are false
    // and the call is refused below.
    const bool encrypt = !args.empty() && args[0] == "encrypt";
    const bool decrypt = !args.empty() && args[0] == "decrypt";
    if (!encrypt && !decrypt) {
        return ToolCommand::Fail("save", args.empty() ? "missing a command, encrypt or decrypt" : "unknown command '" + args[0] + "', encrypt or decrypt");
    }
    std::string password = ToolCommand::Option(args, "--password");
    // The deployment password is looked up only when --password is absent or empty, so --assets
    // has no effect next to a given password. The asset path must be set before SavePassword is
    // called, as it replaces the one main chose.
    if (password.empty()) {
        if (std::string assets = ToolCommand::Option(args, "--assets"); !assets.empty()) {
            FileSystem::SetAssetPath(assets);
        }
        Log::SetEnabled(false);
        password = DeploymentConfig::SavePassword();
    }
    // Checked before standard input is read, so a call without a password ends at once instead of
    // waiting for input.
    if (password.empty()) {
        return ToolCommand::Fail("save", "no password: give --password or configure the save password");
    }
    const std::string input = ReadStandardInput();
    if (encrypt) {
        auto record = WzSaver::Encrypt(input, password);
        if (!record) {
            std::fprintf(stderr, "save encrypt: %s\n", record.Error().c_str());
            return 1;
        }
        // The newline added here does no harm to a later decrypt, which trims whitespace around
        // the record.
        std::printf("%s\n", record.Value().c_str());
        return 0;
    }
    Log::SetEnabled(false);
    // The capture has to exist before TryDecrypt runs, because DecryptFailure finds the reason in
    // its text.
    Log::Capture capture;
    std::string plain;
    size_t first = input.find_first_not_of(" \t\r\n");
    std::string record = first == std::string::npos ? std::string() : input.substr(first);
    // For " abc\n" the first cut leaves "abc\n", the last kept character is at 2, and erase(3)
    // gives "abc". On an empty record find_last_not_of returns npos, npos + 1 wraps to 0, and
    // erase(0) is valid.
    record.erase(record.find_last_not_of(" \t\r\n") + 1);
    if (!WzSaver::TryDecrypt(record, password, plain)) {
        std::fprintf(stderr, "save decrypt: %s\n", record.empty() ? "empty input" : DecryptFailure(capture).c_str());
        return 1;
    }
    // Written by length and without an added newline, so zero bytes survive and the output is
    // exactly the decrypted text.
    std::fwrite(plain.data(), 1, plain.size(), stdout);
    return 0;
}

} // namespace

constexpr const char* USAGE = "save encrypt|decrypt: the encrypted record format, standard input to standard output\n"
                              "usage: frandle-tool save encrypt|decrypt [--password P] [--assets DIR] < input\n"
                              "encrypt: the record text of standard input (Base64 of IV + DES-CBC ciphertext)\n"
                              "decrypt: the plain text of the record on standard input; exits 1 when it does not decrypt\n"
                              "without --password the deployment save password is used (FRANDLE_SAVE_PASSWORD, or\n"
                              "save_password in DIR/config/deployment.json)\n";

FRANDLE_TOOL_COMMAND(save, Save, USAGE);
