#pragma once
#include <string>
#include <vector>

// Runs a program with arguments, waits for it and keeps what it printed.
struct ChildResult {
    int exitCode { -1 };
    int signal { 0 };
    std::string output; // stdout and stderr together
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds = 120);
std::string FrandleBinary();
std::string ToolBinary();
