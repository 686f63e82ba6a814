# The ExifTool pool, tag reads and writes, start timecodes and the capture information of an ingest.
target_sources(reelwarden_core PRIVATE
    src/exiftool.h
    src/exiftool/cell.cpp
    src/exiftool/error.cpp
    src/exiftool/locate.cpp
    src/exiftool/pool.cpp
    src/exiftool/start.cpp
    src/exiftool/tags.cpp
    src/exiftool/worker.cpp
    src/exiftool/worker.h
    src/ingest/mod.cpp
    src/ingest/mod.h
    src/tag_values.cpp
    src/tag_values.h
    src/timecode.cpp
    src/timecode.h
    src/platform/child_process.h
    src/platform/executable_path.h
    src/platform/local_time.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/child_process.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/executable_path.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/local_time.cpp>)

# The second place ExifTool is looked for: vendor/exiftool in the build's own source tree.
set_source_files_properties(src/exiftool/locate.cpp PROPERTIES
    COMPILE_DEFINITIONS "REELWARDEN_VENDOR_DIR=\"${CMAKE_SOURCE_DIR}/vendor\"")

reelwarden_test(exiftool/pool reelwarden_core)
reelwarden_test(exiftool/tags reelwarden_core)
reelwarden_test(tag_values reelwarden_core)
reelwarden_test(timecode reelwarden_core)
reelwarden_test(ingest/mod reelwarden_core)
