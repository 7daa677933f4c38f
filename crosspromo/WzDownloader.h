#pragma once
#include <cstdint>

#include "platform/runtime/Component.h"

// What the three downloaders share: one transfer at a time, its result and the retries used.
// A transfer makes at most MAX_ATTEMPTS attempts, one right after the other.
class WzDownloader : public Component {
public:
    enum class RESULT : int32_t { WAITTING = 0, SUCCESS = 1, FAILED = 2 };

    // Retries after the first attempt; with the first, five attempts in all.
    static constexpr int MAX_RETRIES = 4;

    bool IsWaiting() const { return m_result == RESULT::WAITTING; }
    bool IsSuccess() const { return m_result == RESULT::SUCCESS; }
    bool IsFailed() const { return m_result == RESULT::FAILED; }

    RESULT m_result { RESULT::WAITTING };
    int m_nDownloadCounter { 0 };
};
