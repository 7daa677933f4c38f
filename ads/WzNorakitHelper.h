#pragma once

// The host of the ads/analytics SDK. Start-up creates it once per process; the SDK it hosts comes
// with the ads issue, so for now it only records that start-up asked for it.
class WzNorakitHelper {
public:
    static void Initialize();
    static bool IsInitialized() { return s_initialized; }
    static int InitializeCount() { return s_initializeCount; }
    static void ResetForTests() { s_initialized = false; s_initializeCount = 0; }

private:
    static inline bool s_initialized { false };
    static inline int s_initializeCount { 0 };
};
