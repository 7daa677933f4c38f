/*
 * Wraps SQLite's default file layer and refuses chosen operations while a fault is set. The
 * constructor copies the real layer's table, replaces opening and deleting, and registers the
 * result as the default. Opening a file then hands SQLite a wrapper whose methods look at the
 * current fault and either refuse with an SQLite error code or pass the call to the real file. The
 * fault and the refusal count are static atomics, so a change of fault also reaches files that are
 * already open.
 */
#include "tests/platform/store/FaultyVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs {};

// SQLite allocates this as raw bytes and sees it as a sqlite3_file, so the base must stay the
// first member. The real layer's file object lies directly behind the struct in the same block. No
// constructor or destructor runs, which is why the path is a pointer that Open allocates and Close
// deletes.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path;
};

FaultyVfs::Fault Current() { return FaultyVfs::s_fault.load(); }

// Counts refusals of every kind, so a refused open, delete or shared memory request adds to the
// number as a write does.
int Refuse(int code)
{
    ++FaultyVfs::s_refused;
    return code;
}

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

bool Exists(const char* path)
{
    struct stat st {};
    return path && ::stat(path, &st) == 0;
}

int Close(sqlite3_file* f)
{
    auto* file = reinterpret_cast<FaultyFile*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    // SQLite releases the block without running destructors, so the string has to be freed here.
    delete file->path;
    file->path = nullptr;
    return rc;
}
// Reads pass through under every fault, so a healthy file can still be loaded when nothing can be
// saved.
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) { return Real(f)->pMethods->xRead(Real(f), buf, amount, offset); }
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset)
{
    switch (Current()) {
    case FaultyVfs::Fault::Full: return Refuse(SQLITE_FULL);
    case FaultyVfs::Fault::IoError: return Refuse(SQLITE_IOERR_WRITE);
    // A read-only folder lands here too, since files that already exist stay writable.
    default: return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
    }
}
// A full disk does not refuse this, as cutting a file shorter needs no new room.
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (Current() == FaultyVfs::Fault::IoError) {
        return Refuse(SQLITE_IOERR_TRUNCATE);
    }
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    if (Current() == FaultyVfs::Fault::IoError) {
        return Refuse(SQLITE_IOERR_FSYNC);
    }
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    const FaultyVfs::Fault fault = Current();
    if (fault == FaultyVfs::Fault::Full || fault == FaultyVfs::Fault::ReadOnlyFolder) {
        // The shared memory file is made (or grown) on first use: that is what a full disk or a
        // folder without write permission refuses.
        const std::string shm = *reinterpret_cast<FaultyFile*>(f)->path + "-shm";
        struct stat st {};
        const bool exists = ::stat(shm.c_str(), &st) == 0;
        if (fault == FaultyVfs::Fault::ReadOnlyFolder && !exists) {
            return Refuse(SQLITE_CANTOPEN);
        }
        // Regions count from 0, so region 1 of size 32768 needs a file of 65536 bytes; a shorter
        // one would have to grow and is refused. Without the extend flag nothing would be
        // allocated, so the request goes on to the real layer.
        if (fault == FaultyVfs::Fault::Full && extend && (!exists || st.st_size < static_cast<off_t>(region + 1) * size)) {
            return Refuse(SQLITE_IOERR_SHMSIZE);
        }
    }
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) { return Real(f)->pMethods->xFetch(Real(f), offset, amount, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

// The leading 3 is the interface version, which tells SQLite that the shared memory and fetch
// methods are present. They forward without a null check, so the real file must offer version 3 as
// well.
const sqlite3_io_methods METHODS = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<FaultyFile*>(f);
    // SQLite calls xClose after a failed open if this is set, so it stays null until the real file
    // is open.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    // Temporary files come with a null name and are let through, as are files that exist already.
    if (Current() == FaultyVfs::Fault::ReadOnlyFolder && (flags & SQLITE_OPEN_CREATE) && name && !Exists(name)) {
        return Refuse(SQLITE_CANTOPEN);
    }
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // Kept for ShmMap, which derives the name of the shared memory file from it.
    file->path = new std::string(name ? name : "");
    file->base.pMethods = &METHODS;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    if (Current() == FaultyVfs::Fault::ReadOnlyFolder) {
        return Refuse(SQLITE_IOERR_DELETE);
    }
    return g_real->xDelete(g_real, name, syncDir);
}

} // namespace

FaultyVfs::FaultyVfs()
{
    s_fault = Fault::None;
    s_refused = 0;
    // Must come before the registration below. With another instance still registered this would
    // find that one, and the calls would forward to themselves, so one instance at a time is the
    // limit.
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "frandle-faulty";
    // Room for the wrapper plus the real layer's own file object, which Open places right behind
    // it.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.pNext = nullptr;
    // The 1 makes this the default layer, used by databases opened without naming one.
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyVfs::~FaultyVfs()
{
    sqlite3_vfs_unregister(&g_vfs);
    s_fault = Fault::None;
}
