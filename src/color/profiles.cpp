/*
 * Builds RGB profiles from fixed primaries and curves, and checks, parses and names profiles that
 * come as files. A file passes a cheap header check, then the limits and the lcms2 parse, and only
 * then gets a name; the folder listing and the default-profile lookup both go through that same
 * path. A built-in is made, given its name as description, written to bytes and then stamped with
 * a fixed date. lcms2's failure text travels through a per-thread string, which has to be cleared
 * before the call whose error is wanted.
 */
#include "color/profiles.h"

#include <array>
#include <fstream>
#include <mutex>

#include <fmt/format.h>
#include <lcms2.h>

#include "base/text.h"
#include "base/unicode.h"
#include "color/icc_limits.h"
#include "platform/file_ops.h"
#include "platform/unicode_case.h"

namespace reelwarden::color {
namespace {

// Indexed by the numeric value of BuiltinProfile, and resolve_default_color_profile casts an index
// back to the enum, so the order here must stay that of the enumerators.
constexpr std::array<std::string_view, 4> builtin_names{"ProPhoto RGB", "Adobe RGB (1998)", "sRGB IEC61966-2.1",
                                                        "Display P3"};

// lcms2 reports errors through one process-wide handler; each thread keeps its own last message.
thread_local std::string last_lcms_error;

// The handler stays in place for the whole process, so it is installed once; the string it fills
// belongs to the thread on which lcms2 raised the error.
void capture_lcms_errors() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        cmsSetLogErrorHandler(
            [](cmsContext, cmsUInt32Number, const char* text) { last_lcms_error = text ? text : ""; });
    });
}

std::string file_name_text(const std::filesystem::path& path) {
    return base::text::to_display(path.filename().string());
}

// The first bytes of a file, for the header checks of a file too large to be read whole.
std::string read_prefix(const std::filesystem::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The size test comes first because substr throws when its start lies past the end. 132 bytes are
// the 128-byte ICC header plus the four-byte tag count; the signature sits at 36, the device class
// at 12 and the colour space at 16, where "RGB " is padded with a space to four characters.
std::optional<std::string> header_problem(std::string_view bytes) {
    if (bytes.size() < 132 || bytes.substr(36, 4) != "acsp") return "not an ICC profile";
    const std::string_view device_class = bytes.substr(12, 4);
    if ((device_class != "mntr" && device_class != "scnr" && device_class != "spac") || bytes.substr(16, 4) != "RGB ")
        return "not an RGB profile";
    return std::nullopt;
}

// "Camera.ICM" has its dot at 6 of 10 characters, leaving 10 - 6 - 1 = 3, and is lowered to "icm".
// A name that is only ".icc" has its dot at 0 and is refused.
bool has_icc_extension(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 != 3) return false;
    const std::string ext = platform::unicode::to_lower(name.substr(dot + 1));
    return ext == "icc" || ext == "icm";
}

// lcms2's parametric type 4 takes {g, a, b, c, d}: (a*x + b)^g from d upwards and c*x below it. At
// the joint x = 0.04045 both give about 0.00313, so the curve has no step.
cmsToneCurve* srgb_curve() {
    const cmsFloat64Number params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, params);
}

// ROMM RGB: linear below 1/512 of the encoded value range's light, a 1.8 power above.
cmsToneCurve* prophoto_curve() {
    // Both pieces meet at the encoded value 1/32: the line gives 1/32 / 16 = 1/512, and (1/32)^1.8
    // = 2^-9 is the same.
    const cmsFloat64Number params[5] = {1.8, 1.0, 0.0, 1.0 / 16.0, 1.0 / 32.0};
    return cmsBuildParametricToneCurve(nullptr, 4, params);
}

// Takes over `curve` and frees it, so callers must not use it afterwards. One curve serves all
// three channels, and it can go here because lcms2 keeps its own copies in the profile's tags.
IccProfile rgb_profile(cmsCIExyY white, cmsCIExyYTRIPLE primaries, cmsToneCurve* curve) {
    cmsToneCurve* curves[3] = {curve, curve, curve};
    IccProfile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return profile;
}

