/*
 * Runs text, video and picture transfers as routines that a caller awaits before reading m_result
 * and the member holding the payload. Each one resets the shared state, makes its attempts through
 * Fetch and ends in SUCCESS or FAILED. They differ in what success takes: a text only has to
 * arrive, a video has to be written to its file, and a picture has to be decoded. Videos and
 * pictures look for a stored file before they use the network.
 */
#include "crosspromo/WzDownloadImage.h"
#include "crosspromo/WzDownloadText.h"
#include "crosspromo/WzDownloadVideo.h"

#include <memory>

#include "crosspromo/CrossPromoFiles.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"

namespace {

// One GET to its end. The request is handed back so the caller reads its answer.
Routine Fetch(std::string url, size_t maxBytes, std::unique_ptr<WebRequest>& out)
{
    // The caller owns the request through out, so it outlives this routine; the raw pointer in the
    // wait below stays valid as long as the caller leaves out alone.
    out = WebRequest::Get(std::move(url));
    out->SetMaxResponseBytes(maxBytes);
    out->Send();
    WebRequest* raw = out.get();
    co_await WaitUntil { [raw] { return raw->IsDone(); } };
}

std::string Bytes(const WebRequest& request)
{
    const auto bytes = request.GetBytes();
    // The length is passed explicitly because the data may contain zero bytes, which would
    // otherwise end the string early.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

Routine WzDownloadText::DownLoad(std::string url)
{
    // The component is reused, so the previous transfer's result and text are cleared before the
    // first wait.
    m_result = RESULT::WAITTING;
    m_nDownloadCounter = 0;
    m_text.clear();
    while (true) {
        std::unique_ptr<WebRequest> request;
        co_await Fetch(url, WebRequest::DEFAULT_MAX_RESPONSE_BYTES, request);
        if (request->IsSuccess()) {
            m_text = request->GetText();
            m_result = RESULT::SUCCESS;
            co_return;
        }
        // Tested before counting: the first failure sees 0 and the fifth sees 4, so the fifth
        // failed request ends the transfer.
        if (m_nDownloadCounter >= MAX_RETRIES) {
            m_result = RESULT::FAILED;
            co_return;
        }
        ++m_nDownloadCounter;
    }
}

Routine WzDownloadVideo::DownLoad(std::string sURL, std::string fileName, bool)
{
    Log::Info(sURL);
    m_result = RESULT::WAITTING;
    m_nDownloadCounter = 0;
    // The name becomes part of a path, so it is tested before anything is joined or requested; a
    // refused name fails without a retry.
    if (!FileSystem::IsPlainFileName(fileName)) {
        Log::Info("cross promotion: refusing the file name " + fileName);
        m_result = RESULT::FAILED;
        co_return;
    }
    const std::string path = FileSystem::Join(CrossPromoFiles::Folder(), fileName + ".mp4");
    // Finding the file is enough: its content is not read, and the transfer succeeds without
    // waiting.
    if (FileSystem::Exists(path)) {
        m_videoClipPath = path;
        m_result = RESULT::SUCCESS;
        co_return;
    }
    while (true) {
        std::unique_ptr<WebRequest> request;
        co_await Fetch(sURL, MAX_VIDEO_BYTES, request);
        if (request->IsSuccess()) {
            Log::Info("SAVING DOWNLOAD  " + sURL + " to " + path);
            // Only failed requests are retried; a failed write ends the transfer at once.
            // m_videoClipPath then keeps its earlier value, so callers must check IsSuccess before
            // using it.
            if (!FileSystem::WriteAll(path, Bytes(*request))) {
                Log::Info("SAVING FAILED  " + sURL + " to " + path);
                m_result = RESULT::FAILED;
                co_return;
            }
            m_videoClipPath = path;
            Log::Info("SAVING DONE  " + sURL + " to " + path);
            m_result = RESULT::SUCCESS;
            co_return;
        }
        if (m_nDownloadCounter >= MAX_RETRIES) {
            m_result = RESULT::FAILED;
            co_return;
        }
        ++m_nDownloadCounter;
    }
}

Routine WzDownloadImage::DownLoad(std::string sURL, std::string fileName, bool)
{
    Log::Info(sURL);
    m_result = RESULT::WAITTING;
    m_nDownloadCounter = 0;
    if (!FileSystem::IsPlainFileName(fileName)) {
        Log::Info("cross promotion: refusing the file name " + fileName);
        m_result = RESULT::FAILED;
        co_return;
    }
    // Inside the promotion folder, like the videos.
    const std::string path = FileSystem::Join(CrossPromoFiles::Folder(), fileName + ".png");
    while (true) {
        std::optional<std::string> bytes;
        // Tells fetched bytes from stored ones, so that a file just read is not written back.
        bool fromNetwork = false;
        if (FileSystem::Exists(path)) {
            Log::Info("TRYING FROM CACHE " + sURL + "  file file://" + path);
            bytes = FileSystem::ReadAll(path);
        } else {
            std::unique_ptr<WebRequest> request;
            co_await Fetch(sURL, MAX_IMAGE_BYTES, request);
            if (request->IsSuccess()) {
                bytes = Bytes(*request);
                fromNetwork = true;
            }
        }
        std::optional<Image> image;
        // After a failed read or request there are no bytes, image stays empty, and the round
        // counts as a failed attempt below.
        if (bytes) {
            image = Image::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()));
        }
        Renderer* renderer = Renderer::I();
        if (image && renderer && renderer->IsInitialised()) {
            m_texture = renderer->CreateTexture(*image);
        }
        // Without a renderer a decoded picture is enough, and m_texture is left as it was.
        if (image && (m_texture || !renderer)) {
            // Storing comes after decoding, so an answer that is not a picture does not end up as
            // a stored file.
            if (fromNetwork) {
                Log::Info("SAVING DOWNLOAD  " + sURL + " to " + path);
                FileSystem::WriteAll(path, *bytes);
                Log::Info("SAVING DONE  " + sURL + " to " + path);
            }
            m_result = RESULT::SUCCESS;
            co_return;
        }
        if (m_nDownloadCounter >= MAX_RETRIES) {
            m_result = RESULT::FAILED;
            co_return;
        }
        ++m_nDownloadCounter;
    }
}
