// The image codec library is mapped only once an image is encoded or decoded. A program of its own:
// the image tests call the library directly, which maps it from the start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/render/Image.h"

namespace {

bool IsImageCodecMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/libSDL2_image") != std::string::npos;
}

// What a process that has touched no image yet sees while it encodes and decodes its first; ""
// when all is as it should be.
std::string FirstImageMapsTheCodec()
{
    if (IsImageCodecMapped()) {
        return "the image library is mapped before any image was encoded";
    }
    Image image(3, 2, Rgba8 { 1, 2, 3, 255 });
    image.SetPixel(2, 1, Rgba8 { 250, 128, 0, 64 });
    const std::optional<std::vector<uint8_t>> png = image.EncodePng();
    if (!png) {
        return "the image was not encoded";
    }
    if (!IsImageCodecMapped()) {
        return "the image library is not mapped after an image was encoded";
    }
    const std::optional<Image> back = Image::Decode(*png);
    if (!back || back->GetPixels() != image.GetPixels()) {
        return "the image did not decode to itself";
    }
    return "";
}

void ExitZeroIfMappedOnlyAfterTheFirstImage()
{
    const std::string fault = FirstImageMapsTheCodec();
    std::fprintf(stderr, "%s\n", fault.empty() ? "mapped once an image was encoded" : fault.c_str());
    std::exit(fault.empty() ? 0 : 1);
}

TEST(ImageCodecLoadTest, CodecLibraryIsMappedOnlyOnceAnImageIsEncoded)
{
    // A newly started copy of this program runs the statement, whatever this process did before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitZeroIfMappedOnlyAfterTheFirstImage(), testing::ExitedWithCode(0), "mapped once an image was encoded");
}

} // namespace
