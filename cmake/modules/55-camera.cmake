# Camera cards: the card scan and clip grouping; capture times: the clock check, timecode offsets and
# time shifts with their texts; the metadata an ingest writes into the copies' sidecars and the fields
# read back from sidecars.
target_sources(reelwarden_core PRIVATE
    src/camera/card_scan.cpp
    src/camera/clip_keys.cpp
    src/camera/rode.cpp
    src/camera/sony.cpp
    src/civil_time.cpp
    src/ingest/clock.cpp
    src/ingest/clock_text.cpp
    src/ingest/clock_timecode.cpp
    src/ingest/metadata_stage.cpp
    src/ingest/time_shift.cpp
    src/metadata_template.cpp
    src/xmp/fields.cpp
    src/xmp/keywords.cpp
    src/xmp/sidecar_fields.cpp
    src/platform/dir_entries.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/dir_entries.cpp>)

reelwarden_test(camera/card_scan reelwarden_core)
reelwarden_test(camera/clip_keys reelwarden_core)
reelwarden_test(civil_time reelwarden_core)
reelwarden_test(ingest/card_clock reelwarden_core)
reelwarden_test(ingest/clock reelwarden_core)
reelwarden_test(ingest/clock_text reelwarden_core)
reelwarden_test(ingest/clock_timecode reelwarden_core)
reelwarden_test(ingest/metadata_stage reelwarden_core)
reelwarden_test(ingest/time_shift reelwarden_core)
reelwarden_test(metadata_template reelwarden_core)
reelwarden_test(xmp/keywords reelwarden_core)
reelwarden_test(xmp/sidecar_fields reelwarden_core)
# The tests name only the capture fields they need.
foreach(test ingest_card_clock_test ingest_clock_test ingest_clock_text_test ingest_clock_timecode_test ingest_time_shift_test)
    target_compile_options(${test} PRIVATE -Wno-missing-field-initializers)
endforeach()
