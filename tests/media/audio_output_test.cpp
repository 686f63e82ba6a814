/*
 * Checks the queue of samples that feeds the sound device, and the sink that plays it. The
 * AudioFill tests need no device: they push interleaved stereo samples into an AudioShared, fill a
 * buffer from it, and compare the buffer, the played count and what is still queued. The
 * AudioOutputDevice tests open a real sink through the factory, in a forked child with its own
 * ALSA configuration. The child answers by exit code and sends the sample rate through a pipe.
 */
#include "media/audio_output.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

// The buffer starts at 99, a value no case expects, so a sample the fill leaves unwritten shows up
// in the comparison.
std::vector<float> fill_f32(AudioShared& shared, std::size_t frames, int channels) {
    std::vector<float> buffer(frames * std::size_t(channels), 99.0f);
    audio_output_fill_f32(shared, buffer, channels);
    return buffer;
}

TEST(AudioFill, FramesByChannelCount) {
    struct Case {
        const char* name;
        int channels;
        std::vector<float> pushed;
        std::size_t frames;
        std::vector<float> expected;
        // Counts the stereo frames taken from the queue, not the frames of the buffer: in the
        // first case 4 samples are 2 frames, so 3 frames are filled and 2 are played.
        std::uint64_t played;
    };
    // Mono takes the mean of each pair: (0.8 + 0.4) / 2 = 0.6. Each case asks for at least as many
    // frames as it pushes, so the queue must be empty afterwards.
    const std::vector<Case> cases = {
        {"stereo", 2, {0.5f, -0.25f, 0.1f, 0.2f}, 3, {0.5f, -0.25f, 0.1f, 0.2f, 0, 0}, 2},
        {"mono averages", 1, {0.5f, -0.5f, 0.8f, 0.4f}, 2, {0.0f, 0.6f}, 2},
        {"six channels", 6, {0.3f, 0.7f}, 1, {0.3f, 0.7f, 0, 0, 0, 0}, 1},
        {"odd sample dropped uncounted", 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 4, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0}, 2},
        {"nothing queued is silence", 2, {}, 2, {0, 0, 0, 0}, 0},
        {"zero channels count as one", 0, {1.0f, 0.0f}, 1, {0.5f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioShared shared;
        shared.push(c.pushed);
        // The division rounds down, so the five samples of the odd case count as 2 frames.
        EXPECT_EQ(shared.queued_frames(), c.pushed.size() / 2);
        const auto out = fill_f32(shared, c.frames, std::max(c.channels, 1));
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-6) << i;
        EXPECT_EQ(shared.played.load(), c.played);
        EXPECT_EQ(shared.queued_frames(), 0u);
    }
}

TEST(AudioFill, ShortLastFrameFilledAsFarAsItReaches) {
    AudioShared shared;
    shared.push(std::vector<float>{0.25f, 0.75f, 0.5f, 0.5f});
    std::vector<float> buffer(3, 9.0f);  // one stereo frame and half of the next
    audio_output_fill_f32(shared, buffer, 2);
    EXPECT_EQ(buffer, (std::vector<float>{0.25f, 0.75f, 0.5f}));
    // The second frame counts as played although only its left sample fitted.
    EXPECT_EQ(shared.played.load(), 2u);
}

TEST(AudioFill, VolumeIsClampedAndActsOnQueuedSamples) {
    const std::vector<std::pair<float, float>> cases = {{-0.5f, 0.0f}, {3.0f, 1.0f}, {0.5f, 0.5f}};
    for (auto [volume, acting] : cases) {
        SCOPED_TRACE(volume);
        AudioShared shared;
        EXPECT_FLOAT_EQ(shared.volume(), 1.0f);
        shared.push(std::vector<float>{0.8f, -0.4f});
        // Set after the push: the volume has to act when the buffer is filled, not when the
        // samples are queued.
        shared.set_volume(volume);
        EXPECT_FLOAT_EQ(shared.volume(), acting);
        const auto out = fill_f32(shared, 1, 2);
        EXPECT_FLOAT_EQ(out[0], 0.8f * acting);
        EXPECT_FLOAT_EQ(out[1], -0.4f * acting);
    }
}

