/*
 * Declares the audio types by name, for headers that need no definitions.
 */
#pragma once

class AudioChannelPool;
class AudioChunk;
class AudioClip;
class AudioDevice;
class AudioSource;
class ClipRenderQueue;
class Synth;
struct AudioDeviceSettings;
struct AudioVoiceId;
struct PcmLayout;
struct SynthEnvelope;
struct SynthNoise;
struct SynthTone;
