#include "media/jpeg_eighth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace reelwarden::media {
namespace {

// --- Bits of the entropy-coded data ---------------------------------------------------------------

// The reader's state, kept in registers by the decode loop: the unread bits at the top of `word`.
struct BitState {
    std::uint64_t word = 0;
    int bits = 0;
    int padding = 0;  // zero bits fed in after the data
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;  // the buffer's end, or the marker that ends the data
};

// Byte by byte, undoing the 0xFF 0x00 stuffing; at a marker or the buffer's end it feeds zero bits and
// counts them, so the caller can tell whether the decode reached into them (the data were short).
[[gnu::noinline]] BitState refill_bytewise(BitState state) {
    while (state.bits <= 56) {
        std::uint8_t byte = 0;
        if (state.next < state.end) {
            byte = *state.next;
            if (byte == 0xFF) {
                const std::uint8_t* after = state.next + 1;
                while (after < state.end && *after == 0xFF) ++after;  // fill bytes before a marker
                if (after < state.end && *after == 0x00) {
                    state.next = after + 1;
                } else {
                    state.end = state.next;  // a marker: the data of this interval end here
                    continue;
                }
            } else {
                ++state.next;
            }
        } else {
            state.padding += 8;
        }
        state.word |= std::uint64_t{byte} << (56 - state.bits);
        state.bits += 8;
    }
    return state;
}

// The top bit of each 0xFF byte of `word`, exactly (no carries between bytes).
inline std::uint64_t ff_bytes(std::uint64_t word) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t inverted = ~word;  // a 0xFF byte becomes a zero byte
    return ~(((inverted & low7) + low7) | inverted | low7);
}

// The refill loads eight bytes at once and swaps them into the file's order, which holds on a
// little-endian host alone (x86-64 and ARM64 as Windows and Linux run them).
static_assert(std::endian::native == std::endian::little, "BitReader::refill assumes a little-endian host");

// Reads the scan's bits most significant first into a 64-bit word.
class BitReader {
public:
    BitReader(const std::uint8_t* begin, const std::uint8_t* end) : data_end_(end) {
        state_.next = begin;
        state_.end = end;
    }

    [[gnu::always_inline]] void refill() {
        if (state_.bits > 56) return;
        while (state_.end - state_.next >= 8) {
            std::uint64_t word;
            std::memcpy(&word, state_.next, 8);
            word = __builtin_bswap64(word);
            const std::uint64_t ff = ff_bytes(word);
            if (!ff) {
                // The bytes that do not fit whole are or-ed in again by the next refill, at the same place.
                state_.word |= word >> state_.bits;
                const int bytes = (64 - state_.bits) >> 3;
                state_.next += bytes;
                state_.bits += bytes * 8;
                return;
            }
            if (const int clean = __builtin_clzll(ff) >> 3) {
                const int bytes = std::min(clean, (64 - state_.bits) >> 3);
                state_.word |= (word & ~(~std::uint64_t{0} >> (bytes * 8))) >> state_.bits;
                state_.next += bytes;
                state_.bits += bytes * 8;
            } else if (state_.next[1] == 0x00) {
                state_.word |= std::uint64_t{0xFF} << (56 - state_.bits);
                state_.next += 2;
                state_.bits += 8;
            } else {
                break;  // a marker, or fill bytes before one
            }
            if (state_.bits > 56) return;
        }
        state_ = refill_bytewise(state_);
    }

    std::uint32_t peek(int count) const { return static_cast<std::uint32_t>(state_.word >> (64 - count)); }
    void skip(int count) {
        state_.word <<= count;
        state_.bits -= count;
    }
    // `count` bits, 1 to 16, as an unsigned number; refilled by the caller.
    std::uint32_t take(int count) {
        const std::uint32_t value = peek(count);
        skip(count);
        return value;
    }
    int bits() const { return state_.bits; }

    // True when the decode used zero bits fed in after the data.
    bool overran() const { return state_.bits < state_.padding; }

    // After an interval's last block: fewer than 8 bits of padding left, then the marker `code`. On success
    // the reader continues after the marker with an empty word.
    bool take_marker(std::uint8_t code) {
        if (overran() || state_.bits - state_.padding >= 8) return false;
        const std::uint8_t* at = state_.next;
        if (at >= data_end_ || *at != 0xFF) return false;
        while (at < data_end_ && *at == 0xFF) ++at;
        if (at >= data_end_ || *at != code) return false;
        state_ = BitState{};
        state_.next = at + 1;
        state_.end = data_end_;
        return true;
    }

