# Transfer engine: read once, write to every live destination, verify; events, report and summary.
target_sources(reelwarden_core PRIVATE
    src/format_bytes.cpp
    src/ingest/checksum.cpp
    src/ingest/copy_file.cpp
    src/ingest/part_file.cpp
    src/ingest/run.cpp
    src/ingest/transfer_events.cpp
    src/ingest/transfer_run.cpp
    src/platform/file_io.h
    src/platform/mount_presence.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/file_io.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/mount_presence.cpp>)

reelwarden_test(format_bytes reelwarden_core)
reelwarden_test(ingest/checksum reelwarden_core)
reelwarden_test(ingest/part_file reelwarden_core)
reelwarden_test(ingest/run reelwarden_core)
reelwarden_test(ingest/transfer_events reelwarden_core)
reelwarden_test(platform/file_io reelwarden_core)

# The ingest driver for benchmarks and end-to-end tests (bench/ingest_bench.sh runs it).
add_executable(ingest_run bench/ingest_run.cpp)
target_link_libraries(ingest_run PRIVATE reelwarden_core)
reelwarden_test(bench/ingest_run reelwarden_core)
target_compile_definitions(bench_ingest_run_test PRIVATE INGEST_RUN="$<TARGET_FILE:ingest_run>")
add_dependencies(bench_ingest_run_test ingest_run)
