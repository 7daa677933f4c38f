#include "platform/audio/AudioChunk.h"

#include <SDL_mixer.h>

#include "platform/runtime/Log.h"

std::shared_ptr<AudioChunk> AudioChunk::Create(std::vector<uint8_t> bytes, uint64_t deviceEpoch)
{
    if (bytes.empty()) {
        return nullptr;
    }
    std::shared_ptr<AudioChunk> chunk(new AudioChunk());
    chunk->m_bytes = std::move(bytes);
    chunk->m_deviceEpoch = deviceEpoch;
    chunk->m_chunk = Mix_QuickLoad_RAW(chunk->m_bytes.data(), static_cast<Uint32>(chunk->m_bytes.size()));
    if (!chunk->m_chunk) {
        Log::Info(std::string("audio: cannot make a sound buffer: ") + Mix_GetError());
        return nullptr;
    }
    return chunk;
}

AudioChunk::~AudioChunk()
{
    // The chunk was made over borrowed bytes, so this frees only the mixer's record (and halts any
    // channel still reading it) before the vector goes.
    if (m_chunk) {
        Mix_FreeChunk(m_chunk);
    }
}
