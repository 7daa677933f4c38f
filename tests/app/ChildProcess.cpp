/*
 * Starts a program with stdout and stderr joined in one pipe, gathers its output until the pipe
 * ends or time runs out, then reaps it and reports an exit code or a signal. The binary paths the
 * tests pass in are built from the FRANDLE_BINARY_DIR macro.
 */
#include "tests/app/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds)
{
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered streams that
        // fork copied from the parent.
        _exit(127);
    }
    // The parent must close its write end, or read would never see the end of the output.
    close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        pollfd p { pipeFds[0], POLLIN, 0 };
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            // A timeout leaves exitCode at -1 and puts SIGKILL in signal.
            kill(pid, SIGKILL);
            break;
        }
        if (poll(&p, 1, left) <= 0) {
            continue;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::string FrandleBinary() { return FRANDLE_BINARY_DIR "/app/frandle"; }
std::string ToolBinary() { return FRANDLE_BINARY_DIR "/tools/frandle-tool"; }
