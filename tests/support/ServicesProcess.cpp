/*
 * Runs the server as a child process and controls it through its admin endpoints. Start forks and
 * executes the binary with its output on a pipe and its errors in a log file, then takes the URL
 * and port from the first line printed. The admin calls build on that URL, so they need a
 * successful Start. m_pid tells whether a child is left to stop; Stop clears it, which lets the
 * destructor call Stop again without harm.
 */
#include "tests/support/ServicesProcess.h"

#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

constexpr const char* URL_PREFIX = "frandle-services listening on ";
constexpr int START_TIMEOUT_MS = 15'000;
constexpr int STOP_TIMEOUT_MS = 5'000;

std::string TempFolder()
{
    // A TMPDIR that is set but empty counts as unset.
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// The first line the server prints, or none when it closes its output or the time runs out.
std::optional<std::string> ReadFirstLine(int fd)
{
    std::string line;
    // One deadline covers the whole line, so a server that prints slowly cannot stretch the wait
    // byte by byte.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd entry { fd, POLLIN, 0 };
        const int ready = poll(&entry, 1, static_cast<int>(left));
        // An interrupted poll starts over with the time left worked out afresh.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the write end was closed, for example because the child exited; a line
        // without its newline is dropped.
        if (got <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line.push_back(c);
    }
}

} // namespace

std::string ServicesProcess::BinaryPath()
{
    return FRANDLE_BINARY_DIR "/tools/services/frandle-services";
}

