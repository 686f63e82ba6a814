/*
 * Tests the conversion between frame counts and timecode text, the search for a start timecode in
 * QuickTime files, and the choice of a timecode from metadata tags. Small helpers nest byte
 * strings into atoms, so a whole movie is built in memory, written to a temporary folder and read
 * back. The layout is fixed: the frame number sits in front of the variable tail, so its offset
 * holds whatever the tail contains. Clips made by ffmpeg check the same reader against real files,
 * and that test is skipped where ffmpeg is missing.
 */
#include "clock/timecode.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::clock;
using nlohmann::json;
namespace rt = reelwarden::testing;

namespace {

using Bytes = std::string;

// Most significant byte first, as QuickTime stores its numbers; each cast to char keeps the low 8
// bits of the shifted value.
Bytes be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
Bytes be64(std::uint64_t v) { return be32(std::uint32_t(v >> 32)) + be32(std::uint32_t(v)); }
// The size field counts its own 8 header bytes too, so a 4-byte payload gives an atom of size 12.
Bytes atom(std::string_view type, const Bytes& payload) {
    return be32(std::uint32_t(8 + payload.size())) + Bytes(type) + payload;
}
// A size field of 1 means that the real size follows the type as 64 bits, which makes the header
// 16 bytes long.
Bytes large_atom(std::string_view type, const Bytes& payload) {
    return be32(1) + Bytes(type) + be64(16 + payload.size()) + payload;
}

// The handler type sits 8 bytes into the payload, behind the version, the flags and one more
// 4-byte field.
Bytes handler(std::string_view type) { return atom("hdlr", Bytes(8, '\0') + Bytes(type) + Bytes(12, '\0')); }

// A timecode track whose first sample lies at `sample_offset` in the file.
Bytes timecode_track(std::uint8_t fps, bool drop_frame, std::uint64_t sample_offset, bool use_co64 = false) {
    // Offsets in this payload are what matter: the format is at 12, the flags at 28 with bit 0 for
    // drop-frame, and the frames per second in the single byte at 40. The other fields, among them
    // the time scale and the frame duration, stay zero, so a reader that takes its rate from those
    // would fail these tests.
    Bytes description = Bytes(12, '\0') + "tmcd" + Bytes(12, '\0') + be32(drop_frame ? 1 : 0) + Bytes(8, '\0') +
                        Bytes(1, char(fps)) + Bytes(3, '\0');
    // Both tables put the first chunk's offset after 8 bytes of version, flags and entry count;
    // they differ in the width of the offset, 32 or 64 bits.
    const Bytes chunks = use_co64 ? atom("co64", Bytes(8, '\0') + be64(sample_offset))
                                  : atom("stco", Bytes(8, '\0') + be32(std::uint32_t(sample_offset)));
    return atom("trak", atom("mdia", handler("tmcd") + atom("minf", atom("stbl", atom("stsd", description) + chunks))));
}

// Its media information is empty, so a reader that took this track for the timecode track would
// find no sample.
Bytes video_track() { return atom("trak", atom("mdia", handler("vide") + atom("minf", ""))); }

// "ftyp", then "mdat" holding the frame number (at offset 16), then whatever `tail` holds.
Bytes movie(std::uint32_t frame, const Bytes& tail) { return atom("ftyp", "qt  ") + atom("mdat", be32(frame)) + tail; }
// The ftyp atom takes 8 + 4 = 12 bytes and the mdat header 8 more, so the frame number starts at
// byte 20.
constexpr std::uint64_t sample_at = 12 + 8;

// Each call writes the same file name, so one temporary folder serves a whole test.
std::optional<std::string> timecode_of(const rt::TempDir& dir, const Bytes& bytes) {
    rt::write_file(dir / "clip.mov", bytes);
    return quicktime_start_timecode(dir / "clip.mov");
}

}  // namespace

// Drop-frame skips frame numbers, not frames. At 30 fps two numbers go at each minute except every
// tenth, so frame 1800 is already ;02, and ten minutes hold 18000 - 9 * 2 = 17982 frames. A full
// day, 25 * 86400 frames at 25 fps, wraps to zero.
TEST(TimecodeText, CountsFramesWithAndWithoutDrops) {
    struct Case {
        std::uint64_t frames;
        std::uint32_t fps;
        bool drop;
        std::string_view text;
    };
    const Case cases[] = {
        {1800, 30, true, "00:01:00;02"},
        {17982, 30, true, "00:10:00;00"},
        {107892, 30, true, "01:00:00;00"},
        {90000, 25, false, "01:00:00:00"},
        {25 * 86400, 25, false, "00:00:00:00"},
        {1500, 25, true, "00:01:00;01"},  // 25 fps drop-frame: one frame number skipped a minute
        {720, 12, true, "00:01:00;00"},   // below 15 fps: the separator only
        {5, 0, false, "00:00:05:00"},     // no rate counts as one frame a second
    };
    for (const Case& c : cases) EXPECT_EQ(timecode_text(c.frames, c.fps, c.drop), c.text) << c.frames;
}

