# Start-up and shell: per-user folders, migration, the log file, the command line, media kinds, count texts.
target_sources(reelwarden_core PRIVATE
    src/app_folders.cpp
    src/cmdline.cpp
    src/count_text.cpp
    src/logging.cpp
    src/media_kind.cpp
    src/system_memory.cpp
    src/text.cpp
    src/unicode.cpp
    src/platform/known_folders.h
    src/platform/host_name.h
    src/platform/memory.h
    $<$<PLATFORM_ID:Linux>:src/platform/linux/known_folders.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/host_name.cpp>
    $<$<PLATFORM_ID:Linux>:src/platform/linux/memory.cpp>)

target_sources(reelwarden_ui PRIVATE
    src/desktop/quit_signals.h
    $<$<PLATFORM_ID:Linux>:src/desktop/linux/quit_signals.cpp>)

list(APPEND REELWARDEN_QML_FILES ui/MainWindow.qml)

reelwarden_test(app_folders reelwarden_core)
reelwarden_test(cmdline reelwarden_core)
reelwarden_test(count_text reelwarden_core)
reelwarden_test(logging reelwarden_core)
reelwarden_test(media_kind reelwarden_core)
reelwarden_test(system_memory reelwarden_core)
reelwarden_test(text reelwarden_core)
reelwarden_test(unicode reelwarden_core)
reelwarden_test(program_run reelwarden_core)
target_compile_definitions(program_run_test PRIVATE REELWARDEN_PROGRAM="$<TARGET_FILE:reelwarden>")
add_dependencies(program_run_test reelwarden)
