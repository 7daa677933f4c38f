#pragma once
#include <string>

class Engine;
struct CommandLine;

// Where the executable meets the game: scene registration, drawing and input hooks, report fields.
namespace GameSetup {
std::string DefaultAssetDir(const char* argv0);
void Install(Engine& engine, const CommandLine& commandLine);
std::string FirstScene();
// Before exit: save what must be saved.
void Shutdown(Engine& engine);
} // namespace GameSetup
