/*
 * Moves the player's progress between memory and the settings store. The cached integers are
 * loaded on first use through ReadInt, and their setters change cache and store together. The two
 * boards work differently: Init loads them, edits only mark them dirty, and SaveGrid writes them
 * out, with the score beside the current board. Bringing back a saved board and its points
 * therefore also takes a call to RestoreGridScore.
 */
#include "core/UserData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "core/Tile.h"
#include "platform/device/Device.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

SettingsStore& Store() { return SettingsStore::I(); }

// Keys whose stored value failed its check and was logged, so each is logged once per process.
std::set<std::string, std::less<>>& LoggedKeys()
{
    static std::set<std::string, std::less<>> keys;
    return keys;
}

bool NotNegative(int value) { return value >= 0; }
bool InTargetRange(int value) { return value >= UserData::MIN_TARGET_INDEX && value <= UserData::MAX_TARGET_INDEX; }
bool InSignInCycle(int value) { return value >= 0 && value <= UserData::SIGN_IN_DAYS; }

// Adds in 64 bits and clamps, since signed overflow is undefined: 2147483647 + 1 stays 2147483647.
int SaturatingSum(int a, int b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

bool UserData::Grid::IsTileNumber(int64_t number)
{
    if (number == 0 || number == -1 || number == Tile::MAGIC_TILE_NUMBER) {
        return true;
    }
    // number & (number - 1) clears the lowest set bit, which leaves 0 only for a power of two: 8 &
    // 7 is 0, while 12 & 11 is 8. The lower bound rules out 1, itself a power of two.
    return number >= 2 && number <= MAX_TILE_NUMBER && (number & (number - 1)) == 0;
}

int UserData::ReadInt(std::string_view key, int defaultValue, bool (*valid)(int))
{
    const auto& all = Store().All();
    const auto it = all.find(key);
    // A missing key is normal, as on a first launch, and gives the default without a log line.
    if (it == all.end()) {
        return defaultValue;
    }
    // get_if gives null when the entry holds another type, so a string under this key is handled
    // like a rejected number.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    if (value && valid(*value)) {
        return *value;
    }
    // Uncached getters such as GetBestScore come here on every call; insert reports true only for
    // a new key.
    if (LoggedKeys().insert(std::string(key)).second) {
        Log::Info("UserData: stored \"" + std::string(key) + "\" is " + (value ? std::to_string(*value) : std::string("not an integer"))
            + ", which no play can give; using " + std::to_string(defaultValue));
    }
    return defaultValue;
}

std::string UserData::Grid::ToJson() const
{
    std::string out = "{\"Tiles\":[";
    for (size_t i = 0; i < Tiles.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(Tiles[i]);
    }
    out += "]}";
    return out;
}

std::optional<UserData::Grid> UserData::Grid::Parse(std::string_view text, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<Grid> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    // The last argument turns exceptions off, so bad text comes back as a discarded value instead
    // of a throw.
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        return fail("not valid JSON");
    }
    if (!json.is_object()) {
        return fail("not a JSON object");
    }
    const auto tiles = json.find("Tiles");
    if (tiles == json.end() || !tiles->is_array()) {
        return fail("no \"Tiles\" array");
    }
    // Tested before the loop, which uses the JSON position as an index into the fixed array.
    if (tiles->size() > GRID_SIZE) {
        return fail("\"Tiles\" holds more than 35 entries");
    }
    Grid grid;
    int repaired = 0;
    for (size_t i = 0; i < tiles->size(); ++i) {
        const nlohmann::json& v = (*tiles)[i];
        int64_t number = -2; // no tile number: the cell is emptied below
        if (v.is_number_unsigned()) {
            // Compared before the cast, because a huge unsigned value could turn negative: 2^64 -
            // 1 would become -1, which IsTileNumber accepts.
            number = v.get<uint64_t>() > static_cast<uint64_t>(MAX_TILE_NUMBER) ? -2 : static_cast<int64_t>(v.get<uint64_t>());
        } else if (v.is_number_integer()) {
            number = v.get<int64_t>();
        }
        // Strings, fractions and other types still hold -2 here, so they are counted as repaired
        // and their cell stays 0.
        if (IsTileNumber(number)) {
            grid.Tiles[i] = static_cast<int32_t>(number);
        } else {
            ++repaired;
        }
    }
    if (error) {
        error->clear();
        if (tiles->size() < GRID_SIZE) {
            *error = "\"Tiles\" holds " + std::to_string(tiles->size()) + " of 35 cells; the rest are empty";
        }
        if (repaired > 0) {
            *error += (error->empty() ? "" : "; ") + std::to_string(repaired) + " entries are no tile number and were emptied";
        }
    }
    // Marked clean, so SaveGrid leaves the stored text alone until the board is changed.
    grid.m_isDirty = false;
    return grid;
}