TEST(TimecodeFrames, ReadsBackWhatTimecodeTextWrites) {
    struct Case {
        std::uint64_t h, m, s, f;
        std::uint32_t fps;
        bool drop;
        std::uint64_t frames;
    };
    // At 60 fps four numbers are skipped in 54 of the 60 minutes: 216000 - 216 = 215784 frames an
    // hour.
    const Case cases[] = {
        {0, 1, 0, 2, 30, true, 1800},   {0, 10, 0, 0, 30, true, 17982}, {1, 0, 0, 0, 30, true, 107892},
        {1, 0, 0, 0, 60, true, 215784}, {1, 0, 0, 0, 25, false, 90000}, {0, 0, 0, 0, 30, true, 0},
        {0, 0, 5, 0, 0, false, 5},
    };
    for (const Case& c : cases) {
        const std::uint64_t frames = timecode_frames(c.h, c.m, c.s, c.f, c.fps, c.drop);
        EXPECT_EQ(frames, c.frames) << c.h << ":" << c.m << ":" << c.s << ":" << c.f;
        // Writing the count back must give the same fields, with a semicolon before the frames for
        // drop-frame and a colon otherwise.
        EXPECT_EQ(timecode_text(frames, c.fps, c.drop),
                  fmt::format("{:02}:{:02}:{:02}{}{:02}", c.h, c.m, c.s, c.drop ? ';' : ':', c.f));
    }
}

TEST(QuickTimeTimecode, ReadsFfmpegClipsWithTheirTimecodeTrack) {
    if (!rt::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    rt::TempDir dir;
    struct Case {
        std::string name, rate, timecode, flags;
    };
    const Case cases[] = {
        {"end.mp4", "25", "01:02:03:04", ""},  // "moov" behind "mdat"
        {"start.mp4", "25", "10:00:00:12", "-movflags +faststart"},
        {"drop.mov", "30000/1001", "00:10:00;00", ""},
    };
    for (const Case& c : cases) {
        const auto path = dir / c.name;
        // The quotes around the timecode are needed: the semicolon of a drop-frame timecode would
        // otherwise end the shell command.
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=" + c.rate +
                                    " -t 0.2 -timecode '" + c.timecode + "' " + c.flags + " '" + path.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(quicktime_start_timecode(path), c.timecode) << c.name;
    }
    // Without the timecode option the clip has no start timecode to read, which must give an empty
    // result and not zeros.
    const auto plain = dir / "plain.mp4";
    ASSERT_EQ(std::system(
                  ("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36 -t 0.2 '" + plain.string() + "'").c_str()),
              0);
    EXPECT_EQ(quicktime_start_timecode(plain), std::nullopt);
}

TEST(QuickTimeTimecode, WalksAtomsAsTheirSizesSay) {
    rt::TempDir dir;
    // One hour is 3600 * 25 = 90000 frames, and 3 seconds and 4 frames add 79.
    const std::uint32_t frame = 90000 + 25 * 3 + 4;  // 01:00:03:04 at 25 fps
    EXPECT_EQ(timecode_of(dir, movie(frame, atom("moov", video_track() + timecode_track(25, false, sample_at)))),
              "01:00:03:04");
    // The atom with the 64-bit size lies between mdat and moov, so moov is found only if that
    // longer size is followed. It comes after the sample and so doesn't move it.
    EXPECT_EQ(timecode_of(dir, movie(frame, large_atom("free", Bytes(40, 'x')) +
                                                atom("moov", timecode_track(25, false, sample_at, true)))),
              "01:00:03:04");
    // A size of 0 at the top level reaches to the end of the file.
    EXPECT_EQ(timecode_of(dir, movie(frame, be32(0) + "moov" + timecode_track(25, false, sample_at))), "01:00:03:04");
    EXPECT_EQ(timecode_of(dir, movie(1800, atom("moov", timecode_track(30, true, sample_at)))), "00:01:00;02");
}

TEST(QuickTimeTimecode, GivesNothingForDamagedOrMissingTracks) {
    rt::TempDir dir;
    const Bytes good = timecode_track(25, false, sample_at);
    // The first track has no media atom, and that ends the search with nothing even though a good
    // track follows.
    EXPECT_EQ(timecode_of(dir, movie(1, atom("moov", atom("trak", atom("tkhd", "")) + good))), std::nullopt);
    // A rate of 0 is refused in a file, although timecode_text itself accepts one.
    EXPECT_EQ(timecode_of(dir, movie(1, atom("moov", timecode_track(0, false, sample_at)))), std::nullopt);
    EXPECT_EQ(timecode_of(dir, movie(1, be32(4) + "junk" + atom("moov", good))),
              std::nullopt);  // size below its header
    EXPECT_EQ(timecode_of(dir, movie(1, atom("moov", video_track()))), std::nullopt);
    // The track is well formed, but its sample would lie far beyond the end of this short file.
    EXPECT_EQ(timecode_of(dir, movie(1, atom("moov", timecode_track(25, false, 1'000'000)))), std::nullopt);
    EXPECT_EQ(timecode_of(dir, be32(100) + "moov"), std::nullopt);  // would end beyond the file
    EXPECT_EQ(quicktime_start_timecode(dir / "missing.mov"), std::nullopt);
}

TEST(QuickTimeTimecode, FindChildAtomStopsAtAnInvalidAtom) {
    const Bytes data = atom("free", "abc") + atom("stco", "xyz");
    // The span only refers to the string, so the string must outlive both the span and the payload
    // found in it.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    const auto found = find_child_atom(bytes, "stco");
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(found->begin(), found->end()), "xyz");
    EXPECT_FALSE(find_child_atom(bytes, "moov"));
    // A size of 3 can't cover the 8-byte header, so there is no next position to go to and the
    // stco atom behind it is not reached.
    const Bytes broken = be32(3) + "free" + atom("stco", "xyz");
    EXPECT_FALSE(
        find_child_atom(std::span(reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()), "stco"));
}

