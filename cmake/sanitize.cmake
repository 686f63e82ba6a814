# Sanitizer builds: -DREELWARDEN_SANITIZE=address,undefined or =thread builds every target with those
# sanitizers, each fault ending the program at once (scripts/test-sanitized runs them).
# -DREELWARDEN_FUZZ=ON (clang only) also instruments the code for libFuzzer and links the fuzz targets
# with it; without it the fuzz targets are plain programs that replay their corpora.
set(REELWARDEN_SANITIZE "" CACHE STRING "Sanitizers for every target, as -fsanitize= takes them (address,undefined or thread)")
option(REELWARDEN_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)

if(REELWARDEN_SANITIZE)
    add_compile_options(-fsanitize=${REELWARDEN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${REELWARDEN_SANITIZE})
endif()
if(REELWARDEN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "REELWARDEN_FUZZ needs clang (libFuzzer): configure with CXX=clang++-19 CC=clang-19")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The suites the sanitizer builds run: "core" (labelled so) links the core alone, "threaded" are those whose
# threads meet (reader and writers, uploads, channels, hand-off, ExifTool pool, sidecar writer, playback).
set(REELWARDEN_THREADED_TESTS
    base/channel
    transfer/checksum transfer/copy_with_profile transfer/metadata_stage transfer/part_file transfer/run_transfer
    transfer/start_gate transfer/transfer_events ingest/run_ingest transfer_window/transfer_progress
    bench/ingest_run
    cloud/upload cloud/upload_queue cloud/upload_file
    ui/bg
    exiftool/pool platform/child_process
    xmp/writer
    thumbs/thumb_worker thumbs/preview_worker thumbs/caches
    media/loupe_playback loupe_window/time_and_speed media/cell_player loupe_window/loupe_audio)