    // After the last block: fewer than 8 bits of padding left, then the end-of-picture marker, or the
    // end of the data where the writer stopped just before that marker.
    bool take_end() {
        if (overran() || state_.bits - state_.padding >= 8) return false;
        const std::uint8_t* at = state_.next;
        while (at < data_end_ && *at == 0xFF) ++at;
        return at == data_end_ || (at > state_.next && *at == 0xD9);
    }

private:
    BitState state_;
    const std::uint8_t* data_end_;
};

// --- Huffman tables ---------------------------------------------------------------------------------

constexpr int fast_bits = 11;
// Several AC codes at once: for the next skip_bits bits, the complete symbols (code and magnitude bits)
// that fit, how many coefficients they cover and whether the last was an end of block.
constexpr int skip_bits = 14;

// Two tables of bytes, so that the one the next step waits for (bits used) stays in the first-level cache.
struct SkipSteps {
    std::vector<std::uint8_t> used;   // bits used; 0: no symbol fits
    std::vector<std::uint8_t> reach;  // coefficients covered, plus one for an end of block | end of block << 7
};

// A whole AC symbol at once, code and magnitude bits, when both fit into coded_bits bits.
constexpr int coded_bits = 11;

struct CodedValue {
    std::uint32_t packed = 0;  // bits used (0: not whole here) | run << 5 | end of block << 9 | 16 zeros << 10
                               // | value << 16
    int used() const { return packed & 31; }
    int run() const { return (packed >> 5) & 15; }
    bool end_of_block() const { return packed & (1u << 9); }
    bool sixteen_zeros() const { return packed & (1u << 10); }
    int value() const { return static_cast<std::int16_t>(packed >> 16); }
};

struct Huffman {
    std::array<std::uint16_t, 1 << fast_bits> fast{};  // code length << 8 | symbol; 0 when longer
    std::array<std::int32_t, 18> max_code{};
    std::array<std::int32_t, 17> value_offset{};
    std::array<std::uint8_t, 256> values{};
    SkipSteps skip;                 // made only for AC tables of components that need their DC alone
    std::vector<CodedValue> coded;  // made only for AC tables of components decoded whole

    // The symbol of the code at the top of `window` (16 bits) and its length; length 0 for no code.
    std::pair<int, int> slow_decode(std::uint32_t window, int available = 16) const {
        for (int length = 1; length <= available; ++length) {
            const auto code = static_cast<std::int32_t>(window >> (16 - length));
            if (code <= max_code[length]) return {values[(code + value_offset[length]) & 255], length};
        }
        return {0, 0};
    }
};

// As libjpeg checks them: code counts that overrun or codes that do not fit their length make the
// table unusable, and so do DC symbols above 15.
bool build(const JHUFF_TBL& table, bool dc, Huffman& huffman) {
    std::array<std::uint8_t, 257> sizes{};
    int count = 0;
    for (int length = 1; length <= 16; ++length) {
        const int codes = table.bits[length];
        if (count + codes > 256) return false;
        for (int i = 0; i < codes; ++i) sizes[count++] = static_cast<std::uint8_t>(length);
    }
    std::array<std::uint32_t, 256> codes{};
    std::uint32_t code = 0;
    int size = sizes[0];
    for (int p = 0; sizes[p];) {
        while (sizes[p] == size) codes[p++] = code++;
        if (code >= (1u << size)) return false;
        code <<= 1;
        ++size;
    }
    for (int p = 0, length = 1; length <= 16; ++length) {
        if (table.bits[length]) {
            huffman.value_offset[length] = p - static_cast<std::int32_t>(codes[p]);
            p += table.bits[length];
            huffman.max_code[length] = static_cast<std::int32_t>(codes[p - 1]);
        } else {
            huffman.max_code[length] = -1;
        }
    }
    huffman.max_code[17] = 0xFFFFF;
    for (int p = 0; p < count; ++p) {
        huffman.values[p] = table.huffval[p];
        if (dc && table.huffval[p] > 15) return false;
        if (sizes[p] <= fast_bits) {
            const int spare = fast_bits - sizes[p];
            for (std::uint32_t fill = 0; fill < (1u << spare); ++fill)
                huffman.fast[(codes[p] << spare) | fill] = static_cast<std::uint16_t>(sizes[p] << 8 | table.huffval[p]);
        }
    }
    return true;
}

