/*
 * Moves on from the logo screen, through the fade when a fade screen exists and by a direct load
 * otherwise, and plays the logo's sound.
 */
#include "framework/startup/WzLogoHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/SceneManager.h"
#include "services/WzMusicSave.h"
#include "ui/FadeOutScreen.h"

void WzLogoHandler::Start()
{
    if (FadeOutScreen* fade = FadeOutScreen::I()) {
        fade->LoadScene(m_nextScene, 2);
    } else {
        SceneManager::LoadScene(m_nextScene);
    }
}

Routine WzLogoHandler::LoadLevelByFade()
{
    co_await WaitSeconds { LOGO_SECONDS };
    SceneManager::LoadScene(m_nextScene);
}

void VelbrookLogo::Start()
{
    // Read once here, so switching sound on later does not start the sting.
    if (!WzMusicSave::SoundIsOn) {
        return;
    }
    if (AudioSource* source = GetComponent<AudioSource>()) {
        source->Play();
    }
}
