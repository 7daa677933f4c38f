#pragma once
#include <atomic>

// A file layer for SQLite over the system's own that fails on demand, the way a full disk, a
// failing device or a read-only folder does. While one exists it is the default layer, so every
// database opened after it goes through it; it must outlive those databases.
class FaultyVfs {
public:
    enum class Fault {
        None,
        Full, // writes and growing the shared memory file fail with SQLITE_FULL / SQLITE_IOERR_SHMSIZE
        IoError, // writes and syncs fail with SQLITE_IOERR
        ReadOnlyFolder, // no file can be created or deleted in any folder; existing files stay writable
    };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    void Set(Fault fault) { s_fault = fault; }
    // Writes refused since this layer was made.
    int RefusedWrites() const { return s_refused; }

    static inline std::atomic<Fault> s_fault { Fault::None };
    static inline std::atomic<int> s_refused { 0 };
};
