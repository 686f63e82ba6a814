# The Windows build: the ingest core without Qt, its tests and the ingest driver, cross-compiled with
# mingw-w64 (cmake/mingw-w64-x86_64.cmake) and run under Wine on this machine.
# Left out, for want of Windows builds of their libraries: media, thumbs and colour (FFmpeg, lcms2,
# libjpeg-turbo, PortAudio), cloud (libcurl), and every Qt window.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
    # localtime_r and gmtime_r, as on Linux
    _POSIX_THREAD_SAFE_FUNCTIONS=200112L
    FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL XXH_INLINE_ALL
    # log files named by wide paths, as the system keeps them
    SPDLOG_WCHAR_FILENAMES)

# The executables' manifests are resources (see the end of this file).
enable_language(RC)

# The header-only libraries, through a folder that holds only them: /usr/include itself has Linux's C library.
set(header_only_dir ${CMAKE_BINARY_DIR}/header-only)
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/windows/header_only_libraries.txt header_only_names)
file(MAKE_DIRECTORY ${header_only_dir})
foreach(name ${header_only_names})
    file(CREATE_LINK /usr/include/${name} ${header_only_dir}/${name} SYMBOLIC)
endforeach()

# GoogleTest from Debian's sources, built with this toolchain.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Tests run under Wine, in a prefix of this build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/windows/wine-run ${CMAKE_BINARY_DIR}/wineprefix)

add_library(reelwarden_libraries INTERFACE)
target_include_directories(reelwarden_libraries INTERFACE src ${CMAKE_BINARY_DIR}/generated)
target_include_directories(reelwarden_libraries SYSTEM INTERFACE ${header_only_dir})
target_link_libraries(reelwarden_libraries INTERFACE Threads::Threads)
add_library(reelwarden_core INTERFACE)
include(cmake/windows_path_guard.cmake)
include(cmake/folders.cmake)

# The tests that are not about Linux-only facilities; reelwarden_test() leaves out the rest on this build.
set(REELWARDEN_WINDOWS_TESTS
    platform/desktop_words platform/executable_path platform/file_system_name platform/windows/child_process platform/windows/file_io platform/windows/long_path_manifest platform/windows/usb_link
    platform/windows/volumes platform/usb_link volumes/windows/eject
    base/calendar base/channel base/compact_path base/count_text base/escaped_name base/format_bytes base/hms_text base/index_table base/json_tree base/logging
    base/media_kind base/media_type base/path_text base/percent base/rare_text base/stored_text base/system_memory base/text
    platform/civil_time platform/local_date_time platform/path_within platform/shared_library platform/unicode_case platform/xml_tree
    settings/choices settings/document settings/file settings/import settings/records volumes/verification_override
    camera/card_layout camera/card_scan camera/clip_keys
    clock/capture_info clock/card_clock clock/clock clock/clock_text clock/clock_timecode clock/time_shift
    clock/time_shift_text clock/timecode
    exiftool/pool exiftool/tag_values exiftool/tags xmp/jobs xmp/writer
    ingest_window/health_texts health/probe health/speed_test
    plan/free_space plan/glob plan/pathtpl plan/plan_build plan/plan_builder plan/plan_folders plan/plan
    template_editor/template_rows
    transfer/checksum transfer/destination_writer transfer/metadata_stage transfer/part_file transfer/run_transfer transfer/start_gate
    transfer/transfer_events ingest/folder_within ingest/run_ingest transfer_window/transfer_outcome transfer_window/transfer_progress
    reports/mhl reports/transfer_logs reports/log_text reports/log_times)

# Of those, the ones with cases in local time, run a second time in Berlin's zone.
set(REELWARDEN_WINDOWS_ZONED_TESTS
    platform/civil_time platform/local_date_time clock/capture_info clock/card_clock clock/clock reports/mhl reports/transfer_logs reports/log_times)

enable_testing()
include(cmake/testing.cmake)

set(REELWARDEN_FOLDERS_BUILT base platform exiftool health settings xmp plan camera clock ingest_window transfer
    volumes reports project ingest template_editor transfer_window)
foreach(folder IN LISTS REELWARDEN_FOLDERS_BUILT)
    if(NOT folder STREQUAL "project")
        add_subdirectory(src/${folder})
    endif()
endforeach()
# Of the contact sheets, only the thumbnail lines' texts, which the template rows are shown with.
reelwarden_folder(project USES base exiftool platform)
target_sources(reelwarden_project PRIVATE src/project/media_item.cpp src/project/text_lines.cpp)
add_subdirectory(bench)

# Every executable declares itself long-path aware in its manifest (resources/windows/long_paths.manifest),
# so that a call outside the "\\?\" form does not stop at 260 characters on Windows.
set(long_paths_manifest ${CMAKE_SOURCE_DIR}/resources/windows/long_paths.manifest)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/long_paths.rc
    CONTENT "1 24 \"${long_paths_manifest}\"\n")  # resource 1 of type 24, RT_MANIFEST
function(reelwarden_declare_long_paths folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/long_paths.rc)
            set_source_files_properties(${CMAKE_BINARY_DIR}/generated/long_paths.rc TARGET_DIRECTORY ${target}
                PROPERTIES OBJECT_DEPENDS ${long_paths_manifest})
        endif()
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        reelwarden_declare_long_paths(${subfolder})
    endforeach()
endfunction()
reelwarden_declare_long_paths(${CMAKE_SOURCE_DIR})
