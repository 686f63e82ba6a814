# Camera cards: the card scan and clip grouping; capture times: the clock check, timecode offsets and
# time shifts with their texts; the metadata an ingest writes into the copies' sidecars.
target_sources(reelwarden_core PRIVATE
    src/camera/card_scan.cpp
    src/camera/clip_keys.cpp
    src/camera/rode.cpp
    src/camera/sony.cpp
    src/platform/dir_entries.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/dir_entries.cpp>)

reelwarden_test(camera/card_scan reelwarden_core)
reelwarden_test(camera/clip_keys reelwarden_core)