void build_skip_steps(Huffman& huffman) {
    huffman.skip.used.assign(1 << skip_bits, 0);
    huffman.skip.reach.assign(1 << skip_bits, 0);
    for (std::uint32_t index = 0; index < (1u << skip_bits); ++index) {
        int used = 0, coefficients = 0, end_of_block = 0;
        while (used < skip_bits) {
            const int available = skip_bits - used;
            const std::uint32_t window = ((index << used) & ((1u << skip_bits) - 1)) << (16 - skip_bits);
            const std::uint16_t fast = huffman.fast[window >> (16 - fast_bits)];
            const auto [symbol, length] = fast ? std::pair<int, int>{fast & 255, fast >> 8}
                                               : huffman.slow_decode(window, available);
            if (length == 0 || length > available) break;
            const int run = symbol >> 4, magnitude = symbol & 15;
            if (length + magnitude > available) break;
            const int covered = magnitude ? run + 1 : (run == 15 ? 16 : 0);
            if (coefficients + covered > 64) break;
            used += length + magnitude;
            coefficients += covered;
            if (magnitude == 0 && run != 15) {
                end_of_block = 1;
                break;
            }
        }
        huffman.skip.used[index] = static_cast<std::uint8_t>(used);
        huffman.skip.reach[index] = static_cast<std::uint8_t>((coefficients + end_of_block) | end_of_block << 7);
    }
}

inline int extend(std::uint32_t value, int magnitude) {
    return static_cast<int>(value) - (value < (1u << (magnitude - 1)) ? (1 << magnitude) - 1 : 0);
}

void build_coded_values(Huffman& huffman) {
    huffman.coded.assign(1 << coded_bits, CodedValue{});
    for (std::uint32_t index = 0; index < (1u << coded_bits); ++index) {
        const std::uint16_t fast = huffman.fast[index >> (coded_bits - fast_bits)];
        const int length = fast >> 8, symbol = fast & 255;
        const int run = symbol >> 4, magnitude = symbol & 15;
        if (!fast || length + magnitude > coded_bits) continue;
        std::uint32_t packed = static_cast<std::uint32_t>(length + magnitude) | static_cast<std::uint32_t>(run) << 5;
        if (magnitude) {
            const std::uint32_t bits = (index >> (coded_bits - length - magnitude)) & ((1u << magnitude) - 1);
            packed |= static_cast<std::uint32_t>(static_cast<std::uint16_t>(extend(bits, magnitude))) << 16;
        } else {
            packed |= run == 15 ? 1u << 10 : 1u << 9;
        }
        huffman.coded[index].packed = packed;
    }
}

// Decodes one symbol; -1 for a bit pattern that is no code. The reader holds at least 16 bits.
[[gnu::always_inline]] inline int decode_symbol(BitReader& reader, const Huffman& huffman) {
    const std::uint16_t entry = huffman.fast[reader.peek(fast_bits)];
    if (entry) {
        reader.skip(entry >> 8);
        return entry & 255;
    }
    const auto [symbol, length] = huffman.slow_decode(reader.peek(16));
    if (length == 0) return -1;
    reader.skip(length);
    return symbol;
}

// --- Pixels -----------------------------------------------------------------------------------------

// The sample after libjpeg's inverse DCT: the result plus 128, clamped, looked up by its low ten bits as
// libjpeg's table does, so that far larger results wrap around as they do there.
struct IdctLimit {
    std::array<std::uint8_t, 1024> table{};
    IdctLimit() {
        for (int x = 0; x < 1024; ++x) {
            const int value = (x < 512 ? x : x - 1024) + 128;
            table[x] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
        }
    }
    std::uint8_t operator()(long value) const { return table[static_cast<std::size_t>(value) & 1023]; }
};
const IdctLimit idct_limit;

