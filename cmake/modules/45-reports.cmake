# Transfer reports: ASC MHL manifests and chain, CSV transfer logs.
target_sources(reelwarden_core PRIVATE
    src/ingest/mhl.cpp
    src/ingest/trail.cpp
    src/ingest/trail_text.cpp
    src/platform/file_ops.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/file_ops.cpp>)

reelwarden_test(ingest/mhl reelwarden_core)
reelwarden_test(platform/file_ops reelwarden_core)
reelwarden_test(ingest/trail_text reelwarden_core)
reelwarden_test(ingest/trail reelwarden_core)
