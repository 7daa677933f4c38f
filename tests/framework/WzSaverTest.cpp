/*
 * Tests the encrypted save format, the JSON of the record types and the way both go through the
 * settings store. A record is Base64 over an 8-byte IV followed by DES-CBC ciphertext, with a key
 * derived from the password and the IV as salt. Saving runs from ToJson through Encrypt to the
 * store, loading runs back, and a failure at any stage on the way back yields no record. Output
 * strings start as "stale" in many tests, to prove that a failed decryption empties them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/LevelSaveData.h"
#include "framework/LineLinksData.h"
#include "framework/SaveData.h"
#include "framework/WzSaver.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"
#include "tests/framework/SaveFixture.h"

namespace {

// A record with a fixed IV, so that the damage done to it in a test is the same on every run.
std::string MakeRecord(std::string_view plain, std::string_view password, Bytes iv = { 1, 2, 3, 4, 5, 6, 7, 8 })
{
    // The IV doubles as the salt, so changing it changes the key as well. Five rounds and 8 key
    // bytes are part of the format: other values would not open existing records.
    Bytes key = Crypto::Pbkdf2HmacSha1(password, iv, 5, 8).Value();
    Bytes cipher = Crypto::DesCbcEncrypt(key, iv, AsBytes(plain)).Value();
    // The IV was passed by value and has done its work, so it serves as the buffer for the
    // finished record.
    iv.insert(iv.end(), cipher.begin(), cipher.end());
    return Crypto::Base64Encode(iv);
}

// Answers 0 for text that is not Base64, a size no valid record has.
size_t DecodedSize(const std::string& record)
{
    auto bytes = Crypto::Base64Decode(record);
    return bytes ? bytes.Value().size() : 0;
}

TEST(WzSaverFormatTest, RoundTripsAndSizes)
{
    struct Case {
        std::string plain;
        size_t bytes; // IV + ciphertext, before Base64
    };
    // Padding adds 1 to 8 bytes. "1234567" fills up to 8, plus the IV 16; the 8 bytes of {"a":12}
    // need a whole extra block, 8 + 8 + 8 = 24. The last text has 13 characters but 17 bytes, and
    // it is the bytes that count: 24 + 8 = 32.
    const Case cases[] = {
        { "", 16 }, { "{}", 16 }, { "1234567", 16 }, { "{\"a\":12}", 24 }, { "{\"m_lastLevelPlayed\":0}", 32 },
        { "{\"t\":\"Zo\xc3\xab \xf0\x9f\x8e\xb2\"}", 32 },
    };
    for (const Case& c : cases) {
        auto record = WzSaver::Encrypt(c.plain, "pw");
        ASSERT_TRUE(record) << record.Error();
        EXPECT_EQ(DecodedSize(record.Value()), c.bytes) << c.plain;
        std::string back = "stale";
        EXPECT_TRUE(WzSaver::TryDecrypt(record.Value(), "pw", back)) << c.plain;
        EXPECT_EQ(back, c.plain);
    }
}

TEST(WzSaverFormatTest, EverySaveHasAFreshIv)
{
    auto a = WzSaver::Encrypt("{\"m_lastLevelPlayed\":3}", "pw");
    auto b = WzSaver::Encrypt("{\"m_lastLevelPlayed\":3}", "pw");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Value(), b.Value());
    // Ten Base64 characters carry 60 bits, all from the 64-bit IV at the front, so the IVs
    // themselves are compared here.
    EXPECT_NE(a.Value().substr(0, 10), b.Value().substr(0, 10));
    std::string ta, tb;
    EXPECT_TRUE(WzSaver::TryDecrypt(a.Value(), "pw", ta));
    EXPECT_TRUE(WzSaver::TryDecrypt(b.Value(), "pw", tb));
    EXPECT_EQ(ta, tb);
}

TEST(WzSaverFormatTest, ArgumentErrors)
{
    // No text at all is an error, while an empty text is valid and was encrypted in the sizes test
    // above.
    auto noText = WzSaver::Encrypt(std::nullopt, "pw");
    EXPECT_FALSE(noText);
    EXPECT_EQ(noText.Error(), "PlainText NULL");
    auto noPassword = WzSaver::Encrypt("x", "");
    EXPECT_FALSE(noPassword);
    EXPECT_EQ(noPassword.Error(), "password NULL");
    std::string out = "stale";
    EXPECT_FALSE(WzSaver::TryDecrypt("", "pw", out));
    EXPECT_EQ(out, "");
    out = "stale";
    EXPECT_FALSE(WzSaver::TryDecrypt(WzSaver::Encrypt("x", "pw").Value(), "", out));
    EXPECT_EQ(out, "");
}

TEST(WzSaverFormatTest, WrongPasswordsNeverYieldText)
{
    // A wrong key passes the padding check now and then; none of these may come back as text.
    const std::string record = MakeRecord("{\"m_lastLevelPlayed\":0}", "right");
    std::string check;
    // Proves the record itself is good, so that the failures below come from the password.
    ASSERT_TRUE(WzSaver::TryDecrypt(record, "right", check));
    Log::Capture capture;
    // At about one in 256, some eight of these keys get past the padding check, enough to exercise
    // the text check behind it. The fixed IV makes them the same ones on each run.
    for (int i = 0; i < 2000; ++i) {
        std::string out = "stale";
        ASSERT_FALSE(WzSaver::TryDecrypt(record, "wrong" + std::to_string(i), out)) << i;
        ASSERT_EQ(out, "");
    }
    EXPECT_TRUE(capture.Contains("WzSaver: cannot decrypt"));
}

TEST(WzSaverFormatTest, DamagedTextsFail)
{
    // The text is 24 bytes long, so it takes a full block of padding: 32 bytes of ciphertext, 40
    // with the IV.
    std::string good = MakeRecord("{\"m_lastLevelPlayed\":12}", "pw");
    auto bytes = Crypto::Base64Decode(good).Value();
    auto encode = [](Bytes b) { return Crypto::Base64Encode(b); };
    Bytes flippedLast = bytes;
    ASSERT_GT(flippedLast.size(), 8u);
    // Under CBC one changed ciphertext byte garbles its whole block, here the one that holds the
    // padding.
    flippedLast.at(flippedLast.size() - 1) ^= 0x5a;
    Bytes flippedIv = bytes;
    flippedIv[7] ^= 0x01; // changes the salt, so the key too
    // The cases follow the order of the checks: alphabet, length, room for the IV, whole blocks,
    // then padding. Cutting 3 bytes leaves 29 of ciphertext, no multiple of 8. Cutting 8 removes
    // the padding block, and the text then ends in "}", value 125, which is no padding length.
    const std::pair<std::string, std::string> cases[] = {
        { "not base64!", "invalid character" },
        { good.substr(0, good.size() - 1), "multiple of 4" },
        { encode(Bytes(bytes.begin(), bytes.begin() + 4)), "no room for its 8-byte IV" },
        { encode(Bytes(bytes.begin(), bytes.begin() + 8)), "whole number" },
        { encode(Bytes(bytes.begin(), bytes.end() - 3)), "whole number" },
        { encode(Bytes(bytes.begin(), bytes.end() - 8)), "" },
        { encode(flippedLast), "" },
        { encode(flippedIv), "" },
    };
    for (const auto& [text, reason] : cases) {
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        Log::Capture capture;
        std::string out = "stale";
        EXPECT_FALSE(WzSaver::TryDecrypt(text, "pw", out)) << text;
        EXPECT_EQ(out, "");
        EXPECT_TRUE(capture.Contains(reason)) << text << " logged: " << capture.Text();
    }
}

TEST(WzSaverFormatTest, ReadsRecordsMadeByTheOpensslCommandLine)
{
    auto text = FileSystem::ReadAll(FRANDLE_SOURCE_DIR "/tests/framework/data/save_vectors.json");
    ASSERT_TRUE(text);
    nlohmann::json vectors = nlohmann::json::parse(*text).at("vectors");
    // Guards against a shortened list, with which the loop below would pass while checking little
    // or nothing.
    ASSERT_GE(vectors.size(), 8u);
    for (const auto& v : vectors) {
        std::string out;
        EXPECT_TRUE(WzSaver::TryDecrypt(v.at("record").get<std::string>(), v.at("password").get<std::string>(), out))
            << v.at("note");
        EXPECT_EQ(out, v.at("plaintext").get<std::string>()) << v.at("note");
        std::string wrong = "stale";
        EXPECT_FALSE(WzSaver::TryDecrypt(v.at("record").get<std::string>(), "not-the-password", wrong));
        EXPECT_EQ(wrong, "");
    }
}

TEST(SaveRecordTest, JsonInFieldOrder)
{
    // Compared as text: the order of the fields and the lack of spaces are part of what gets
    // encrypted, and a field added or moved changes them.
    EXPECT_EQ(SaveData {}.ToJson(), "{\"m_lastLevelPlayed\":0}");
    EXPECT_EQ(LineLinksData {}.ToJson(), "{\"m_saveLvl\":-1,\"m_percentage\":0,\"m_timer\":0,\"m_cancelCount\":0}");
    EXPECT_EQ(LevelSaveData {}.ToJson(), "{\"i\":-1,\"f\":false,\"t\":-1,\"st\":0}");
    LevelSaveData level;
    level.i = 3;
    level.f = true;
    EXPECT_EQ(level.ToJson(), "{\"i\":3,\"f\":true,\"t\":-1,\"st\":0}");
}

TEST(SaveRecordTest, ReadingKeepsDefaultsForMissingOrOddFields)
{
    // Only m_timer has a usable value. A number in quotes, a fraction and a number above the int
    // limit of 2147483647 each leave their field at its default, and the unknown field is ignored.
    auto links = LineLinksData::FromJson(R"({"m_timer": 9, "m_saveLvl": "3", "m_percentage": 1.5, "extra": [1], "m_cancelCount": 99999999999})");
    ASSERT_TRUE(links);
    EXPECT_EQ(links->m_timer, 9);
    EXPECT_EQ(links->m_saveLvl, -1);
    EXPECT_EQ(links->m_percentage, 0);
    EXPECT_EQ(links->m_cancelCount, 0);
    auto level = LevelSaveData::FromJson(R"({"i":7,"f":true,"t":-5,"st":2})");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->ToJson(), "{\"i\":7,\"f\":true,\"t\":-5,\"st\":2}");
    // Text that is cut short or is not a JSON object gives no record at all, unlike the empty
    // object below, which gives one full of defaults.
    for (std::string_view bad : { "", "[]", "12", "{\"m_lastLevelPlayed\":", "null" }) {
        EXPECT_FALSE(SaveData::FromJson(bad)) << bad;
    }
    auto data = SaveData::FromJson("{}");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_lastLevelPlayed, 0);
}

TEST(SaveRecordTest, LevelCompareOrdersByIndex)
{
    LevelSaveData a, b;
    a.i = 2;
    b.i = 5;
    EXPECT_LT(SaveData::LevelCompare(a, b), 0);
    EXPECT_GT(SaveData::LevelCompare(b, a), 0);
    EXPECT_EQ(SaveData::LevelCompare(a, a), 0);
    SaveData::IsDirty = true;
    SaveData data;
    data.m_lastLevelPlayed = 4;
    // Reset also lowers the static dirty flag, so a later save does not take the defaults for a
    // pending change.
    data.Reset();
    EXPECT_EQ(data.m_lastLevelPlayed, 0);
    EXPECT_FALSE(SaveData::IsDirty);
    LineLinksData links;
    links.m_saveLvl = 3;
    LineLinksData::IsDirty = true;
    links.Reset();
    EXPECT_EQ(links.ToJson(), LineLinksData {}.ToJson());
    EXPECT_FALSE(LineLinksData::IsDirty);
}

using WzSaverStoreTest = SaveFixture;

TEST_F(WzSaverStoreTest, SaveAndLoadThroughTheSettingsStore)
{
    SaveData data;
    data.m_lastLevelPlayed = 17;
    ASSERT_TRUE(WzSaver::Save(data, "X"));
    EXPECT_TRUE(SettingsStore::I().HasKey("wz_savedataX"));
    std::string stored = SettingsStore::I().GetString("wz_savedataX");
    std::string plain;
    ASSERT_TRUE(WzSaver::TryDecrypt(stored, PASSWORD, plain));
    EXPECT_EQ(plain, "{\"m_lastLevelPlayed\":17}");

    // Loading after a relaunch shows that the record comes from the store and not from the object
    // saved above.
    Relaunch();
    auto loaded = WzSaver::Load<SaveData>("X");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_lastLevelPlayed, 17);
    EXPECT_EQ(WzSaver::KeyFor(""), "wz_savedata");

    std::string once = WzSaver::GetStringData(data);
    ASSERT_TRUE(WzSaver::TryDecrypt(once, PASSWORD, plain));
    EXPECT_EQ(plain, data.ToJson());
}

TEST_F(WzSaverStoreTest, MissingUnreadableAndForeignEntriesLoadAsNone)
{
    {
        Log::Capture capture;
        EXPECT_FALSE(WzSaver::Load<SaveData>("Nothing"));
        EXPECT_TRUE(capture.Contains("First load game m_data!"));
    }
    // The next three entries fail one stage after another: not Base64, encrypted under another
    // password, and properly encrypted but holding an array instead of an object. Each loads as
    // none.
    SettingsStore::I().SetString("wz_savedataJunk", "%%%");
    EXPECT_FALSE(WzSaver::Load<SaveData>("Junk"));
    SettingsStore::I().SetString("wz_savedataOther", WzSaver::Encrypt("{\"m_lastLevelPlayed\":1}", "other-password").Value());
    EXPECT_FALSE(WzSaver::Load<SaveData>("Other"));
    SettingsStore::I().SetString("wz_savedataArray", WzSaver::Encrypt("[1,2]", PASSWORD).Value());
    EXPECT_FALSE(WzSaver::Load<SaveData>("Array"));
}

TEST_F(WzSaverStoreTest, PasswordComesFromTheEnvironmentWhenSet)
{
    ::setenv("FRANDLE_SAVE_PASSWORD", "from-env", 1);
    SaveData data;
    ASSERT_TRUE(WzSaver::Save(data, "Env"));
    std::string plain;
    EXPECT_TRUE(WzSaver::TryDecrypt(SettingsStore::I().GetString("wz_savedataEnv"), "from-env", plain));
    ::unsetenv("FRANDLE_SAVE_PASSWORD");
    // With the variable gone the configured password applies again, and it cannot open a record
    // saved under the other one.
    EXPECT_FALSE(WzSaver::Load<SaveData>("Env"));
}

TEST_F(WzSaverStoreTest, NoPasswordConfiguredSavesNothing)
{
    // A configuration without a password: Save has to fail and leave no entry behind, rather than
    // store the record in the clear.
    WriteConfig("{}");
    Log::Capture capture;
    EXPECT_FALSE(WzSaver::Save(SaveData {}, "P"));
    EXPECT_FALSE(SettingsStore::I().HasKey("wz_savedataP"));
    EXPECT_TRUE(capture.Contains("password NULL"));
}

} // namespace