inline std::uint8_t clamp_sample(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// libjpeg's SIMD form of the 2 × 2 inverse DCT below works in 16-bit lanes and saturates where the plain
// form wraps. The two agree while the dequantized coefficients and the first pass fit 16 bits and each
// sample lies within what the clamp table takes; only damaged or extreme data leave that, and then the
// picture is left to libjpeg. Each check is nonzero when `value` lies outside [low, high]: or-ed together,
// one branch tests them all.
constexpr unsigned long outside(long value, long low, long high) {
    return static_cast<unsigned long>(value - low) > static_cast<unsigned long>(high - low);
}
constexpr unsigned long outside_16_bits(long value) { return outside(value, -32768, 32767); }
constexpr unsigned long outside_clamp(long value) { return outside(value, -512, 511); }

// libjpeg's 2 × 2 reduced inverse DCT (it reads rows and columns 0, 1, 3, 5 and 7); false out of range.
bool idct_2x2(const std::int16_t* coefficients, const std::int16_t* quant, std::uint8_t* out, std::size_t stride) {
    constexpr long c0720 = 5906, c0850 = 6967, c1272 = 10426, c3624 = 29692;
    long workspace[16];
    unsigned long out_of_range = 0;
    for (int column = 0; column < 8; ++column) {
        if (column == 2 || column == 4 || column == 6) continue;
        const auto at = [&](int row) {
            const long value = static_cast<long>(coefficients[row * 8 + column]) * quant[row * 8 + column];
            out_of_range |= outside_16_bits(value);
            return value;
        };
        const long dc = at(0);
        if (coefficients[8 + column] == 0 && coefficients[24 + column] == 0 && coefficients[40 + column] == 0 &&
            coefficients[56 + column] == 0) {
            workspace[column] = workspace[8 + column] = dc * 4;
        } else {
            const long even = dc * (1L << 15);
            const long odd = at(7) * -c0720 + at(5) * c0850 + at(3) * -c1272 + at(1) * c3624;
            workspace[column] = (even + odd + (1L << 12)) >> 13;
            workspace[8 + column] = (even - odd + (1L << 12)) >> 13;
        }
        out_of_range |= outside_16_bits(workspace[column]) | outside_16_bits(workspace[8 + column]);
    }
    for (int row = 0; row < 2; ++row) {
        const long* w = workspace + row * 8;
        long first, second;
        if (w[1] == 0 && w[3] == 0 && w[5] == 0 && w[7] == 0) {
            first = second = (w[0] + 16) >> 5;
        } else {
            const long even = w[0] * (1L << 15);
            const long odd = w[7] * -c0720 + w[5] * c0850 + w[3] * -c1272 + w[1] * c3624;
            first = (even + odd + (1L << 19)) >> 20;
            second = (even - odd + (1L << 19)) >> 20;
        }
        out_of_range |= outside_clamp(first) | outside_clamp(second);
        out[row * stride] = idct_limit(first);
        out[row * stride + 1] = idct_limit(second);
    }
    return !out_of_range;
}

// libjpeg's YCbCr to RGB tables (16 fraction bits).
struct ColourTables {
    std::array<int, 256> cr_red{}, cb_blue{};
    std::array<long, 256> cr_green{}, cb_green{};
    ColourTables() {
        const auto fix = [](double x) { return static_cast<long>(x * 65536 + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const long x = i - 128;
            cr_red[i] = static_cast<int>((fix(1.40200) * x + 32768) >> 16);
            cb_blue[i] = static_cast<int>((fix(1.77200) * x + 32768) >> 16);
            cr_green[i] = -fix(0.71414) * x;
            cb_green[i] = -fix(0.34414) * x + 32768;
        }
    }
};
const ColourTables colour;

// Natural order of the zigzag positions, with 16 spare entries: a corrupt run may step past 63, and
// libjpeg then writes the coefficient to position 63.
constexpr std::array<std::uint8_t, 80> natural_order = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,
    6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
    39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// --- The decode -------------------------------------------------------------------------------------

struct Component {
    int h = 1, v = 1;  // sampling factors
    int scaled = 1;    // pixels a block gives across and down: 1, or 2 where chroma keeps detail
    int expand_h = 1, expand_v = 1;
    const Huffman* dc = nullptr;
    const Huffman* ac = nullptr;
    std::array<std::int16_t, 64> quant{};
    std::size_t plane_width = 0;
    std::vector<std::uint8_t> plane;
    std::uint32_t predictor = 0;  // wraps as libjpeg's does on corrupt data
    std::array<std::int16_t, 64> coefficients{};
};

// A block's DC coefficient: its coded difference added to the component's last. False for a bad code.
[[gnu::always_inline]] inline bool decode_dc(BitReader& reader, Component& component, std::int16_t& dc) {
    reader.refill();
    const int magnitude = decode_symbol(reader, *component.dc);
    if (magnitude < 0) return false;
    if (magnitude) {
        reader.refill();
        component.predictor += static_cast<std::uint32_t>(extend(reader.take(magnitude), magnitude));
    }
    dc = static_cast<std::int16_t>(component.predictor);
    return true;
}

// A block of which only the DC coefficient is needed: its AC codes are stepped over.
[[gnu::always_inline]] inline bool block_dc_only(BitReader& reader, Component& component, std::uint8_t* out) {
    std::int16_t dc;
    if (!decode_dc(reader, component, dc)) return false;
    const Huffman& ac = *component.ac;
    for (int k = 1; k < 64;) {
        if (reader.bits() < 32) reader.refill();
        const std::uint32_t index = reader.peek(skip_bits);
        const int used = ac.skip.used[index], reach = ac.skip.reach[index];
        if (used && k + (reach & 127) <= 64) {
            reader.skip(used);
            if (reach & 128) break;
            k += reach;
            continue;
        }
        const int symbol = decode_symbol(reader, ac);
        if (symbol < 0) return false;
        const int run = symbol >> 4, magnitude = symbol & 15;
        if (magnitude) {
            reader.skip(magnitude);
            k += run + 1;
        } else if (run != 15) {
            break;
        } else {
            k += 16;
        }
    }
    *out = idct_limit((static_cast<long>(dc) * component.quant[0] + 4) >> 3);
    return true;
}

// The coefficients libjpeg's 2 × 2 inverse DCT reads besides the DC: rows and columns 0, 1, 3, 5 and 7.
constexpr std::uint64_t idct_2x2_inputs = [] {
    std::uint64_t mask = 0;
    for (const int row : {0, 1, 3, 5, 7})
        for (const int column : {0, 1, 3, 5, 7}) mask |= std::uint64_t{1} << (row * 8 + column);
    return mask & ~std::uint64_t{1};
}();

// A block decoded whole, for the 2 × 2 inverse DCT. The component's coefficient block is all zero between
// blocks: only the places written are cleared again.
[[gnu::always_inline]] inline bool block_2x2(BitReader& reader, Component& component, std::uint8_t* out) {
    std::int16_t* coefficients = component.coefficients.data();
    if (!decode_dc(reader, component, coefficients[0])) return false;
    const Huffman& ac = *component.ac;
    std::uint64_t written = 0;
    for (int k = 1; k < 64; ++k) {
        if (reader.bits() < 32) reader.refill();
        const CodedValue coded = ac.coded[reader.peek(coded_bits)];
        if (coded.used()) {
            reader.skip(coded.used());
            if (coded.end_of_block()) break;
            if (coded.sixteen_zeros()) {
                k += 15;
                continue;
            }
            k += coded.run();
            coefficients[natural_order[k]] = static_cast<std::int16_t>(coded.value());
            written |= std::uint64_t{1} << natural_order[k];
            continue;
        }
        const int symbol = decode_symbol(reader, ac);
        if (symbol < 0) return false;
        const int run = symbol >> 4, magnitude = symbol & 15;
        if (magnitude) {
            k += run;
            coefficients[natural_order[k]] = static_cast<std::int16_t>(extend(reader.take(magnitude), magnitude));
            written |= std::uint64_t{1} << natural_order[k];
        } else if (run != 15) {
            break;
        } else {
            k += 15;
        }
    }
    bool in_range = true;
    if (written & idct_2x2_inputs) {
        in_range = idct_2x2(coefficients, component.quant.data(), out, component.plane_width);
    } else {
        // What the inverse DCT gives when it reads nothing but the DC.
        const long dc = static_cast<long>(coefficients[0]) * component.quant[0];
        const long sample = (dc + 4) >> 3;
        in_range = !(outside_16_bits(dc * 4) | outside_clamp(sample));
        out[0] = out[1] = out[component.plane_width] = out[component.plane_width + 1] = idct_limit(sample);
    }
    for (; written; written &= written - 1) coefficients[__builtin_ctzll(written)] = 0;
    return in_range;
}

[[gnu::always_inline]] inline bool decode_block(BitReader& reader, Component& component, std::size_t block_row,
                                                std::size_t block_column) {
    const int scaled = component.scaled;
    std::uint8_t* out = component.plane.data() + block_row * scaled * component.plane_width + block_column * scaled;
    return scaled == 1 ? block_dc_only(reader, component, out) : block_2x2(reader, component, out);
}

bool supported(const jpeg_decompress_struct& info) {
    if (info.progressive_mode || info.arith_code || info.data_precision != 8) return false;
    if (info.comps_in_scan != info.num_components || info.Ss != 0 || info.Se != 63 || info.Ah != 0 || info.Al != 0)
        return false;
    if (info.image_width == 0 || info.image_height == 0) return false;
    return (info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr) ||
           (info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE);
}

// How libjpeg sizes each component at scale 1/8: a component sampled more coarsely than the finest keeps
// 2 × 2 pixels a block when that still divides evenly; the rest is widened by repetition (at this scale
// libjpeg does not interpolate).
bool set_up(const jpeg_decompress_struct& info, std::vector<Component>& components, std::array<Huffman, 4>& dc,
            std::array<Huffman, 4>& ac) {
    int max_h = 1, max_v = 1;
    for (int c = 0; c < info.num_components; ++c) {
        max_h = std::max(max_h, info.comp_info[c].h_samp_factor);
        max_v = std::max(max_v, info.comp_info[c].v_samp_factor);
    }
    std::array<bool, 4> dc_built{}, ac_built{};
    components.resize(static_cast<std::size_t>(info.num_components));
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& source = *info.cur_comp_info[c];
        if (source.component_index != c) return false;
        Component& component = components[static_cast<std::size_t>(c)];
        component.h = source.h_samp_factor;
        component.v = source.v_samp_factor;
        int scaled = 1;
        while (scaled < 8 && max_h % (component.h * scaled * 2) == 0 && max_v % (component.v * scaled * 2) == 0)
            scaled *= 2;
        if (scaled > 2) return false;
        component.scaled = scaled;
        if (max_h % (component.h * scaled) || max_v % (component.v * scaled)) return false;
        component.expand_h = max_h / (component.h * scaled);
        component.expand_v = max_v / (component.v * scaled);

        const int dc_index = source.dc_tbl_no, ac_index = source.ac_tbl_no;
        if (dc_index < 0 || dc_index > 3 || ac_index < 0 || ac_index > 3) return false;
        if (!info.dc_huff_tbl_ptrs[dc_index] || !info.ac_huff_tbl_ptrs[ac_index]) return false;
        if (!dc_built[dc_index] && !build(*info.dc_huff_tbl_ptrs[dc_index], true, dc[dc_index])) return false;
        if (!ac_built[ac_index] && !build(*info.ac_huff_tbl_ptrs[ac_index], false, ac[ac_index])) return false;
        dc_built[dc_index] = ac_built[ac_index] = true;
        if (scaled == 1 && ac[ac_index].skip.used.empty()) build_skip_steps(ac[ac_index]);
        if (scaled == 2 && ac[ac_index].coded.empty()) build_coded_values(ac[ac_index]);
        component.dc = &dc[dc_index];
        component.ac = &ac[ac_index];

        if (source.quant_tbl_no < 0 || source.quant_tbl_no >= NUM_QUANT_TBLS) return false;
        const JQUANT_TBL* quant = info.quant_tbl_ptrs[source.quant_tbl_no];
        if (!quant) return false;
        for (int i = 0; i < 64; ++i) component.quant[i] = static_cast<std::int16_t>(quant->quantval[i]);
    }
    return true;
}

void to_rgb(const jpeg_decompress_struct& info, const std::vector<Component>& components, RgbImage& image) {
    image.width = (info.image_width + 7) / 8;
    image.height = (info.image_height + 7) / 8;
    image.pixels.resize(std::size_t{image.width} * image.height * 3);
    std::uint8_t* out = image.pixels.data();
    if (components.size() == 1) {
        const Component& grey = components[0];
        for (std::uint32_t y = 0; y < image.height; ++y) {
            const std::uint8_t* row = grey.plane.data() + y * grey.plane_width;
            for (std::uint32_t x = 0; x < image.width; ++x, out += 3) out[0] = out[1] = out[2] = row[x];
        }
        return;
    }
    const Component &luma = components[0], &blue = components[1], &red = components[2];
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* luma_row = luma.plane.data() + (y / luma.expand_v) * luma.plane_width;
        const std::uint8_t* blue_row = blue.plane.data() + (y / blue.expand_v) * blue.plane_width;
        const std::uint8_t* red_row = red.plane.data() + (y / red.expand_v) * red.plane_width;
        for (std::uint32_t x = 0; x < image.width; ++x, out += 3) {
            const int l = luma_row[x / luma.expand_h];
            const int cb = blue_row[x / blue.expand_h];
            const int cr = red_row[x / red.expand_h];
            out[0] = clamp_sample(l + colour.cr_red[cr]);
            out[1] = clamp_sample(l + static_cast<int>((colour.cb_green[cb] + colour.cr_green[cr]) >> 16));
            out[2] = clamp_sample(l + colour.cb_blue[cb]);
        }
    }
}

}  // namespace

