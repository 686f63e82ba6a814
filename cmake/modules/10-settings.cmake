# Settings: the Settings record and every section, settings.json, the import check.
target_sources(reelwarden_core PRIVATE
    src/settings.h
    src/settings/cloud_account.cpp
    src/settings/document.cpp
    src/settings/file.cpp
    src/settings/import.cpp
    src/settings/ingest.cpp
    src/settings/json_node.cpp
    src/settings/read.cpp
    src/settings/stored_path.cpp
    src/settings/transfers.cpp
    src/settings/write.cpp)

reelwarden_test(settings/records reelwarden_core)
reelwarden_test(settings/document reelwarden_core)
reelwarden_test(settings/file reelwarden_core)
reelwarden_test(settings/import reelwarden_core)
reelwarden_test(settings/startup reelwarden_core)
target_compile_definitions(settings_startup_test PRIVATE REELWARDEN_PROGRAM="$<TARGET_FILE:reelwarden>")
add_dependencies(settings_startup_test reelwarden)
