// The value texts of ExifTool's tags (the input cut at NUL bytes): numbers, image sizes, and the texts the
// contact sheets make of them.
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/hms_text.h"
#include "exiftool/tag_values.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    for (const std::string_view value : fuzz::pieces(fuzz::as_text(data, size))) {
        if (const auto number = exiftool::parse_u32(value))
            fuzz::expect(exiftool::parse_u32(std::to_string(*number)) == number,
                         "a 32-bit number reads back from its digits");
        if (const auto decimal = exiftool::parse_decimal(value)) {
            fuzz::expect(std::isfinite(*decimal), "a decimal number is a finite number");
            (void)base::hms_text(*decimal);
        }
        (void)exiftool::parse_image_size(value);
        const nlohmann::json tags{{"Value", std::string(value)}};
        (void)exiftool::json_map_get(tags, "Value");
        (void)exiftool::json_map_get_string(tags, "Value");
    }
    return 0;
}