UserData::Grid UserData::LoadGrid(std::string_view key)
{
    const std::string text = Store().GetString(key, "");
    // A default Grid starts dirty, so the next SaveGrid writes this board even if no cell was
    // touched. The unreadable case below is marked clean instead.
    if (text.empty()) {
        return Grid {};
    }
    std::string error;
    if (auto grid = Grid::Parse(text, &error)) {
        if (!error.empty()) {
            Log::Info("UserData: saved board \"" + std::string(key) + "\": " + error);
        }
        return *grid;
    }
    // The broken text stays in the store until this board is next saved; a fresh board replaces
    // it then, never the broken text itself.
    Log::Info("UserData: saved board \"" + std::string(key) + "\" is unreadable (" + error + "); starting an empty board");
    Grid fresh;
    fresh.m_isDirty = false;
    return fresh;
}

// Loads each board at most once until ForgetCache drops it. The grid methods call this first, so
// the pointers they use are not null.
void UserData::Init()
{
    if (!_grid) {
        _grid = std::make_unique<Grid>(LoadGrid(GRID_DATA));
    }
    if (!_initGrid) {
        _initGrid = std::make_unique<Grid>(LoadGrid(INIT_GRID_DATA));
    }
}

void UserData::SetGridNumber(int index, int32_t number)
{
    Init();
    if (index >= 0 && index < GRID_SIZE) {
        _grid->Tiles[static_cast<size_t>(index)] = number;
    }
    _grid->m_isDirty = true;
}

void UserData::SetInitGridNumber(int index, int32_t number)
{
    Init();
    if (index >= 0 && index < GRID_SIZE) {
        _initGrid->Tiles[static_cast<size_t>(index)] = number;
    }
    _initGrid->m_isDirty = true;
}

void UserData::UpdateGird(std::span<Tile* const> tiles, bool save)
{
    Init();
    for (const Tile* tile : tiles) {
        if (tile && tile->index >= 0 && tile->index < GRID_SIZE) {
            _grid->Tiles[static_cast<size_t>(tile->index)] = tile->GetNumber();
        }
    }
    _grid->m_isDirty = true;
    if (save) {
        SaveGrid();
    }
}

void UserData::UpdateInitGird(std::span<Tile* const> tiles, bool save)
{
    Init();
    for (const Tile* tile : tiles) {
        if (tile && tile->index >= 0 && tile->index < GRID_SIZE) {
            // Only the bottom three rows carry over into the next level.
            _initGrid->Tiles[static_cast<size_t>(tile->index)] = tile->row > 3 ? tile->GetNumber() : 0;
        }
    }
    _initGrid->m_isDirty = true;
    if (save) {
        SaveGrid();
    }
}

int UserData::GetNumber(int index)
{
    Init();
    if (index < 0 || index >= GRID_SIZE) {
        return 0;
    }
    return _grid->Tiles[static_cast<size_t>(index)];
}