TEST(AudioFill, ClearDropsTheQueueAndThePlayedCount) {
    AudioShared shared;
    // Three frames, of which one is played, so both counts are above zero before the clear: 1
    // played, 2 queued.
    shared.push(std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f});
    fill_f32(shared, 1, 2);
    EXPECT_EQ(shared.played.load(), 1u);
    shared.clear();
    EXPECT_EQ(shared.played.load(), 0u);
    EXPECT_EQ(shared.queued_frames(), 0u);
    EXPECT_EQ(fill_f32(shared, 2, 2), std::vector<float>(4, 0.0f));
}

// The default ALSA device in a child process whose HOME holds `asoundrc` (ALSA reads its
// configuration once per process). The child opens the sink, plays `tone` and reports by exit code:
// 0 played, 3 no sink.
int play_in_child(const fs::path& home, const std::string& asoundrc, const std::vector<float>& tone,
                  std::uint32_t& rate) {
    { std::ofstream(home / ".asoundrc") << asoundrc; }
    // After the fork the two processes share no memory, so the rate comes back through a pipe.
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        // Must come before the factory call, the child's first use of ALSA.
        setenv("HOME", home.c_str(), 1);
        auto sink = audio_output_factory();
        // _exit leaves without running the exit handlers and buffers inherited from the test
        // process.
        if (!sink) _exit(3);
        const std::uint32_t r = sink->sample_rate();
        (void)!write(pipe_ends[1], &r, sizeof r);
        sink->push_samples(tone);
        // Waits at most 300 times 10 ms, or 3 seconds, so a stalled device cannot hang the test.
        for (int i = 0; i < 300 && sink->queued_frames() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool drained = sink->queued_frames() == 0 && sink->played_frames() == tone.size() / 2;
        // An empty queue only means the samples were handed over; the pause lets the device write
        // them out before the sink closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sink.reset();
        _exit(drained ? 0 : 4);
    }
    // The parent's copy of the write end must be closed, or the read below would block forever
    // when the child exits without writing.
    close(pipe_ends[1]);
    rate = 0;
    (void)!read(pipe_ends[0], &rate, sizeof rate);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// PortAudio tries JACK first and may leave its shared-memory registry behind.
void remove_jack_leftovers() {
    std::error_code ignored;
    fs::remove_all(fs::path("/dev/shm") / ("jack_db-" + std::to_string(getuid())), ignored);
}

TEST(AudioOutputDevice, ToneReachesTheDefaultDeviceByteForByte) {
    if (!fs::exists("/usr/share/alsa/alsa.conf")) GTEST_SKIP() << "ALSA's configuration is not installed";
    testing::TempDir home;
    const fs::path capture = home / "capture.raw";
    std::vector<float> tone;
    // The right channel is the left one negated, so swapped or mixed channels would not match.
    for (int i = 0; i < 4800; ++i) {
        const float x = 0.5f * std::sin(float(i) * 0.05f);
        tone.push_back(x);
        tone.push_back(-x);
    }
    std::uint32_t rate = 0;
    const int result = play_in_child(
        home.path(), "pcm.!default { type file slave.pcm \"null\" file \"" + capture.string() + "\" format \"raw\" }\n",
        tone, rate);
    remove_jack_leftovers();
    ASSERT_EQ(result, 0) << "the sink did not open or did not play its queue";
    EXPECT_GT(rate, 0u);
    const std::string bytes = testing::read_file(capture);
    std::string expected(tone.size() * sizeof(float), '\0');
    std::memcpy(expected.data(), tone.data(), expected.size());
    // Searched for rather than compared whole, since the capture may hold silence around the tone.
    EXPECT_NE(bytes.find(expected), std::string::npos) << "captured " << bytes.size() << " bytes";
}

TEST(AudioOutputDevice, MissingCardGivesNoSink) {
    if (!fs::exists("/usr/share/alsa/alsa.conf")) GTEST_SKIP() << "ALSA's configuration is not installed";
    testing::TempDir home;
    std::uint32_t rate = 0;
    const int result = play_in_child(
        home.path(), "pcm.!default { type hw card 97 }\nctl.!default { type hw card 97 }\n", {0.1f, 0.1f}, rate);
    remove_jack_leftovers();
    // The child exits before it pushes the samples, so their values do not matter.
    EXPECT_EQ(result, 3);
}

}  // namespace
}  // namespace reelwarden::media
