#include "media/ffmpeg_library.h"

#include <gtest/gtest.h>

#include "support/loaded_libraries.h"

namespace reelwarden::media {
namespace {

using test::mapped_in_this_process;

// The media code brings FFmpeg's libraries when it first needs them, not with the program.
TEST(FfmpegLibrary, LoadsWhenFirstAskedAndOnce) {
    EXPECT_FALSE(mapped_in_this_process("libavcodec.so."));
    EXPECT_FALSE(mapped_in_this_process("libavformat.so."));
    const auto& ffmpeg = load_ffmpeg();
    ASSERT_TRUE(ffmpeg) << ffmpeg.error();
    EXPECT_TRUE(mapped_in_this_process("libavcodec.so."));
    EXPECT_TRUE(mapped_in_this_process("libavformat.so."));
    EXPECT_EQ(&load_ffmpeg(), &ffmpeg);
    EXPECT_EQ(&ff(), &*ffmpeg);
    // The functions work: a frame made and freed through them.
    AVFrame* frame = ff().av_frame_alloc();
    ASSERT_NE(frame, nullptr);
    ff().av_frame_free(&frame);
    EXPECT_EQ(frame, nullptr);
    EXPECT_NE(std::string(ff().av_version_info()), "");
}

}  // namespace
}  // namespace reelwarden::media
