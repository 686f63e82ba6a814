#include "media/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

#include "media/cmyk.h"
#include "media/jpeg_eighth.h"
#include "media/picture_fit.h"

namespace reelwarden::media {
namespace {

constexpr unsigned icc_marker = JPEG_APP0 + 2;

// libjpeg reports errors by calling error_exit, which must not return: jump back to the caller.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings that mean pixels are missing or wrong: libjpeg fills them in grey and goes on, and such a
// picture would be cached for good. Others (bytes between segments, an unknown colour transform code,
// a bad profile marker) leave the pixels intact.
bool damages_pixels(int code) {
    switch (code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION: return true;
        default: return false;
    }
}

// Whether every scan of the picture has begun: each component's first scan has latched its quantisation
// table, and in a progressive stream every coefficient of each component has come to its last bit.
bool every_scan_begun(j_decompress_ptr info) {
    for (int c = 0; c < info->num_components; ++c) {
        if (!info->comp_info[c].quant_table) return false;
        if (!info->progressive_mode) continue;
        if (!info->coef_bits) return false;
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info->coef_bits[c][k] != 0) return false;
    }
    return true;
}

// How the stream held in memory ends. Once every scan has begun, the end marker it lacks is given
// without a warning: a card pulled as the camera finished writing leaves all the data but the last two
// bytes, and the picture is whole, baseline or progressive. A scan that still needs data meets that
// marker early, and its warning fails the decode as a stream cut short; so does data that ends before
// the last scan, which the warning here tells.
struct StreamEnd {
    bool header_read = false;  // the first scan's header: the components' tables are known from here
    bool reached = false;
};

boolean supply_end_marker(j_decompress_ptr info) {
    static const JOCTET end_marker[2] = {0xFF, JPEG_EOI};
    auto* end = static_cast<StreamEnd*>(info->client_data);
    end->reached = true;
    if (!end->header_read || !every_scan_begun(info)) WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = end_marker;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void on_warning(j_common_ptr info, int level) {
    if (level >= 0 || !damages_pixels(info->err->msg_code)) return;
    const auto* end = static_cast<const StreamEnd*>(info->client_data);
    if (end && end->reached) info->err->msg_code = JWRN_JPEG_EOF;  // told as what it is: the data ended early
    on_error(info);
}

unsigned shrink_for(unsigned width, unsigned height, std::optional<std::uint32_t> fit_box) {
    if (!fit_box || width == 0 || height == 0) return 1;
    const auto [target_w, target_h] = fit_to(width, height, *fit_box);
    for (const unsigned denominator : {8u, 4u, 2u})
        if ((width + denominator - 1) / denominator >= target_w && (height + denominator - 1) / denominator >= target_h)
            return denominator;
    return 1;
}

// Plain C inside: nothing here may own memory across the longjmp.
// A CMYK picture's pixels go to `cmyk` (4 bytes a pixel, as stored) and `image` keeps its size only.
bool decode_into(std::string_view bytes, std::optional<std::uint32_t> fit_box, RgbImage& image,
                 std::vector<std::uint8_t>& cmyk_pixels, std::optional<std::string>& icc, char* error_text) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = on_error;
    errors.base.emit_message = on_warning;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::strcpy(error_text, errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    StreamEnd end;
    info.client_data = &end;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    info.src->fill_input_buffer = supply_end_marker;
    jpeg_save_markers(&info, icc_marker, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    end.header_read = true;

    JOCTET* profile = nullptr;
    unsigned profile_length = 0;
    if (jpeg_read_icc_profile(&info, &profile, &profile_length) && profile_length > 0)
        icc.emplace(reinterpret_cast<const char*>(profile), profile_length);
    std::free(profile);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = shrink_for(info.image_width, info.image_height, fit_box);
    if (!cmyk && info.scale_denom == 8 && decode_eighth_scale(info, image)) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    jpeg_start_decompress(&info);

    image.width = info.output_width;
    image.height = info.output_height;
    const std::size_t row = std::size_t{image.width} * (cmyk ? 4 : 3);
    std::vector<std::uint8_t>& target = cmyk ? cmyk_pixels : image.pixels;
    target.resize(row * image.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {target.data() + row * info.output_scanline};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool encode_into(const RgbImage& image, const std::optional<std::string>& icc, unsigned char*& output,
                 unsigned long& output_size, char* error_text) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = on_error;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::strcpy(error_text, errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output, &output_size);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);  // JFIF header with density 1 × 1 and no units, standard Huffman tables
    jpeg_set_quality(&info, 85, TRUE);
    for (int component = 0; component < 3; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    if (icc)
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc->data()), static_cast<unsigned>(icc->size()));
    const std::size_t row = std::size_t{image.width} * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(image.pixels.data() + row * info.next_scanline)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::expected<DecodedJpeg, std::string> decode_jpeg(std::string_view bytes, std::optional<std::uint32_t> fit_box) {
    DecodedJpeg decoded;
    std::vector<std::uint8_t> cmyk;
    char error_text[JMSG_LENGTH_MAX] = {};
    if (!decode_into(bytes, fit_box, decoded.image, cmyk, decoded.icc_profile, error_text))
        return std::unexpected(std::string(error_text));
    if (!cmyk.empty()) {
        // The pixels become RGB, so the CMYK profile no longer describes them.
        RgbPixels rgb = rgb_from_cmyk(cmyk, decoded.icc_profile);
        decoded.image.pixels = std::move(rgb.pixels);
        decoded.icc_profile = std::move(rgb.icc_profile);
    }
    return decoded;
}

std::expected<std::string, std::string> encode_jpeg(const RgbImage& image,
                                                    const std::optional<std::string>& icc_profile) {
    if (image.width < 1 || image.height < 1 || image.width > 65535 || image.height > 65535)
        return std::unexpected(std::string("picture size out of range for JPEG"));
    if (image.pixels.size() != std::size_t{image.width} * image.height * 3)
        return std::unexpected(std::string("picture buffer does not match its size"));
    unsigned char* output = nullptr;
    unsigned long output_size = 0;
    char error_text[JMSG_LENGTH_MAX] = {};
    const bool encoded = encode_into(image, icc_profile, output, output_size, error_text);
    std::string bytes = encoded ? std::string(reinterpret_cast<const char*>(output), output_size) : std::string();
    std::free(output);
    if (!encoded) return std::unexpected(std::string(error_text));
    return bytes;
}

}  // namespace reelwarden::media
