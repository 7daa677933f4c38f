/*
 * Passes each line to the live captures and then, if the log is enabled, to the sink or else
 * stderr. One mutex guards the switch, the sink and the capture list. It stays locked while the
 * sink runs, so a sink must not call back into the log.
 */
#include "platform/runtime/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace Log {
namespace {

std::mutex g_mutex;
bool g_enabled { true };
Sink g_sink;
std::vector<Capture*> g_captures;

const char* Prefix(Level level)
{
    switch (level) {
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
    default: return "";
    }
}

} // namespace

void Write(Level level, std::string_view line)
{
    std::lock_guard lock(g_mutex);
    for (Capture* capture : g_captures) {
        capture->Receive(level, line);
    }
    if (!g_enabled) {
        return;
    }
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

void Info(std::string_view line) { Write(Level::Info, line); }
void Warning(std::string_view line) { Write(Level::Warning, line); }
void Error(std::string_view line) { Write(Level::Error, line); }

void SetEnabled(bool enabled)
{
    std::lock_guard lock(g_mutex);
    g_enabled = enabled;
}

bool IsEnabled()
{
    std::lock_guard lock(g_mutex);
    return g_enabled;
}

void SetSink(Sink sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

Capture::Capture()
{
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

Capture::~Capture()
{
    std::lock_guard lock(g_mutex);
    std::erase(g_captures, this);
}

// Write calls this with the mutex already held, so it takes no lock; locking again on the same
// thread would hang.
void Capture::Receive(Level level, std::string_view line)
{
    m_text += Prefix(level);
    m_text += line;
    m_text += '\n';
    ++m_count;
}

bool Capture::Contains(std::string_view text) const
{
    std::lock_guard lock(g_mutex);
    return m_text.find(text) != std::string::npos;
}

} // namespace Log