IccProfile make_builtin(BuiltinProfile which) {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0}, d50{0.3457, 0.3585, 1.0};
    switch (which) {
        case BuiltinProfile::ProPhotoRgb:
            return rgb_profile(d50, {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}},
                               prophoto_curve());
        // 563/256 is 2.19921875, the exact gamma of Adobe RGB (1998) rather than a rounded 2.2.
        case BuiltinProfile::AdobeRgb:
            return rgb_profile(d65, {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
                               cmsBuildGamma(nullptr, 563.0 / 256.0));
        case BuiltinProfile::Srgb: return IccProfile(cmsCreate_sRGBProfile());
        case BuiltinProfile::DisplayP3:
            return rgb_profile(d65, {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, srgb_curve());
    }
    return nullptr;
}

// lcms2 copies the text into the MLU and the MLU into the tag, so `wide` and `mlu` can both go at
// the end.
void set_description(cmsHPROFILE profile, std::string_view name) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    const std::u32string code_points = base::unicode::decode(name);
    const std::wstring wide(code_points.begin(), code_points.end());
    cmsMLUsetWide(mlu, "en", "US", wide.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

// Two passes: with a null buffer lcms2 only reports the size needed, then it fills a buffer of
// that size. A null profile gives none, so the result of a failed builtin_profile can be passed
// straight in.
std::optional<std::string> write_profile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size) || size == 0) return std::nullopt;
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

// lcms2 dates a profile it makes with the moment it made it. Given that date, the same card would give
// other JPEG copies in every run of the program, and a backup finished by a later run would not match the
// first drive's copies or checksums: the built-ins carry a date of their own instead. The header holds no
// checksum of itself (lcms2 leaves the profile ID zero), so nothing else changes with it.
constexpr std::size_t header_date_offset = 24;
constexpr std::array<std::uint16_t, 6> builtin_date{2024, 1, 1, 0, 0, 0};  // year, month, day, h, min, s

// Writes six big-endian 16-bit numbers into bytes 24 to 35: 2024 is 0x07E8 and becomes 0x07, 0xE8.
// Anything shorter than 24 + 12 = 36 bytes is left untouched.
void set_builtin_date(std::string& bytes) {
    if (bytes.size() < header_date_offset + builtin_date.size() * 2) return;
    for (std::size_t i = 0; i < builtin_date.size(); ++i) {
        bytes[header_date_offset + 2 * i] = char(builtin_date[i] >> 8);
        bytes[header_date_offset + 2 * i + 1] = char(builtin_date[i] & 0xFF);
    }
}

}  // namespace

std::string_view builtin_profile_name(BuiltinProfile profile) {
    return builtin_names[static_cast<std::size_t>(profile)];
}

void ProfileCloser::operator()(void* profile) const {
    if (profile) cmsCloseProfile(profile);
}

// Also installs the handler, so call this before the lcms2 call whose message is wanted; otherwise
// last_icc_error can return one from an earlier failure on the thread.
void clear_icc_error() {
    capture_lcms_errors();
    last_lcms_error.clear();
}

std::string last_icc_error() { return last_lcms_error; }

std::string unreadable_profile_error(std::string_view parse_error) {
    return fmt::format("unreadable: {}", parse_error);
}

std::expected<IccProfile, std::string> parse_icc_profile(std::string_view bytes) {
    // Limits are checked before lcms2 sees the bytes. The old message is cleared next, so that a
    // failure without text of its own gets the general wording and not a stale reason.
    if (auto exceeded = icc_limit_exceeded(bytes)) return std::unexpected(std::move(*exceeded));
    clear_icc_error();
    IccProfile profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!profile)
        return std::unexpected(last_lcms_error.empty() ? std::string("not a valid profile") : last_lcms_error);
    return profile;
}

std::optional<std::string> icc_profile_description(const IccProfile& profile) {
    const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(profile.get(), cmsSigProfileDescriptionTag));
    if (!mlu) return std::nullopt;
    // The first call returns the length in bytes, closing zero included; the second fills the
    // buffer. With a four-byte wchar_t, "Display P3" gives 44 bytes, so 11 elements, and the loop
    // strips the last one. `mlu` belongs to the profile and is not freed here.
    const cmsUInt32Number size = cmsMLUgetWide(mlu, "en", cmsNoCountry, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    cmsMLUgetWide(mlu, "en", cmsNoCountry, wide.data(), size);
    while (!wide.empty() && wide.back() == L'\0') wide.pop_back();
    if (wide.empty()) return std::nullopt;
    std::u32string code_points;
    for (const wchar_t c : wide) code_points.push_back(static_cast<char32_t>(c));
    return base::unicode::encode(code_points);
}

