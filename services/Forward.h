/*
 * Lets headers name the sound types by pointer or reference without including their definitions.
 */
#pragma once

class GameAudio;
class GameSoundBank;
class SoundDesc;
class SoundManager;
class StatusEvent;
class WzAudioManager;
class WzMusicSave;
class WzSoundManager;
struct EffectSoundTrigger;
struct Sound;
