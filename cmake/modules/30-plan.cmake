# Ingest plan: file and capture times, path templates, file patterns and skip rules, the transfer plan.
target_sources(reelwarden_core PRIVATE
    src/file_time.cpp
    src/local_date_time.cpp
    src/pathtpl.cpp
    src/glob.cpp
    src/template_rows.cpp
    src/ingest/free_space.cpp
    src/ingest/plan.cpp
    src/ingest/plan_build.cpp
    src/ingest/plan_builder.cpp
    src/ingest/plan_folders.cpp
    src/ingest/plan_names.cpp
    src/platform/file_info.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/file_info.cpp>)

reelwarden_test(local_date_time reelwarden_core)
reelwarden_test(pathtpl reelwarden_core)
reelwarden_test(glob reelwarden_core)
reelwarden_test(template_rows reelwarden_core)
reelwarden_test(ingest/plan reelwarden_core)
reelwarden_test(ingest/plan_builder reelwarden_core)
reelwarden_test(ingest/plan_folders reelwarden_core)
reelwarden_test(ingest/plan_build reelwarden_core)
reelwarden_test(ingest/free_space reelwarden_core)