int UserData::GetInitNumber(int index)
{
    Init();
    if (index < 0 || index >= GRID_SIZE) {
        return 0;
    }
    return _initGrid->Tiles[static_cast<size_t>(index)];
}

void UserData::SaveGrid()
{
    Init();
    // The score is written only along with a changed board. If the board is clean, GRID_SCORE
    // keeps its old value even when the score has moved on.
    if (_grid->m_isDirty) {
        Store().SetString(GRID_DATA, _grid->ToJson());
        Store().SetInt(GRID_SCORE, GetScore());
    }
    if (_initGrid->m_isDirty) {
        Store().SetString(INIT_GRID_DATA, _initGrid->ToJson());
    }
    _grid->m_isDirty = false;
    _initGrid->m_isDirty = false;
}

void UserData::ClearCurrGrid()
{
    Init();
    _grid->Tiles.fill(0);
    _grid->m_isDirty = true;
    // SaveGrid writes the present score to GRID_SCORE, so the 0 must come after it: with 500
    // points the store gets 500, then 0. The running score itself stays at 500 until
    // RestoreGridScore is called.
    SaveGrid();
    Store().SetInt(GRID_SCORE, 0); // a cleared board has earned nothing yet
}

void UserData::ClearGrid()
{
    Init();
    _grid->Tiles.fill(0);
    _initGrid->Tiles.fill(0);
    _grid->m_isDirty = true;
    _initGrid->m_isDirty = true;
    // The same order as in ClearCurrGrid: SaveGrid first, then the 0.
    SaveGrid();
    Store().SetInt(GRID_SCORE, 0); // a cleared board has earned nothing yet
}

// Copies the start board over the current one and saves it with the score as it is now; the points
// are not rewound here.
void UserData::ResetGrid()
{
    Init();
    _grid->Tiles = _initGrid->Tiles;
    _grid->m_isDirty = true;
    SaveGrid();
}

bool UserData::IsGridEmpty()
{
    Init();
    for (int32_t n : _grid->Tiles) {
        if (n != 0) {
            return false;
        }
    }
    return true;
}

int UserData::GetTargetIndex()
{
    // -1 can mean "not loaded" because valid indexes start at 1.
    if (_targetIndex == -1) {
        _targetIndex = ReadInt(TARGET_INDEX, DEFAULT_TARGET_INDEX, InTargetRange);
    }
    return _targetIndex;
}

int UserData::GetTargetNumber()
{
    // Index 7 gives 128, and the top index 30 gives 1073741824, which still fits an int. Rounding
    // matters because the cast truncates, so a result just under a whole number would lose 1.
    return static_cast<int>(std::round(std::pow(2.0, GetTargetIndex())));
}

void UserData::NextTargetIndex()
{
    // Past the largest tile there is no next target; the last one stays.
    _targetIndex = std::min(GetTargetIndex() + 1, MAX_TARGET_INDEX);
    Store().SetInt(TARGET_INDEX, _targetIndex);
}

void UserData::ResetTargetIndex()
{
    _targetIndex = DEFAULT_TARGET_INDEX;
    Store().SetInt(TARGET_INDEX, _targetIndex);
}

int UserData::GetScore()
{
    if (_score == -1) {
        _score = ReadInt(CURR_SCORE, 0, NotNegative);
    }
    return _score;
}

// Also lifts the best score when it is passed, so AddScore and RestoreGridScore can raise it too;
// a lower score leaves it alone.
void UserData::SetScore(int score)
{
    _score = score;
    Store().SetInt(CURR_SCORE, score);
    if (GetBestScore() < score) {
        SetBestScore(score);
    }
}

void UserData::AddScore(int score) { SetScore(SaturatingSum(GetScore(), score)); }

void UserData::RestoreGridScore()
{
    // Tested first because ReadInt gives 0 for a missing key, which would wipe the running score
    // when no board score was ever saved.
    if (Store().HasKey(GRID_SCORE)) {
        const int saved = ReadInt(GRID_SCORE, 0, NotNegative);
        if (saved != GetScore()) {
            SetScore(saved);
        }
    }
}

