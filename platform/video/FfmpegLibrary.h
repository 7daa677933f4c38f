#pragma once
#include <memory>
#include <mutex>
#include <string>

struct FfmpegApi;

// Opens the FFmpeg libraries at run time, the first time a video is opened, so a run that never
// plays a video never maps them (they and the codec libraries they pull in cost tens of megabytes).
// Load() opens each library by the file name the build found and resolves every function of
// FfmpegApi from it; it runs once per loader whichever thread asks first, and every later call
// answers the same result at once. A missing library or function makes the load fail with one
// logged line; the decoders then fail the way they fail on a file they cannot decode.
//
// Libraries once opened stay mapped for the rest of the process, even when a later one is missing:
// their initialisers have run, and unloading codec libraries with state of their own is not safe.
class FfmpegLibrary {
public:
    // The library file names (as a program's dynamic section records them), in load order.
    struct Names {
        std::string avutil;
        std::string swscale;
        std::string avcodec;
        std::string avformat;
    };

    // The names the build found for the installed libraries.
    static Names DefaultNames();
    // The loader every decoder uses unless it is given another; never destroyed.
    static FfmpegLibrary& Shared();

    explicit FfmpegLibrary(Names names);
    FfmpegLibrary(const FfmpegLibrary&) = delete;
    FfmpegLibrary& operator=(const FfmpegLibrary&) = delete;
    ~FfmpegLibrary();

    // Loads on the first call; true when every library and function is there.
    bool Load();
    // Why the load failed; empty before the first Load() and after one that worked.
    const std::string& GetError() const { return m_error; }
    // Only after Load() answered true.
    const FfmpegApi& Api() const { return *m_api; }

private:
    bool Open();

    const Names m_names;
    std::once_flag m_once;
    bool m_loaded { false };
    std::string m_error;
    std::unique_ptr<FfmpegApi> m_api;
};
