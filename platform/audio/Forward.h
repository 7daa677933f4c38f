#pragma once

class AudioChannelPool;
class AudioChunk;
class AudioClip;
class AudioDevice;
class AudioSource;
class Synth;
struct AudioDeviceSettings;
struct AudioVoiceId;
struct SynthEnvelope;
struct SynthNoise;
struct SynthTone;