TEST(StartTimecodeFromTags, TakesTheFirstSourceThatGivesOne) {
    struct Case {
        json tags;
        std::optional<std::string> timecode;
    };
    // 172800000 samples at 48000 a second are 3600 seconds, so the recording starts at one hour.
    const json bwf = {{"TimeReference", 172800000}, {"SampleRate", 48000}};
    const auto with = [&](const json& more) {
        json tags = bwf;
        // Keys given here replace those of the base tags, which is how one case sets the sample
        // rate to 0.
        tags.update(more);
        return tags;
    };
    // The eight LTC digits are read in pairs from the back: 19580104 is 04:01:58:19. A number that
    // lost its leading zero is padded again, so 1580104 ends in frame 01. With the time reference,
    // 3600 s at 30000/1001 are 107892 frames: 01:00:00;00 as drop-frame, but 00:59:56:12 when
    // counted plainly at 30.
    const Case cases[] = {
        {{{"_StartTimecode", "10:00:00:00"}, {"LtcChangeTableLtcChangeValue", "19580104"}}, "10:00:00:00"},
        {{{"LtcChangeTableLtcChangeValue", "19580104"}}, "04:01:58:19"},
        {{{"NonRealTimeMetaLtcChangeTableLtcChangeValue", 19580104}}, "04:01:58:19"},
        {{{"LtcChangeTableLtcChangeValue", 1580104}}, "04:01:58:01"},
        {{{"LtcChangeTableLtcChangeValue", json::array({" 19580104", "00000000"})}}, "04:01:58:19"},
        {{{"LtcChangeTableLtcChangeValue", "195801040"}}, std::nullopt},
        {{{"LtcChangeTableLtcChangeValue", json::array()}}, std::nullopt},
        {{{"LtcChangeTableLtcChangeValue", -5}}, std::nullopt},
        {{{"LtcChangeTableLtcChangeValue", "1958O104"}}, std::nullopt},
        {with({{"BwfxmlSpeedTimecodeRate", 25}}), "01:00:00:00"},
        {with({{"BwfxmlSpeedTimecodeRate", "30000/1001"}, {"BwfxmlSpeedTimecodeFlag", "DF"}}), "01:00:00;00"},
        {with({{"BwfxmlSpeedTimecodeRate", " 30000 / 1001 "}}), "00:59:56:12"},
        {with({{"BwfxmlSpeedTimecodeRate", "25"}, {"BwfxmlSpeedTimecodeFlag", "NDF"}}), "01:00:00:00"},
        {with({{"BwfxmlSpeedTimecodeRate", "fast"}}), std::nullopt},
        {with({{"BwfxmlSpeedTimecodeRate", 0}}), std::nullopt},
        {with({{"SampleRate", 0}, {"BwfxmlSpeedTimecodeRate", 25}}), std::nullopt},
        // Found by fuzzing: frame counts past 64 bits were converted as if they fitted.
        {with({{"BwfxmlSpeedTimecodeRate", "7777777777777777730000/1001"}}), std::nullopt},
        {with({{"TimeReference", 1e30}, {"BwfxmlSpeedTimecodeRate", 25}}), std::nullopt},
        {bwf, std::nullopt},  // a time reference without a rate
        {json::object(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(start_timecode_from_tags(c.tags), c.timecode) << c.tags.dump();
}
