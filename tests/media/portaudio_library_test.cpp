#include "media/portaudio_library.h"

#include <gtest/gtest.h>

#include "support/loaded_libraries.h"

namespace reelwarden::media {
namespace {

using test::mapped_in_this_process;

// The sound output brings PortAudio when sound first plays, not with the program.
TEST(PortAudioLibrary, LoadsWhenFirstAskedAndOnce) {
    EXPECT_FALSE(mapped_in_this_process("libportaudio.so."));
    const auto& portaudio = load_portaudio();
    ASSERT_TRUE(portaudio) << portaudio.error();
    EXPECT_TRUE(mapped_in_this_process("libportaudio.so."));
    EXPECT_EQ(&load_portaudio(), &portaudio);
    EXPECT_NE(std::string(portaudio->Pa_GetErrorText(paNoError)), "");
}

}  // namespace
}  // namespace reelwarden::media
