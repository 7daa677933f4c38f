#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

// The SQLite side of the settings store: opening a store file and telling damage apart from a
// passing I/O fault, reading a file without writing to it, salvaging rows from a damaged file and
// keeping the last good copy. It knows files and rows, not what the values mean.
namespace StoreFile {

using Value = std::variant<int32_t, float, std::string>;
using Rows = std::map<std::string, Value, std::less<>>;

enum class Outcome {
    Ok,
    // SQLITE_CORRUPT, SQLITE_NOTADB, a failed quick check, or something that is not a file: the
    // content cannot be trusted and is set aside.
    Damaged,
    // Anything else (a full disk, an I/O error, a read-only folder): the file may be perfectly fine
    // and must be left where it is.
    Unavailable,
};

struct Opened {
    Outcome outcome { Outcome::Unavailable };
    sqlite3* db { nullptr }; // open for writing when outcome is Ok
    Rows rows;
    // Counts the refreshes of the last good copy; a copy with a higher count than its store saw
    // commits the store itself has lost.
    int32_t generation { 0 };
    // Set once when the file is created, so a copy is compared only with the store it came from.
    int32_t lineage { 0 };
};

// The primary result code of the last failure on db, for sorting damage from passing faults.
bool IsDamage(int resultCode);

// Opens path for reading and writing in WAL mode, creating it when missing, and reads every row.
Opened OpenForWriting(const std::string& path);
// Reads a store without creating or changing anything, even in a read-only folder. None (outcome
// not Ok) when it cannot be read or fails its quick check.
Opened ReadOnly(const std::string& path);
// Every row a damaged file still yields, read one row at a time past the rows that fail.
Rows Salvage(const std::string& path);

// Writes the whole of db to copyPath through the online backup, by way of a temporary file renamed
// over, so a killed process leaves the old copy or the new one, never half of one.
bool WriteCopy(sqlite3* db, const std::string& copyPath);
// WriteCopy from a connection of its own, opened read only on the store file at path: for a copy
// made on another thread while the store's connection goes on committing, which WAL allows. The
// copy holds what was committed when it began.
bool WriteCopyOfFile(const std::string& path, const std::string& copyPath);
// Replaces path with a byte copy of copyPath, the same way.
bool RestoreCopy(const std::string& copyPath, const std::string& path);
// Moves path (and its WAL beside it) to a new name for inspection; answers the new name, or "".
std::string SetAside(const std::string& path, const std::string& why);

bool SetGeneration(sqlite3* db, int32_t generation);

} // namespace StoreFile
