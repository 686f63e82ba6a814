// The value texts of ExifTool's tags (the input cut at NUL bytes): numbers, image sizes, and the texts the
// contact sheets make of them.
#include <cmath>

#include <nlohmann/json.hpp>

#include "exiftool/tag_values.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    for (const std::string_view value : fuzz::pieces(fuzz::as_text(data, size))) {
        if (const auto number = parse_u32(value))
            fuzz::expect(parse_u32(std::to_string(*number)) == number, "a 32-bit number reads back from its digits");
        if (const auto decimal = parse_decimal(value)) {
            fuzz::expect(std::isfinite(*decimal), "a decimal number is a finite number");
            (void)duration_hms_text(*decimal);
            (void)fps_text(static_cast<float>(*decimal));
        }
        (void)parse_image_size(value);
        const nlohmann::json tags{{"Value", std::string(value)}};
        (void)json_map_get(tags, "Value");
        (void)json_map_get_string(tags, "Value");
    }
    return 0;
}
