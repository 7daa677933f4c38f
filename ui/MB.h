#pragma once
#include <cstdint>

// A message box's answer, reported to the page that opened it.
enum class MB : int32_t {
    INVALID = -1,
    YES = 0,
    NO = 1,
    OK = 2,
    CANCEL = 3,
    QUIT = 4,
    CONTINUE = 5,
    RETRY = 6,
    LATER = 7,
    RATE = 8,
    WATCH = 9,
    COUNT = 10,
};

// "YES", "NO", ... ("INVALID" for anything else), for log lines.
constexpr const char* MBName(MB mb)
{
    switch (mb) {
    case MB::YES: return "YES";
    case MB::NO: return "NO";
    case MB::OK: return "OK";
    case MB::CANCEL: return "CANCEL";
    case MB::QUIT: return "QUIT";
    case MB::CONTINUE: return "CONTINUE";
    case MB::RETRY: return "RETRY";
    case MB::LATER: return "LATER";
    case MB::RATE: return "RATE";
    case MB::WATCH: return "WATCH";
    case MB::COUNT: return "COUNT";
    default: return "INVALID";
    }
}
