#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// The FFmpeg functions the decoder calls, each as a pointer with the prototype of the library's own
// header, filled in by FfmpegLibrary from the libraries it loads. A member is named after its
// function, so a call reads as it would against the linked library: `av.avcodec_open2(...)`.
struct FfmpegApi {
    // libavutil
    decltype(&::av_log_set_level) av_log_set_level { nullptr };
    decltype(&::av_strerror) av_strerror { nullptr };
    decltype(&::av_dict_set) av_dict_set { nullptr };
    decltype(&::av_dict_free) av_dict_free { nullptr };
    decltype(&::av_frame_alloc) av_frame_alloc { nullptr };
    decltype(&::av_frame_free) av_frame_free { nullptr };
    decltype(&::av_frame_unref) av_frame_unref { nullptr };

    // libswscale
    decltype(&::sws_getCachedContext) sws_getCachedContext { nullptr };
    decltype(&::sws_scale) sws_scale { nullptr };
    decltype(&::sws_freeContext) sws_freeContext { nullptr };

    // libavcodec
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 { nullptr };
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context { nullptr };
    decltype(&::avcodec_open2) avcodec_open2 { nullptr };
    decltype(&::avcodec_send_packet) avcodec_send_packet { nullptr };
    decltype(&::avcodec_receive_frame) avcodec_receive_frame { nullptr };
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers { nullptr };
    decltype(&::avcodec_free_context) avcodec_free_context { nullptr };
    decltype(&::av_packet_alloc) av_packet_alloc { nullptr };
    decltype(&::av_packet_free) av_packet_free { nullptr };
    decltype(&::av_packet_unref) av_packet_unref { nullptr };

    // libavformat
    decltype(&::avformat_open_input) avformat_open_input { nullptr };
    decltype(&::avformat_close_input) avformat_close_input { nullptr };
    decltype(&::avformat_find_stream_info) avformat_find_stream_info { nullptr };
    decltype(&::av_find_best_stream) av_find_best_stream { nullptr };
    decltype(&::avformat_index_get_entries_count) avformat_index_get_entries_count { nullptr };
    decltype(&::avformat_index_get_entry) avformat_index_get_entry { nullptr };
    decltype(&::avio_size) avio_size { nullptr };
    decltype(&::av_read_frame) av_read_frame { nullptr };
    decltype(&::av_seek_frame) av_seek_frame { nullptr };
    decltype(&::av_guess_frame_rate) av_guess_frame_rate { nullptr };
};
