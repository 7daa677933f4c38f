#pragma once
#include <functional>
#include <string>
#include <string_view>

// The diagnostic log: plain lines, a global off switch, and a replaceable sink so tests can read it.
// Start-up switches the log off so that no diagnostic text reaches a player.
namespace Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Level level, std::string_view line);

void SetEnabled(bool enabled);
bool IsEnabled();

// Replaces the sink (stderr by default); an empty function restores the default.
void SetSink(Sink sink);

// Collects every line written while it lives, whether or not the log is switched on; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool Contains(std::string_view text) const;
    const std::string& Text() const { return m_text; }
    int Count() const { return m_count; }

    void Receive(Level level, std::string_view line);

private:
    std::string m_text;
    int m_count { 0 };
};

} // namespace Log
