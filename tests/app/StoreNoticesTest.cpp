// What the player hears about the settings store: one notice popup per event, on the real game.
#include <fstream>

#include "app/StoreNotices.h"
#include "core/LevelManager.h"
#include "data/WzText.h"
#include "platform/store/SettingsStore.h"
#include "tests/app/GameEngineFixture.h"
#include "tests/platform/store/FaultyVfs.h"
#include "ui/popups/UITextPopupMenu.h"

namespace {

class StoreNoticesTest : public GameEngineFixture {
protected:
    std::string StorePath() const { return folder.File("data") + "/settings.db"; }

    // Plays the in-game scene for a while and answers the texts of the notices that opened, tapping
    // each one away.
    std::vector<std::string> NoticesOver(float seconds)
    {
        std::vector<std::string> seen;
        for (float t = 0; t < seconds; t += 0.25f) {
            engine->StepSeconds(0.25f);
            UITextPopupMenu* notice = UITextPopupMenu::instance;
            if (notice && notice->IsEnabled()) {
                seen.push_back(notice->m_popupText ? notice->m_popupText->GetText().value_or("") : "");
                notice->Enable(false);
                notice->Show(false);
            }
        }
        return seen;
    }
};

} // namespace

TEST_F(StoreNoticesTest, ADamagedStoreIsRestoredAndThePlayerIsToldOnce)
{
    std::filesystem::create_directories(folder.File("data"));
    ASSERT_TRUE(SettingsStore::Open(StorePath()));
    SettingsStore::I().SetInt("BEST_SCORE", 777);
    SettingsStore::I().SetInt("GAME_RUN", 3);
    ASSERT_TRUE(SettingsStore::I().BackupIfDue());
    SettingsStore::Close();
    std::fstream(StorePath(), std::ios::in | std::ios::out | std::ios::binary).write("not a database!!", 16);

    StartEngine(180, 320);
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    EXPECT_EQ(NoticesOver(6), std::vector<std::string> { std::string(StoreNotices::RESTORED_TEXT) });
    EXPECT_EQ(UserData::GetBestScore(), 777);
}

TEST_F(StoreNoticesTest, AStoreThatCannotBeWrittenIsToldOnceWhilePlayGoesOn)
{
    FaultyVfs vfs;
    vfs.Set(FaultyVfs::Fault::Full);
    StartEngine(180, 320);
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    // Long enough for several tries at writing, each of which fails again.
    EXPECT_EQ(NoticesOver(3 * SettingsStore::RETRY_SECONDS), std::vector<std::string> { std::string(StoreNotices::CANNOT_SAVE_TEXT) });
    EXPECT_FALSE(SettingsStore::I().IsSaving());
    EXPECT_EQ(LevelManager::I()->GetState(), GameState::Playing);

    vfs.Set(FaultyVfs::Fault::None);
    EXPECT_TRUE(NoticesOver(SettingsStore::RETRY_SECONDS + 1).empty());
    EXPECT_TRUE(SettingsStore::I().IsSaving()) << "saving resumes once the disk has room";
    engine.reset();
}
