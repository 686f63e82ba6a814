// Capture date-times in each tag a camera may write them to, for each kind of file, and UTC offsets.
#include <nlohmann/json.hpp>

#include "clock/capture_info.h"
#include "fuzz_input.h"

namespace {

// The day is checked against 31 whatever the month, and second 60 is let through, as a leap second
// has it.
void expect_wall_clock(const reelwarden::platform::LocalDateTime& time) {
    reelwarden::fuzz::expect(time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 && time.hour < 24 &&
                                 time.minute < 60 && time.second <= 60 && time.nanosecond == 0,
                             "a capture time is a wall-clock time in whole seconds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const std::string text(fuzz::as_text(data, size));
    // The bound is what four digits can spell: "9999" is 99 hours and 99 minutes, or 6039 minutes,
    // in either direction.
    if (const auto offset = clock::parse_utc_offset(text))
        fuzz::expect(*offset >= -(99 * 60 + 99) && *offset <= 99 * 60 + 99,
                     "an offset is four digits of hours and minutes");
    // The same text is tried in 32 tag sets: four keys, four kinds and two models. Finding no time
    // is a valid answer; only a time that is returned gets checked.
    for (const char* key : {"DateTimeOriginal", "CreationDate", "CreationDateValue", "CreateDate"})
        for (const auto kind :
             {base::MediaKind::Video, base::MediaKind::Jpeg, base::MediaKind::Raw, base::MediaKind::Audio})
            for (const char* model : {"", "HERO12 Black"}) {
                const nlohmann::json tags{{key, text}, {"Model", model}};
                if (const auto time = clock::parse_capture_datetime(kind, tags)) expect_wall_clock(*time);
            }
    return 0;
}
