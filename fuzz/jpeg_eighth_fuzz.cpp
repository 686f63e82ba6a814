// A photo's JPEG decoded for its thumbnail, shrunk by 1/8: the decoder of the DC coefficients either
// leaves the stream to libjpeg or gives libjpeg's own pixels, and the thumbnail decode never breaks.
#include <csetjmp>
#include <cstdio>
#include <optional>

#include "fuzz_input.h"
#include "media/jpeg.h"
#include "media/jpeg_eighth.h"

namespace {

using reelwarden::media::RgbImage;

struct Jump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jump_back(j_common_ptr info) { std::longjmp(reinterpret_cast<Jump*>(info->err)->jump, 1); }

constexpr unsigned long most_pixels = 1ul << 22;  // larger headers take long and prove nothing more

// Both decodes of one stream: the fast one (nullopt when it declines) and libjpeg's at 1/8 (nullopt when
// libjpeg gives up), warnings ignored. False when the header is unreadable or too large. The pixels live
// in the caller's objects, which libjpeg's jump out of an error cannot leak.
bool decode_both(const std::uint8_t* data, std::size_t size, std::optional<RgbImage>& fast,
                 std::optional<RgbImage>& reference) {
    jpeg_decompress_struct info;
    Jump errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jump_back;
    errors.base.emit_message = [](j_common_ptr, int) {};
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        reference.reset();
        return fast.has_value();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (std::size_t{info.image_width} * info.image_height > most_pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!decode_eighth_scale(info, fast.emplace())) fast.reset();
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    RgbImage& out = reference.emplace();
    out.width = info.output_width;
    out.height = info.output_height;
    out.pixels.resize(std::size_t{out.width} * out.height * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + std::size_t{out.width} * info.output_components * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    std::optional<RgbImage> fast, reference;
    if (!decode_both(data, size, fast, reference)) return 0;
    if (fast) {
        fuzz::expect(reference.has_value(), "libjpeg reads what the fast decode takes");
        fuzz::expect(*fast == *reference, "the fast decode gives libjpeg's pixels");
    }
    (void)media::decode_jpeg(fuzz::as_text(data, size), 64);
    return 0;
}
