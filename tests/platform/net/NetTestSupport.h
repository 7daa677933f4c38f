#pragma once
#include "platform/net/WebRequest.h"
#include "platform/net/WebRequests.h"

#include <string>

namespace NetTesting {

// Steps the loop the way the frame loop does, but sleeps in libcurl's wait between steps instead of
// a frame; gives up after about 20 seconds so a broken transfer fails the test instead of hanging it.
inline void Pump(WebRequests& loop, const WebRequest& request)
{
    for (int i = 0; i < 2000 && !request.IsDone(); ++i) {
        loop.Step();
        if (!request.IsDone())
            loop.Wait(10);
    }
}

inline std::string Hex(std::string_view bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex.push_back(DIGITS[c >> 4]);
        hex.push_back(DIGITS[c & 0x0f]);
    }
    return hex;
}

} // namespace NetTesting
