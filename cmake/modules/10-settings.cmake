# Settings: the Settings record and every section, settings.json, the import check.
target_sources(reelwarden_core PRIVATE
    src/settings.h
    src/settings/cloud_account.cpp
    src/settings/ingest.cpp
    src/settings/stored_path.cpp)

reelwarden_test(settings/records reelwarden_core)
