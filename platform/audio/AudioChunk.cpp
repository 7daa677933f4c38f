#include "platform/audio/AudioChunk.h"

#include <SDL_mixer.h>

#include "platform/runtime/Log.h"

std::shared_ptr<AudioChunk> AudioChunk::Create(std::vector<uint8_t> bytes, uint64_t deviceEpoch)
{
    auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const void* data = owned->data();
    const size_t size = owned->size();
    return Over(std::move(owned), data, size, deviceEpoch);
}

std::shared_ptr<AudioChunk> AudioChunk::Create(std::shared_ptr<const std::vector<int16_t>> samples, uint64_t deviceEpoch)
{
    if (!samples) {
        return nullptr;
    }
    const void* data = samples->data();
    const size_t size = samples->size() * sizeof(int16_t);
    return Over(std::move(samples), data, size, deviceEpoch);
}

std::shared_ptr<AudioChunk> AudioChunk::Over(std::shared_ptr<const void> owner, const void* data, size_t byteCount, uint64_t deviceEpoch)
{
    if (byteCount == 0) {
        return nullptr;
    }
    std::shared_ptr<AudioChunk> chunk(new AudioChunk());
    chunk->m_owner = std::move(owner);
    chunk->m_byteCount = byteCount;
    chunk->m_deviceEpoch = deviceEpoch;
    // The mixer never writes through a chunk it did not allocate, whatever its pointer's type says.
    chunk->m_chunk = Mix_QuickLoad_RAW(static_cast<Uint8*>(const_cast<void*>(data)), static_cast<Uint32>(byteCount));
    if (!chunk->m_chunk) {
        Log::Info(std::string("audio: cannot make a sound buffer: ") + Mix_GetError());
        return nullptr;
    }
    return chunk;
}

AudioChunk::~AudioChunk()
{
    // The chunk was made over borrowed bytes, so this frees only the mixer's record (and halts any
    // channel still reading it) before the share in the bytes goes.
    if (m_chunk) {
        Mix_FreeChunk(m_chunk);
    }
}
