#pragma once
// A baseline JPEG shrunk by 1/8 without libjpeg's entropy decoder: at that scale most blocks need only
// their DC coefficient, so the AC codes of those blocks are skipped several at a time.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include "media/rgb_image.h"

namespace reelwarden::media {

// `info` has read the header of a stream held whole in memory (jpeg_mem_src), up to its first scan.
// Fills `image` with the same pixels libjpeg gives at scale 1/8 with RGB out, and returns true; returns
// false, leaving `info` as it was, for anything it does not take (progressive, arithmetic, 12-bit,
// neither YCbCr nor grey, several scans, odd sampling) and for any fault in the data, so the caller can
// let libjpeg decode it, and report it.
bool decode_eighth_scale(jpeg_decompress_struct& info, RgbImage& image);

}  // namespace reelwarden::media
