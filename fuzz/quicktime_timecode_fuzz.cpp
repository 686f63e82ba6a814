// The start timecode of a QuickTime-family clip, read from its timecode track.
#include "clock/clock_timecode.h"
#include "clock/timecode.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto file = fuzz::scratch_folder() / "clip.mov";
    fuzz::write_file(file, fuzz::as_text(data, size));
    const auto timecode = clock::quicktime_start_timecode(file);
    // Most inputs are no clip with a timecode track, so no result is an accepted answer.
    if (!timecode) return 0;
    // The length is tested first because the indexes 2, 5 and 8 rely on it. "01:02:03;04" passes
    // with exactly 11 characters and a semicolon at index 8.
    fuzz::expect(timecode->size() >= 11 && (*timecode)[2] == ':' && (*timecode)[5] == ':' &&
                     ((*timecode)[8] == ':' || (*timecode)[8] == ';'),
                 "a start timecode reads HH:MM:SS:FF");
    fuzz::expect(clock::timecode_seconds_of_day(*timecode).has_value(), "the clock check reads the timecode read");
    return 0;
}