std::unique_ptr<ServicesProcess> ServicesProcess::Start(const Options& options, std::string* error)
{
    auto fail = [&](const std::string& reason) -> std::unique_ptr<ServicesProcess> {
        if (error)
            *error = reason;
        return nullptr;
    };

    // Created first so that the destructor removes the log file on every failure after m_logPath
    // is set. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<ServicesProcess> process(new ServicesProcess());
    std::string logTemplate = TempFolder() + "/frandle-services-XXXXXX.log";
    // The 4 is the length of ".log", which mkostemps needs to find the X characters before it. It
    // replaces them in place, so logTemplate then holds the real path.
    const int logFd = mkostemps(logTemplate.data(), 4, O_CLOEXEC);
    if (logFd < 0)
        return fail("cannot create a log file in " + TempFolder());
    process->m_logPath = logTemplate;

    int output[2] = { -1, -1 };
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(logFd);
        return fail("cannot create a pipe");
    }

    // Everything the child needs is built before fork: after it, only exec-safe calls run.
    const std::string binary = BinaryPath();
    // Port 0 lets the system pick a free port, so the real one is known only from the server's
    // first line.
    std::vector<std::string> args { binary, "--port", "0" };
    bool hasMaxSeconds = false;
    for (const auto& arg : options.args)
        hasMaxSeconds = hasMaxSeconds || arg == "--max-seconds";
    // A maxSeconds of zero or less starts the server without this option.
    if (!hasMaxSeconds && options.maxSeconds > 0) {
        args.push_back("--max-seconds");
        args.push_back(std::to_string(options.maxSeconds));
    }
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here on. execve needs the
    // closing null pointer.
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The caller's entries come before the inherited ones, so a lookup that takes the first match,
    // as glibc's getenv does, finds them first.
    std::vector<std::string> envText = options.env;
    std::vector<char*> envp;
    for (auto& entry : envText)
        envp.push_back(entry.data());
    for (char** entry = environ; entry && *entry; ++entry)
        envp.push_back(*entry);
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(output[0]);
        close(output[1]);
        close(logFd);
        return fail("cannot fork");
    }
    if (pid == 0) {
        // The server dies with the test process, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, no death signal would ever come, so the child
        // checks that its parent is still the same.
        if (getppid() != parent)
            _exit(127);
        // The signal mask survives execve; a SIGTERM blocked in the test process would stay
        // blocked in the server and Stop would have to kill it.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // The copies made by dup2 lack the close-on-exec flag, so they survive execve while the
        // original descriptors close.
        dup2(output[1], STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        execve(binary.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    process->m_pid = pid;
    // While the parent held its own write end, the child's exit would not end the pipe, and
    // ReadFirstLine would wait the full 15 seconds.
    close(output[1]);
    close(logFd);

    const auto line = ReadFirstLine(output[0]);
    close(output[0]);
    if (!line || line->rfind(URL_PREFIX, 0) != 0) {
        // Stopping first gives the exit code and a finished log, which is read before the
        // destructor deletes it.
        const auto status = process->Stop();
        return fail("frandle-services did not start (exit " + (status ? std::to_string(*status) : std::string("killed"))
            + ", first line \"" + line.value_or("") + "\"): " + process->LogText());
    }
    process->m_url = line->substr(std::string(URL_PREFIX).size());
    // The last colon is the one before the port; the first belongs to the scheme.
    const size_t colon = process->m_url.rfind(':');
    process->m_port = colon == std::string::npos ? 0 : std::atoi(process->m_url.c_str() + colon + 1);
    return process;
}

ServicesProcess::~ServicesProcess()
{
    Stop();
    if (!m_logPath.empty())
        unlink(m_logPath.c_str());
}

std::optional<int> ServicesProcess::Stop(int signal)
{
    if (m_pid <= 0)
        return std::nullopt;
    const pid_t pid = m_pid;
    // Cleared before the signal, so a later Stop cannot signal a process that has since been given
    // the same id.
    m_pid = -1;
    kill(pid, signal);

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(STOP_TIMEOUT_MS);
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            // Follows the shell convention: a server ended by SIGTERM (15) gives 143.
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
            return std::nullopt;
        }
        if (done < 0)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGKILL cannot be caught, so the blocking waitpid ends and leaves no zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

std::string ServicesProcess::LogText() const
{
    std::ifstream file(m_logPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

nlohmann::json ServicesProcess::Requests(const std::string& pathFilter) const
{
    httplib::Client client(m_url);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // Encoding keeps characters such as & in the filter from starting another parameter.
    const std::string target = pathFilter.empty() ? "/admin/requests" : "/admin/requests?path=" + httplib::detail::encode_query_param(pathFilter);
    const auto result = client.Get(target.c_str());
    if (!result || result->status != 200)
        return nlohmann::json();
    // With exceptions turned off, a malformed body gives a discarded value, while a failed request
    // gives null above.
    return nlohmann::json::parse(result->body, nullptr, false);
}

bool ServicesProcess::AdminPost(const std::string& path, const std::string& body) const
{
    httplib::Client client(m_url);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto result = client.Post(path.c_str(), body, "application/json");
    return result && result->status == 200;
}

bool ServicesProcess::SetFault(const std::string& endpoint, const nlohmann::json& fault) const
{
    nlohmann::json body = fault;
    // Replaces any endpoint already present in the given fault.
    body["endpoint"] = endpoint;
    return AdminPost("/admin/fault", body.dump());
}

bool ServicesProcess::ClearFaults() const
{
    return AdminPost("/admin/fault", R"({"clear_all":true})");
}

bool ServicesProcess::SetRules(const std::string& configurationAnswer) const
{
    return AdminPost("/admin/rules", configurationAnswer);
}

bool ServicesProcess::SetClockMs(std::optional<int64_t> ms) const
{
    nlohmann::json body;
    // Without a value the key is still sent, as an explicit null.
    body["ms"] = ms ? nlohmann::json(*ms) : nlohmann::json();
    return AdminPost("/admin/clock", body.dump());
}

bool ServicesProcess::ResolveReview(const std::string& reviewId, const std::string& status) const
{
    nlohmann::json body;
    body["review_id"] = reviewId;
    body["status"] = status;
    return AdminPost("/admin/review", body.dump());
}

bool ServicesProcess::Reset() const
{
    return AdminPost("/admin/reset", "{}");
}
