# Metadata of the browser: the field catalogue, keywords, the sidecar writer thread, the metadata jobs
# and the CSV export; colour profiles, colour management and ICC profiles in JPEG copies.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(reelwarden_core PUBLIC PkgConfig::XCB)

target_sources(reelwarden_core PRIVATE
    src/color/exif_color.cpp
    src/color/exif_color.h
    src/color/icc_limits.cpp
    src/color/icc_limits.h
    src/color/jpeg_icc.cpp
    src/color/jpeg_icc.h
    src/color/manager.cpp
    src/color/manager.h
    src/color/profiles.cpp
    src/color/profiles.h
    src/color/transform_cache.cpp
    src/color/transform_cache.h
    src/platform/display_profile.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/display_profile.cpp>)

reelwarden_test(color/profiles reelwarden_core)
reelwarden_test(color/jpeg_icc reelwarden_core)
reelwarden_test(color/manager reelwarden_core)
reelwarden_test(platform/display_profile reelwarden_core)

target_sources(reelwarden_core PRIVATE
    src/xmp/writer.cpp
    src/xmp/writer.h)

reelwarden_test(xmp/writer reelwarden_core)

# The transfer engine's copy path for JPEGs that receive a colour profile.
target_sources(reelwarden_core PRIVATE
    src/ingest/copy_with_profile.cpp
    src/ingest/copy_with_profile.h)

reelwarden_test(ingest/copy_with_profile reelwarden_core)

# The field groups and tokens of the catalogue, field changes, the metadata jobs and the CSV export.
target_sources(reelwarden_core PRIVATE
    src/xmp/field_changes.cpp
    src/xmp/field_changes.h
    src/xmp/field_groups.cpp
    src/xmp/field_groups.h
    src/xmp/jobs.cpp
    src/xmp/jobs.h
    src/xmp/metadata_csv.cpp
    src/xmp/metadata_csv.h)

reelwarden_test(xmp/field_changes reelwarden_core)
reelwarden_test(xmp/field_groups reelwarden_core)
reelwarden_test(xmp/jobs reelwarden_core)
reelwarden_test(xmp/metadata_csv reelwarden_core)
