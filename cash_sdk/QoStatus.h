#pragma once
#include <cstdint>

// What the host sees of the SDK: it starts NOT_INIT, is INITING once started, and ends the run in
// QO_OPEN or QO_CLOSE; there is no way back within a run.
enum class QoStatus : int32_t {
    NOT_INIT = 0,
    INITING = 1,
    QO_OPEN = 2,
    QO_CLOSE = 3,
};

const char* QoStatusName(QoStatus status);