bool decode_eighth_scale(jpeg_decompress_struct& info, RgbImage& image) {
    if (!supported(info) || !info.src) return false;
    std::vector<Component> components;
    std::array<Huffman, 4> dc, ac;
    if (!set_up(info, components, dc, ac)) return false;

    const bool interleaved = components.size() > 1;
    int max_h = 1, max_v = 1;
    for (const Component& component : components) {
        max_h = std::max(max_h, component.h);
        max_v = std::max(max_v, component.v);
    }
    // A lone component is coded block by block over its own size; interleaved ones MCU by MCU, each MCU
    // holding h × v blocks of every component.
    std::size_t mcus_across, mcus_down;
    if (interleaved) {
        mcus_across = (info.image_width + 8 * max_h - 1) / (8 * max_h);
        mcus_down = (info.image_height + 8 * max_v - 1) / (8 * max_v);
    } else {
        const std::size_t width = (std::size_t{info.image_width} * components[0].h + max_h - 1) / max_h;
        const std::size_t height = (std::size_t{info.image_height} * components[0].v + max_v - 1) / max_v;
        mcus_across = (width + 7) / 8;
        mcus_down = (height + 7) / 8;
    }
    // Every block takes at least two bits (a DC code and an end of block): a header that promises more
    // blocks than the data can hold is refused before its planes are allocated.
    std::size_t blocks = 0;
    for (const Component& component : components)
        blocks += interleaved ? mcus_across * mcus_down * component.h * component.v : mcus_across * mcus_down;
    if (blocks / 4 > info.src->bytes_in_buffer) return false;
    for (Component& component : components) {
        const std::size_t blocks_across = interleaved ? mcus_across * component.h : mcus_across;
        const std::size_t blocks_down = interleaved ? mcus_down * component.v : mcus_down;
        component.plane_width = blocks_across * component.scaled;
        component.plane.resize(component.plane_width * blocks_down * component.scaled);
    }

    const auto* data = info.src->next_input_byte;
    BitReader reader(data, data + info.src->bytes_in_buffer);
    const unsigned restart_interval = info.restart_interval;
    unsigned until_restart = restart_interval;
    int next_restart = 0;
    for (std::size_t mcu_row = 0; mcu_row < mcus_down; ++mcu_row) {
        for (std::size_t mcu_column = 0; mcu_column < mcus_across; ++mcu_column) {
            if (restart_interval) {
                if (until_restart == 0) {
                    if (!reader.take_marker(static_cast<std::uint8_t>(0xD0 + next_restart))) return false;
                    next_restart = (next_restart + 1) & 7;
                    for (Component& component : components) component.predictor = 0;
                    until_restart = restart_interval;
                }
                --until_restart;
            }
            if (!interleaved) {
                if (!decode_block(reader, components[0], mcu_row, mcu_column)) return false;
                continue;
            }
            for (Component& component : components)
                for (int by = 0; by < component.v; ++by)
                    for (int bx = 0; bx < component.h; ++bx)
                        if (!decode_block(reader, component, mcu_row * component.v + by, mcu_column * component.h + bx))
                            return false;
        }
        if (reader.overran()) return false;
    }
    if (!reader.take_end()) return false;  // nothing but the end of the picture may follow
    to_rgb(info, components, image);
    return true;
}

}  // namespace reelwarden::media
