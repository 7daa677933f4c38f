/*
 * Routes sound requests to two players. Effects go by list name to WzAudioManager, which Install
 * gives the bank's sound list; music goes to the SoundManager that is current at the time of the
 * call, which Fill supplies with clips and sources. Both draw on the one shared GameSoundBank, and
 * the Play calls take their names from its constants, so requests and list entries agree.
 */
#include "services/GameAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "services/GameSoundBank.h"
#include "services/SoundManager.h"
#include "services/WzAudioManager.h"
#include "services/WzMusicSave.h"

namespace {

// Under the effects, so a tap never drowns in the background.
constexpr float MUSIC_VOLUME = 0.55f;

} // namespace

WzAudioManager* GameAudio::Install()
{
    // An existing player is returned as it is: its sound list is not assigned again.
    if (WzAudioManager::instance) {
        return WzAudioManager::instance;
    }
    GameObject* object = GameObject::Create("WzAudioManager");
    auto* manager = object->AddComponent<WzAudioManager>();
    // The list arrives after AddComponent returns, so code the component runs while being added
    // cannot count on it.
    manager->sounds = GameSoundBank::Shared().SoundList();
    return manager;
}

// Calling this again reassigns the clips but adds no second source, since each source is created
// only while its pointer is null.
void GameAudio::Fill(SoundManager& manager)
{
    const GameSoundBank& bank = GameSoundBank::Shared();
    // The screen asks for its music at once; rendering it now keeps that first frame short.
    bank.WarmMusic();
    manager.background.clip = bank.Get(GameSound::Music);
    manager.button.clip = bank.Get(GameSound::Click);
    manager.tick.clip = bank.Get(GameSound::Click);
    manager.coin.clip = bank.Get(GameSound::Coin);
    manager.gameOver.clip = bank.Get(GameSound::GameOver);
    // Some slots borrow a clip: rewarded takes the level-clear fanfare, unlock the combo, and
    // button and tick share one click.
    manager.rewarded.clip = bank.Get(GameSound::LevelClear);
    manager.unlock.clip = bank.Get(GameSound::Combo);
    manager.audioClipScore.clip = bank.Merge(1);
    manager.audioClipCol.clip = bank.Get(GameSound::Drop);
    GameObject& object = manager.GetGameObject();
    // A scene that brings its own music source keeps that source's volume and looping;
    // MUSIC_VOLUME reaches only a source created here.
    if (!manager.bgmSource) {
        auto* bgm = object.AddComponent<AudioSource>();
        bgm->SetVolume(MUSIC_VOLUME);
        bgm->SetLoop(true);
        manager.bgmSource = bgm;
    }
    if (!manager.sfxSource) {
        manager.sfxSource = object.AddComponent<AudioSource>();
    }
}

void GameAudio::PlayClick() { WzAudioManager::ButtonClicked(); }
// The merged number becomes a step and then a list name: 16 gives step 3 and plays "merge03".
void GameAudio::PlayMerge(int mergedNumber) { WzAudioManager::Play(GameSoundBank::MergeName(GameSoundBank::MergeStep(mergedNumber))); }
void GameAudio::PlayDrop() { WzAudioManager::Play(GameSoundBank::DROP); }
void GameAudio::PlayCombo() { WzAudioManager::Play(GameSoundBank::COMBO); }
void GameAudio::PlayLevelClear() { WzAudioManager::Play(GameSoundBank::LEVEL_CLEAR); }
void GameAudio::PlayGameOver() { WzAudioManager::Play(GameSoundBank::GAME_OVER); }
void GameAudio::PlayCoin() { WzAudioManager::Play(GameSoundBank::COIN); }

void GameAudio::StartMusic()
{
    SoundManager* manager = SoundManager::Instance;
    if (!manager || !manager->background.clip) {
        return;
    }
    if (manager->musicState == SoundManager::PlayingState::Playing) {
        return;
    }
    // A paused loop goes through ResumeMusic; PlayMusic is left for the remaining states.
    if (manager->musicState == SoundManager::PlayingState::Paused) {
        manager->ResumeMusic();
        return;
    }
    manager->PlayMusic(manager->background, true);
}

void GameAudio::StopMusic()
{
    if (SoundManager::Instance) {
        SoundManager::Instance->StopMusic();
    }
}

bool GameAudio::IsSoundOn() { return WzMusicSave::SoundIsOn; }

void GameAudio::SetSoundOn(bool on)
{
    // ToggleSound takes no target value, so the comparison turns it into a setter: asking twice
    // for the same state flips nothing.
    if (WzMusicSave::SoundIsOn != on) {
        WzMusicSave::ToggleSound();
    }
}

bool GameAudio::IsMusicOn()
{
    // A preference that was never stored reads as on, and so does a stored value other than
    // MUSIC_OFF.
    return SettingsStore::I().GetInt(SoundManager::MUSIC_PREFERENCE, SoundManager::MUSIC_ON) != SoundManager::MUSIC_OFF;
}

void GameAudio::SetMusicOn(bool on)
{
    if (IsMusicOn() == on) {
        return;
    }
    // With a scene player present the change is left to its toggle, which the check above keeps
    // from running when the state already matches. Without one, the preference is written directly
    // for later readers.
    if (SoundManager::Instance) {
        SoundManager::Instance->ToggleMusic();
    } else {
        SettingsStore::I().SetInt(SoundManager::MUSIC_PREFERENCE, on ? SoundManager::MUSIC_ON : SoundManager::MUSIC_OFF);
    }
}
