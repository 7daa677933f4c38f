#pragma once

// Remote configuration of the ad caps. The analytics SDK that delivers remote values comes with the
// ads issue; until then no values are ever ready, so the stored or default caps stay in force.
class WzGARemoteCfgs {
public:
    // Once per process: makes sure the ads singleton exists.
    static void Init();
    // Applies remote values at most once per process, and only once they are ready (never, for now).
    static void UpdateConfigs();
    static int InitCount() { return s_initCount; }
    static void ResetForTests() { s_initCount = 0; s_applied = false; }

private:
    static inline int s_initCount { 0 };
    static inline bool s_applied { false };
};
