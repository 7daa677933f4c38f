// Fuzz entry for the encrypted record store: the save decoder and the records' JSON. The first byte
// chooses what the rest is: a stored value as it would come out of the settings store (Base64 of IV
// and ciphertext), or a record's JSON, which is then encrypted and decoded again so that the fuzzer
// reaches the JSON readers behind the cipher.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/LevelSaveData.h"
#include "framework/LineLinksData.h"
#include "framework/SaveData.h"
#include "framework/WzSaver.h"
#include "platform/crypto/TextDecoding.h"
#include "platform/runtime/Log.h"

namespace {

// The development save password, so that the committed test vectors serve as seeds.
constexpr std::string_view PASSWORD = "devsavepass";

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// A record that reads a text must write a text that reads back to the same record.
template<typename Record>
void ReadRecord(std::string_view json)
{
    if (std::optional<Record> record = Record::FromJson(json)) {
        const std::string written = record->ToJson();
        std::optional<Record> again = Record::FromJson(written);
        Check(again.has_value() && again->ToJson() == written);
    }
}

void ReadRecords(std::string_view json)
{
    ReadRecord<SaveData>(json);
    ReadRecord<LevelSaveData>(json);
    ReadRecord<LineLinksData>(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string plain;
    if (data[0] % 2 == 0) {
        if (WzSaver::TryDecrypt(rest, PASSWORD, plain)) {
            ReadRecords(plain);
        } else {
            Check(plain.empty());
        }
        return 0;
    }
    Crypto::Result<std::string> stored = WzSaver::Encrypt(rest, PASSWORD);
    if (stored) {
        // The decoder hands back the text as a text reader sees it, or nothing; never other bytes.
        const std::optional<std::string> expected = TextDecoding::Decode(rest, TextDecoding::Invalid::Reject);
        const bool decoded = WzSaver::TryDecrypt(stored.Value(), PASSWORD, plain);
        Check(decoded == expected.has_value());
        Check(!decoded || plain == *expected);
    }
    ReadRecords(rest);
    return 0;
}
