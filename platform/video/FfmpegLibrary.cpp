/*
 * Maps four shared libraries at run time and fills a table of function pointers from them. Load
 * runs Open once; Open maps the libraries, resolves the functions into a local table and hands it
 * to m_api only when it is complete. Both helpers report failure through the same string, m_error,
 * which Load then logs. Callers must see Load answer true before they touch Api, since m_api stays
 * null otherwise.
 */
#include "platform/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "platform/runtime/Log.h"
#include "platform/video/FfmpegApi.h"

namespace {

// A library once opened is never closed, even when the load fails later: its initialisers have run,
// and unloading a codec library with state of its own is not safe.
void* OpenLibrary(const std::string& name, std::string& error)
{
    // RTLD_NOW makes an unresolved dependency fail here instead of at some later call, and
    // RTLD_LOCAL keeps these symbols from satisfying libraries loaded afterwards.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read and may return null, so it is read once and checked
        // before being joined to a string.
        const char* why = dlerror();
        error = "cannot load " + name + ": " + (why ? why : "unknown error");
    }
    return handle;
}

template <typename Function>
bool Resolve(void* handle, const std::string& library, const char* name, Function& slot, std::string& error)
{
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        error = std::string("cannot find ") + name + " in " + library;
        return false;
    }
    // Nothing checks the symbol against the slot's type: the loaded library has to match the
    // headers this was compiled with.
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

} // namespace

FfmpegLibrary::Names FfmpegLibrary::DefaultNames()
{
    // Filled by position, so the order must follow the members of Names.
    return { FRANDLE_AVUTIL_LIBRARY, FRANDLE_SWSCALE_LIBRARY, FRANDLE_AVCODEC_LIBRARY, FRANDLE_AVFORMAT_LIBRARY };
}

FfmpegLibrary& FfmpegLibrary::Shared()
{
    static FfmpegLibrary* shared = new FfmpegLibrary(DefaultNames());
    return *shared;
}

FfmpegLibrary::FfmpegLibrary(Names names)
    : m_names(std::move(names))
{
}

// Defined here because unique_ptr needs the complete FfmpegApi to delete it, and the header only
// declares that type.
FfmpegLibrary::~FfmpegLibrary() = default;

bool FfmpegLibrary::Load()
{
    // Threads arriving during the first load block until it ends, then read m_loaded and m_error
    // without a lock. A failure is kept too: later calls do not retry.
    std::call_once(m_once, [this] {
        m_loaded = Open();
        if (!m_loaded) {
            m_api.reset();
            Log::Error("video: the video libraries cannot be loaded: " + m_error);
        }
    });
    return m_loaded;
}

bool FfmpegLibrary::Open()
{
    auto api = std::make_unique<FfmpegApi>();
    std::string& error = m_error;
    // Each library is opened only if the one before it was, so a null avformat stands for a
    // failure anywhere in the chain. If swscale is missing, the last two are not tried and the
    // error names swscale.
    void* const avutil = OpenLibrary(m_names.avutil, error);
    void* const swscale = avutil ? OpenLibrary(m_names.swscale, error) : nullptr;
    void* const avcodec = swscale ? OpenLibrary(m_names.avcodec, error) : nullptr;
    void* const avformat = avcodec ? OpenLibrary(m_names.avformat, error) : nullptr;
    if (!avformat) {
        return false;
    }
    // The function's own name fills the slot of that name, so a name and its prototype cannot part.
#define FRANDLE_RESOLVE(library, function) Resolve(library, m_names.library, #function, api->function, error)
    // The chain stops at the first missing function, so the error names that one.
    const bool resolved = FRANDLE_RESOLVE(avutil, av_log_set_level) && FRANDLE_RESOLVE(avutil, av_strerror)
        && FRANDLE_RESOLVE(avutil, av_dict_set) && FRANDLE_RESOLVE(avutil, av_dict_free)
        && FRANDLE_RESOLVE(avutil, av_frame_alloc) && FRANDLE_RESOLVE(avutil, av_frame_free)
        && FRANDLE_RESOLVE(avutil, av_frame_unref)
        && FRANDLE_RESOLVE(swscale, sws_getCachedContext) && FRANDLE_RESOLVE(swscale, sws_scale)
        && FRANDLE_RESOLVE(swscale, sws_freeContext)
        && FRANDLE_RESOLVE(avcodec, avcodec_alloc_context3) && FRANDLE_RESOLVE(avcodec, avcodec_parameters_to_context)
        && FRANDLE_RESOLVE(avcodec, avcodec_open2) && FRANDLE_RESOLVE(avcodec, avcodec_send_packet)
        && FRANDLE_RESOLVE(avcodec, avcodec_receive_frame) && FRANDLE_RESOLVE(avcodec, avcodec_flush_buffers)
        && FRANDLE_RESOLVE(avcodec, avcodec_free_context) && FRANDLE_RESOLVE(avcodec, av_packet_alloc)
        && FRANDLE_RESOLVE(avcodec, av_packet_free) && FRANDLE_RESOLVE(avcodec, av_packet_unref)
        && FRANDLE_RESOLVE(avformat, avformat_open_input) && FRANDLE_RESOLVE(avformat, avformat_close_input)
        && FRANDLE_RESOLVE(avformat, avformat_find_stream_info) && FRANDLE_RESOLVE(avformat, av_find_best_stream)
        && FRANDLE_RESOLVE(avformat, avformat_index_get_entries_count)
        && FRANDLE_RESOLVE(avformat, avformat_index_get_entry) && FRANDLE_RESOLVE(avformat, avio_size)
        && FRANDLE_RESOLVE(avformat, av_read_frame) && FRANDLE_RESOLVE(avformat, av_seek_frame)
        && FRANDLE_RESOLVE(avformat, av_guess_frame_rate);
#undef FRANDLE_RESOLVE
    if (!resolved) {
        return false;
    }
    // The libraries' own diagnostics would reach a player's console; the player logs one line itself.
    api->av_log_set_level(AV_LOG_QUIET);
    m_api = std::move(api);
    return true;
}
