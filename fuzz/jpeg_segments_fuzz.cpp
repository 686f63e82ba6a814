// A camera JPEG's header segments taken apart to embed a colour profile, as an ingest copy gets one: the
// EXIF colour space chooses it; a file that carries a profile (as every result does) stays as it is. The
// input is also read as the TIFF structure of an EXIF segment, as a thumbnail made before the metadata
// reads it for the colour space and the orientation.
#include "color/exif_color.h"
#include "color/jpeg_icc.h"
#include "fuzz_input.h"
#include "transfer/jpeg_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const std::string_view jpeg = fuzz::as_text(data, size);
    const color::DefaultProfile fallback = color::BuiltinProfile::ProPhotoRgb;
    const auto choose = [&](std::optional<std::string_view> exif) {
        if (exif) (void)color::read_exif_color_tags(*exif);
        return color::camera_jpeg_profile(exif, fallback);
    };
    const auto embedded = color::embed_profile_in_jpeg(jpeg, choose);
    if (embedded) {
        fuzz::expect(embedded->size() >= jpeg.size(), "embedding a profile drops nothing");
        const auto again = color::embed_profile_in_jpeg(*embedded, choose);
        fuzz::expect(again.has_value() && *again == *embedded, "a file with a profile stays as it is");
    }
    (void)transfer::jpeg_with_profile(jpeg, fallback);
    (void)color::read_exif_color_tags(jpeg);
    (void)color::read_exif_orientation(jpeg);
    return 0;
}