int UserData::GetBestScore() { return ReadInt(BEST_SCORE, 0, NotNegative); }

// Gives true only when the record is beaten; an equal score writes nothing.
bool UserData::SetBestScore(int score)
{
    if (GetBestScore() >= score) {
        return false;
    }
    Store().SetInt(BEST_SCORE, score);
    return true;
}

int UserData::GetCoins()
{
    if (_coins == -1) {
        _coins = ReadInt(COIN_NUMBER, 0, NotNegative);
    }
    return _coins;
}

void UserData::SetCoins(int coins)
{
    // Taking away more than there is ends at 0: 30 coins less 50 gives 0. The clamp also keeps -1
    // free as the "not loaded" mark.
    _coins = coins < 0 ? 0 : coins;
    Store().SetInt(COIN_NUMBER, _coins);
}

void UserData::AddCoins(int add) { SetCoins(SaturatingSum(GetCoins(), add)); }

// The smallest int has no positive counterpart, so negating it would overflow; the largest int is
// added in its place.
void UserData::RemoveCoins(int remove) { SetCoins(SaturatingSum(GetCoins(), remove == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -remove)); }

int UserData::GetUSD()
{
    if (_usd < 0) {
        _usd = ReadInt(USD_NUMBER, 0, NotNegative);
    }
    return _usd;
}

void UserData::SetUSD(int usd)
{
    _usd = usd < 0 ? 0 : usd;
    Store().SetInt(USD_NUMBER, _usd);
}

int UserData::GetFreeCollectNumber() { return ReadInt(FREE_USD_COLLECT_NUMBER, DEFAULT_FREE_COLLECT, NotNegative); }

// Stops at 0. With nothing stored yet, the first call starts from the default 2 and writes 1.
void UserData::RemoveFreeCollectNumber()
{
    const int n = GetFreeCollectNumber();
    if (n > 0) {
        Store().SetInt(FREE_USD_COLLECT_NUMBER, n - 1);
    }
}

bool UserData::IsVibrateOn() { return Store().GetInt(WZ_VIBRATE, 1) == 1; }

void UserData::SwitchVibrate()
{
    Store().SetInt(WZ_VIBRATE, Store().GetInt(WZ_VIBRATE, 1) == 1 ? 0 : 1);
    // Vibrate reads the value just written, so switching on gives a buzz and switching off stays
    // silent.
    Vibrate();
}

void UserData::Vibrate()
{
    if (IsVibrateOn()) {
        Device::Vibrate();
    }
}

// A count that wrapped to a negative number would be rejected by NotNegative and read as 0, so it
// stays at the limit instead.
void UserData::OpenGame() { Store().SetInt(GAME_RUN, SaturatingSum(GetGameRun(), 1)); }

int UserData::GetGameRun() { return ReadInt(GAME_RUN, 0, NotNegative); }

std::string UserData::GetLastDay() { return Store().GetString(LAST_DAY, ""); }

void UserData::SetLastDay(const std::string& lastDay) { Store().SetString(LAST_DAY, lastDay); }

int UserData::GetConsecutiveDays() { return ReadInt(CONSECUTIVE_DAYS, 0, InSignInCycle); }

void UserData::IncreaseConsecutiveDays()
{
    const int days = GetConsecutiveDays();
    // Runs from 1 to 7 and begins again at 1: 6 becomes 7, 7 becomes 1. After an increase the
    // count is therefore never 0.
    Store().SetInt(CONSECUTIVE_DAYS, days < SIGN_IN_DAYS ? days + 1 : 1);
}

// Board changes not yet passed to SaveGrid are lost here; the next getter reads the store again.
void UserData::ForgetCache()
{
    _targetIndex = -1;
    _score = -1;
    _coins = -1;
    _usd = -1;
    _grid.reset();
    _initGrid.reset();
    LoggedKeys().clear();
}
