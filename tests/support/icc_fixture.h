#pragma once
// Profiles made with lcms2 for the colour tests.
#include <lcms2.h>

#include <string>

#include "color/profiles.h"

namespace reelwarden::testing {

inline std::string save_profile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

inline std::string builtin_bytes(color::BuiltinProfile which) {
    return **color::builtin_profile_bytes(which);
}

// sRGB with a description of the given (language, country, text) entries, in order; none: no description.
inline std::string srgb_described(std::initializer_list<std::array<const char*, 3>> entries) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsMLU* mlu = cmsMLUalloc(nullptr, 2);
    for (const auto& [language, country, text] : entries) cmsMLUsetASCII(mlu, language, country, text);
    if (entries.size() == 0)
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr);
    else
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    std::string bytes = save_profile(profile);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace reelwarden::testing
