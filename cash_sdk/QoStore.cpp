/*
 * Writes SDK values through to the settings store and keeps a comma-separated registry of their
 * keys, from which GetAll rebuilds the list. The plain setters add the prefix and hand on to the
 * Inner setters, which write the value first and then pass the full key to RecordKey. The state
 * lives in SettingsStore, so these functions hold none of their own. Setters do not flush; Save is
 * the separate step for that.
 */
#include "cash_sdk/QoStore.h"

#include <charconv>

#include "cash_sdk/QoBase.h"
#include "platform/store/SettingsStore.h"

namespace {

std::string FloatText(float value)
{
    // to_chars writes no terminating zero, so the string is built from the range up to `end`. The
    // text is the shortest that reads back to the same float, whatever the locale: 0.1f gives
    // "0.1".
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool RegistryHas(std::string_view all, std::string_view entry)
{
    // Compare whole entries, so "QO_SDK_a-1," is not taken for a part of "QO_SDK_xa-1,".
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        // The comma is part of the comparison because RecordKey's entries end with one. In
        // "QO_SDK_a-1,QO_SDK_b-2," the first comma is at 10, so 11 characters are compared and the
        // next piece starts at 11.
        if (all.substr(start, end + 1 - start) == entry) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

int32_t QoStore::GetInt(std::string_view name, int32_t defaultValue) { return SettingsStore::I().GetInt(FullKey(name), defaultValue); }

std::string QoStore::GetString(std::string_view name, std::string_view defaultValue)
{
    return SettingsStore::I().GetString(FullKey(name), defaultValue);
}

void QoStore::SetInt(std::string_view name, int32_t value) { InnerSetInt(FullKey(name), value); }

void QoStore::SetString(std::string_view name, std::string_view value) { InnerSetString(FullKey(name), value); }

void QoStore::AddInt(std::string_view name, int32_t value)
{
    // Counters wrap like the 32-bit integers they are instead of overflowing.
    const uint32_t sum = static_cast<uint32_t>(GetInt(name, 0)) + static_cast<uint32_t>(value);
    // A counter not yet stored starts from 0. Adding 1 to 2147483647 stores -2147483648.
    SetInt(name, static_cast<int32_t>(sum));
}

void QoStore::InnerSetInt(std::string_view key, int32_t value)
{
    SettingsStore::I().SetInt(key, value);
    RecordKey(key, TYPE_INT);
}

void QoStore::InnerSetString(std::string_view key, std::string_view value)
{
    SettingsStore::I().SetString(key, value);
    RecordKey(key, TYPE_STRING);
}

void QoStore::InnerSetFloat(std::string_view key, float value)
{
    SettingsStore::I().SetFloat(key, value);
    RecordKey(key, TYPE_FLOAT);
}

void QoStore::RecordKey(std::string_view key, int type)
{
    QoBase::Log("add key " + std::string(key));
    // A comma would split the entry in two when the registry is read back.
    if (key.find(',') != std::string_view::npos) {
        QoBase::Log("key not registered, its name holds a comma: " + std::string(key));
        // The value itself is already stored by now; it just does not appear in GetAll.
        return;
    }
    // The type is part of the entry: "QO_SDK_cash" written as an int gives "QO_SDK_cash-1,", and
    // writing it later as a string adds "QO_SDK_cash-2,".
    const std::string entry = std::string(key) + "-" + std::to_string(type) + ",";
    std::string all = SettingsStore::I().GetString(ALL_KEYS, "");
    if (!RegistryHas(all, entry)) {
        all += entry;
        QoBase::Log("save " + std::string(ALL_KEYS) + " " + all);
        // Written directly to the store, since InnerSetString would call RecordKey again and list
        // the registry inside itself.
        SettingsStore::I().SetString(ALL_KEYS, all);
    }
}

void QoStore::Save() { SettingsStore::I().Flush(); }

QoStore::Entries QoStore::GetAll()
{
    Entries entries;
    const std::string all = SettingsStore::I().GetString(ALL_KEYS, "");
    const SettingsStore& store = SettingsStore::I();
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string piece = all.substr(start, end - start);
        // Moving on before the checks below keeps `continue` from looping on the same piece.
        start = end + 1;
        // The type digit follows the last "-", so a name that itself holds a "-" still reads back.
        const size_t dash = piece.rfind('-');
        if (piece.empty() || dash == std::string::npos) {
            continue;
        }
        const std::string key = piece.substr(0, dash);
        const std::string type = piece.substr(dash + 1);
        // The digits are TYPE_INT, TYPE_FLOAT and TYPE_STRING as text; an entry with another type
        // is left out of the result.
        if (type == "1") {
            entries.emplace_back(piece, std::to_string(store.GetInt(key, 0)));
        } else if (type == "3") {
            entries.emplace_back(piece, FloatText(store.GetFloat(key, 0)));
        } else if (type == "2") {
            entries.emplace_back(piece, store.GetString(key, ""));
        }
    }
    return entries;
}
