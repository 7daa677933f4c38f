// Fuzz entry for the saved board ("Tiles" grid text in the settings store): any bytes as the stored
// text, read as the game reads it at a level start. A board that reads must write back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/UserData.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<UserData::Grid> grid = UserData::Grid::Parse(text)) {
        const std::optional<UserData::Grid> again = UserData::Grid::Parse(grid->ToJson());
        Check(again.has_value() && *again == *grid);
    }

    // The stored path: the in-memory settings store (no file is opened here) holding the text.
    SettingsStore& store = SettingsStore::I();
    store.SetString(UserData::GRID_DATA, text);
    store.SetString(UserData::INIT_GRID_DATA, text);
    UserData::ForgetCache();
    for (int index = -1; index <= UserData::GRID_SIZE; ++index) {
        (void)UserData::GetNumber(index);
        (void)UserData::GetInitNumber(index);
    }
    store.DeleteAll();
    UserData::ForgetCache();
    return 0;
}
