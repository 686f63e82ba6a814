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

inline std::string builtin_bytes(color::BuiltinProfile which) { return **color::builtin_profile_bytes(which); }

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

// A CMYK input profile that gives every ink mix the one colour `lab`: a picture converted through it
// shows that colour, and one that ignored it shows its inks.
inline std::string cmyk_profile_of_one_colour(cmsCIELab lab) {
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigInputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr);
    cmsStageSampleCLut16bit(
        table,
        [](const cmsUInt16Number[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
            cmsFloat2LabEncoded(out, static_cast<const cmsCIELab*>(cargo));
            return TRUE;
        },
        &lab, 0);
    // Version 4 stores a table between curves, here identities.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(pipeline);
    std::string bytes = save_profile(profile);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace reelwarden::testing