IccProfile builtin_profile(BuiltinProfile which) {
    IccProfile profile = make_builtin(which);
    if (profile) set_description(profile.get(), builtin_profile_name(which));
    return profile;
}

// Each built-in has its own once_flag, so making one does not hold up threads asking for another.
// A failed write also uses up the flag: the entry stays empty and later calls return none without
// a new attempt.
std::optional<ProfileBytes> builtin_profile_bytes(BuiltinProfile which) {
    static std::array<std::optional<ProfileBytes>, 4> made;
    static std::array<std::once_flag, 4> once;
    const auto index = static_cast<std::size_t>(which);
    std::call_once(once[index], [&] {
        if (auto bytes = write_profile(builtin_profile(which).get())) {
            set_builtin_date(*bytes);
            made[index] = std::make_shared<const std::string>(std::move(*bytes));
        }
    });
    return made[index];
}

// Unlike builtin_profile(BuiltinProfile::Srgb), this keeps lcms2's own description.
IccProfile standard_srgb_profile() { return IccProfile(cmsCreate_sRGBProfile()); }

std::expected<LoadedProfile, std::string> load_icc_profile(const std::filesystem::path& path) {
    std::error_code size_error;
    const auto size = std::filesystem::file_size(path, size_error);
    std::string bytes;
    // A size that cannot be read is no error yet: the full read below then reports the reason. A
    // file of exactly 10'485'760 bytes still goes on to that read.
    if (!size_error && size > max_profile_bytes) {
        // Not read whole: the header says enough, and the size alone refuses it.
        bytes = read_prefix(path, 132);
        if (auto problem = header_problem(bytes)) return std::unexpected(*problem);
        return std::unexpected(unreadable_profile_error(profile_size_exceeded(size)));
    }
    auto read = platform::read_whole_file(path);
    if (!read)
        return std::unexpected(read.error() == ENOENT ? std::string("not found")
                                                      : platform::os_error_text(read.error()));
    bytes = std::move(*read);
    // Checked before parsing, so a CMYK profile that lcms2 could open is still refused, and with
    // the plainer reason.
    if (auto problem = header_problem(bytes)) return std::unexpected(*problem);
    auto parsed = parse_icc_profile(bytes);
    if (!parsed) return std::unexpected(unreadable_profile_error(parsed.error()));
    std::string name;
    if (auto description = icc_profile_description(*parsed); description && !base::text::trim(*description).empty())
        name = *description;
    else
        name = file_name_text(path);
    return LoadedProfile{std::string(base::text::trim(name)), std::move(bytes)};
}

ResolvedDefault resolve_default_color_profile(const settings::ColorSettings& settings) {
    // Settled before the file is tried, because the warning about an unusable file names the
    // built-in that replaces it.
    BuiltinProfile fallback = BuiltinProfile::ProPhotoRgb;
    for (std::size_t i = 0; i < builtin_names.size(); ++i)
        if (settings.default_profile == builtin_names[i]) fallback = static_cast<BuiltinProfile>(i);
    if (!settings.default_profile_path) return {fallback, std::nullopt};
    auto loaded = load_icc_profile(*settings.default_profile_path);
    if (loaded)
        return {FileProfile{loaded->name, std::make_shared<const std::string>(std::move(loaded->bytes))}, std::nullopt};
    return {fallback, fmt::format("\u201C{}\u201D can't be used ({}); {} is used instead.", settings.default_profile,
                                  loaded.error(), builtin_profile_name(fallback))};
}

// With a depth of 1, `folder` and its direct sub-folders are read, but not the folders inside
// those. Entries are appended in the order the directory gives them, unsorted, and equal names are
// kept.
void list_icc_profiles(const std::filesystem::path& folder, unsigned depth, std::vector<ProfileEntry>& found) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return;
        const auto& entry = *entries;
        std::error_code status_error;
        // Links to folders are not entered, so a link loop cannot trap the listing.
        const auto status = entry.symlink_status(status_error);
        if (status_error) continue;
        if (std::filesystem::is_directory(status)) {
            if (depth > 0) list_icc_profiles(entry.path(), depth - 1, found);
            continue;
        }
        // Tested before loading, so files with other extensions are not opened. A link to a file
        // also gets here, since only the link's own status was taken.
        if (!has_icc_extension(entry.path())) continue;
        if (auto loaded = load_icc_profile(entry.path())) found.push_back({loaded->name, entry.path()});
    }
}

}  // namespace reelwarden::color
