#include "core/UserData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Tile.h"
#include "platform/device/Device.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

SettingsStore& Store() { return SettingsStore::I(); }

} // namespace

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
    if (tiles->size() != GRID_SIZE) {
        return fail("\"Tiles\" does not hold 35 entries");
    }
    Grid grid;
    for (size_t i = 0; i < GRID_SIZE; ++i) {
        const nlohmann::json& v = (*tiles)[i];
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                return fail("a tile number is out of range");
            }
            grid.Tiles[i] = static_cast<int32_t>(u);
        } else if (v.is_number_integer()) {
            const int64_t s = v.get<int64_t>();
            if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) {
                return fail("a tile number is out of range");
            }
            grid.Tiles[i] = static_cast<int32_t>(s);
        } else {
            return fail("a tile entry is not an integer");
        }
    }
    grid.m_isDirty = false;
    return grid;
}

UserData::Grid UserData::LoadGrid(std::string_view key)
{
    const std::string text = Store().GetString(key, "");
    if (text.empty()) {
        return Grid {};
    }
    std::string error;
    if (auto grid = Grid::Parse(text, &error)) {
        return *grid;
    }
    // The broken text stays in the store until this board is next saved; a fresh board replaces
    // it then, never the broken text itself.
    Log::Info("UserData: saved board \"" + std::string(key) + "\" is unreadable (" + error + "); starting an empty board");
    Grid fresh;
    fresh.m_isDirty = false;
    return fresh;
}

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
    SaveGrid();
    Store().SetInt(GRID_SCORE, 0); // a cleared board has earned nothing yet
}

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
    if (_targetIndex == -1) {
        _targetIndex = Store().GetInt(TARGET_INDEX, DEFAULT_TARGET_INDEX);
    }
    return _targetIndex;
}

int UserData::GetTargetNumber()
{
    const double value = std::round(std::pow(2.0, GetTargetIndex()));
    // An index past 30 cannot be shown as a 32-bit number; it pins at the largest one.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int>(value);
}

void UserData::NextTargetIndex()
{
    _targetIndex = GetTargetIndex() + 1;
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
        _score = Store().GetInt(CURR_SCORE, 0);
    }
    return _score;
}

void UserData::SetScore(int score)
{
    _score = score;
    Store().SetInt(CURR_SCORE, score);
    if (GetBestScore() < score) {
        SetBestScore(score);
    }
}

void UserData::AddScore(int score) { SetScore(GetScore() + score); }

void UserData::RestoreGridScore()
{
    if (Store().HasKey(GRID_SCORE)) {
        const int saved = Store().GetInt(GRID_SCORE, 0);
        if (saved != GetScore()) {
            SetScore(saved);
        }
    }
}

int UserData::GetBestScore() { return Store().GetInt(BEST_SCORE, 0); }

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
        _coins = Store().GetInt(COIN_NUMBER, 0);
    }
    return _coins;
}

void UserData::SetCoins(int coins)
{
    _coins = coins < 0 ? 0 : coins;
    Store().SetInt(COIN_NUMBER, _coins);
}

void UserData::AddCoins(int add) { SetCoins(GetCoins() + add); }

void UserData::RemoveCoins(int remove) { SetCoins(GetCoins() - remove); }

int UserData::GetUSD()
{
    if (_usd < 0) {
        _usd = Store().GetInt(USD_NUMBER, 0);
    }
    return _usd;
}

void UserData::SetUSD(int usd)
{
    _usd = usd < 0 ? 0 : usd;
    Store().SetInt(USD_NUMBER, _usd);
}

int UserData::GetFreeCollectNumber() { return Store().GetInt(FREE_USD_COLLECT_NUMBER, DEFAULT_FREE_COLLECT); }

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
    Vibrate();
}

void UserData::Vibrate()
{
    if (IsVibrateOn()) {
        Device::Vibrate();
    }
}

void UserData::OpenGame() { Store().SetInt(GAME_RUN, GetGameRun() + 1); }

int UserData::GetGameRun() { return Store().GetInt(GAME_RUN, 0); }

std::string UserData::GetLastDay() { return Store().GetString(LAST_DAY, ""); }

void UserData::SetLastDay(const std::string& lastDay) { Store().SetString(LAST_DAY, lastDay); }

int UserData::GetConsecutiveDays() { return Store().GetInt(CONSECUTIVE_DAYS, 0); }

void UserData::IncreaseConsecutiveDays()
{
    const int days = GetConsecutiveDays();
    Store().SetInt(CONSECUTIVE_DAYS, days < 7 ? days + 1 : 1);
}

void UserData::ForgetCache()
{
    _targetIndex = -1;
    _score = -1;
    _coins = -1;
    _usd = -1;
    _grid.reset();
    _initGrid.reset();
}
