#pragma once
// The calls the program makes into the Blackmagic RAW SDK, as an interface of our own: every call
// answers a 32-bit result code (negative on failure), strings are UTF-16 as the SDK's BSTRs are, a
// metadata value is a tagged variant, and objects are released explicitly (no reference counting).
// A backend supplies the factory; this build has none (the vendor's library is not installed), so
// `create_factory` answers none.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace reelwarden::media::braw_sdk {

using Result = std::int32_t;
inline constexpr Result ok = 0;
inline bool failed(Result result) { return result < 0; }

// Resolution scales and the resource format, the SDK's four-character codes.
inline constexpr std::uint32_t scale_eighth = 0x65697468;    // "eith"
inline constexpr std::uint32_t scale_quarter = 0x71727472;   // "qrtr"
inline constexpr std::uint32_t scale_half = 0x68616C66;      // "half"
inline constexpr std::uint32_t scale_full = 0x66756C6C;      // "full"
inline constexpr std::uint32_t format_rgba_u8 = 0x72676261;  // "rgba"

// A VARIANT as the SDK fills it, by its type: I2, I4, UI1, UI2, UI4, R4, R8, BSTR; Other for any
// other type (a date, a boolean, an array).
struct OtherType {
    bool operator==(const OtherType&) const = default;
};
using Variant = std::variant<OtherType, std::int16_t, std::int32_t, std::uint8_t, std::uint16_t, std::uint32_t, float,
                             double, std::u16string>;

class Job {
public:
    virtual Result submit() = 0;
    virtual void release() = 0;

protected:
    ~Job() = default;
};

class ProcessedImage {
public:
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    virtual std::uint32_t resource_size_bytes() const = 0;
    virtual const void* resource() const = 0;

protected:
    ~ProcessedImage() = default;
};

class Frame {
public:
    virtual Result get_metadata(const std::u16string& key, Variant& value) = 0;
    virtual Result set_resolution_scale(std::uint32_t scale) = 0;
    virtual Result set_resource_format(std::uint32_t format) = 0;
    // No clip or frame processing attributes: the clip's own settings apply.
    virtual Result create_job_decode_and_process_frame(Job*& job) = 0;

protected:
    ~Frame() = default;
};

// The program's answer to the SDK, called on the SDK's own threads.
class Callback {
public:
    virtual void read_complete(Job* job, Result result, Frame* frame) = 0;
    virtual void process_complete(Job* job, Result result, ProcessedImage* image) = 0;

protected:
    ~Callback() = default;
};

class Clip {
public:
    virtual Result get_width(std::uint32_t& width) = 0;
    virtual Result get_frame_rate(float& rate) = 0;
    virtual Result get_frame_count(std::uint64_t& count) = 0;
    virtual Result create_job_read_frame(std::uint64_t index, Job*& job) = 0;
    virtual void release() = 0;

protected:
    ~Clip() = default;
};

class Codec {
public:
    virtual Result open_clip(const std::u16string& path, Clip*& clip) = 0;
    virtual Result set_callback(Callback* callback) = 0;
    // Returns once every submitted job and its callbacks have finished.
    virtual Result flush_jobs() = 0;
    virtual void release() = 0;

protected:
    ~Codec() = default;
};

class Factory {
public:
    virtual Result create_codec(Codec*& codec) = 0;
    virtual void release() = 0;

protected:
    ~Factory() = default;
};

// The library's one entry point; none when the library could not be loaded.
using FactoryEntry = std::function<Factory*()>;
Factory* create_factory();

}  // namespace reelwarden::media::braw_sdk
