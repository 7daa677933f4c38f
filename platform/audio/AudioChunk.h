#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

// Samples already in the open device's format, and the mixer's view of them. The mixer only borrows
// the bytes, and the chunk holds a share in them, so they live at least as long as the chunk. Freeing
// a chunk silences any channel still playing it (the mixer guarantees that), so a shared pointer held
// by each voice keeps sounds whole.
class AudioChunk {
public:
    // None when no device is open or the mixer refuses the buffer.
    static std::shared_ptr<AudioChunk> Create(std::vector<uint8_t> bytes, uint64_t deviceEpoch);
    // Over 16-bit samples another owner (a clip) holds too: the mixer reads them where they are.
    static std::shared_ptr<AudioChunk> Create(std::shared_ptr<const std::vector<int16_t>> samples, uint64_t deviceEpoch);

    ~AudioChunk();
    AudioChunk(const AudioChunk&) = delete;
    AudioChunk& operator=(const AudioChunk&) = delete;

    Mix_Chunk* Get() const { return m_chunk; }
    size_t ByteCount() const { return m_byteCount; }
    // The device opening this chunk was built for; a reopened device may use another format.
    uint64_t DeviceEpoch() const { return m_deviceEpoch; }

private:
    AudioChunk() = default;
    static std::shared_ptr<AudioChunk> Over(std::shared_ptr<const void> owner, const void* data, size_t byteCount, uint64_t deviceEpoch);

    // Declared before the mixer's record so it is released after it.
    std::shared_ptr<const void> m_owner;
    size_t m_byteCount { 0 };
    Mix_Chunk* m_chunk { nullptr };
    uint64_t m_deviceEpoch { 0 };
};
