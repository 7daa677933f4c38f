/*
 * Lets tests run the tool as a separate process and look at the result as plain values. Input and
 * outputs pass through temporary files that are deleted before Run returns. The arguments and env
 * texts reach the shell as given, so callers quote paths themselves.
 */
#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/FileSystem.h"

// Runs the built frandle-tool through the shell, with standard input from a text, and collects its
// exit code, standard output and standard error.
struct ToolRun {
    int code { -1 };
    std::string out;
    std::string err;

    static std::string Quote(const std::string& s)
    {
        std::string q = "'";
        for (char c : s) {
            // Inside single quotes only the quote itself is special to the shell, so each one
            // closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return q + "'";
    }

    static ToolRun Run(const std::string& arguments, const std::string& input = {}, const std::string& env = {})
    {
        // Separates runs within one process; the process id separates test processes running side
        // by side.
        static int counter = 0;
        std::string base = (std::filesystem::temp_directory_path()
            / ("frandle-tool-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
        FileSystem::WriteAll(base + ".in", input);
        std::string command = env + " " + Quote(FRANDLE_BINARY_DIR "/tools/frandle-tool") + " " + arguments + " < "
            + Quote(base + ".in") + " > " + Quote(base + ".out") + " 2> " + Quote(base + ".err");
        ToolRun run;
        int status = std::system(command.c_str());
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = FileSystem::ReadAll(base + ".out").value_or("");
        run.err = FileSystem::ReadAll(base + ".err").value_or("");
        for (const char* ext : { ".in", ".out", ".err" }) {
            std::filesystem::remove(base + ext);
        }
        return run;
    }
};
