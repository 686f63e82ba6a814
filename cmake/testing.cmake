include(GoogleTest)

# The tests' stand-in for ExifTool, a program of this system (see tests/support/fake_exiftool.h).
add_executable(fake_exiftool ${CMAKE_SOURCE_DIR}/tests/support/fake_exiftool.cpp)
if(WIN32)
    # The tests run under Wine, which reaches this build's files through its Z: drive.
    set(fake_exiftool_program "Z:$<TARGET_FILE:fake_exiftool>")
else()
    set(fake_exiftool_program "$<TARGET_FILE:fake_exiftool>")
endif()

# Every test program on Linux runs in an empty home of its own and mounts in a namespace of its own
# (tests/support/private_home.cpp, private_mounts.cpp). Compiled once for all of them; an object library,
# not a static one, since nothing calls into these files and a linker would leave them out of an archive.
if(NOT WIN32)
    add_library(reelwarden_private_home OBJECT ${CMAKE_SOURCE_DIR}/tests/support/private_home.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/private_mounts.cpp)
endif()

# What the sanitizer builds build: core_tests (the suites of the core alone), threaded_tests.
if(NOT WIN32)
    add_custom_target(core_tests)
    add_custom_target(threaded_tests)
endif()

# reelwarden_test(plan/plan reelwarden_core): tests/plan/plan_test.cpp as one GoogleTest executable.
# RUN_SERIAL: its tests run alone, for end-to-end runs whose timing the other tests' load would upset.
# FAKE_EXIFTOOL: it starts the ExifTool stand-in.
# RUNS_PROGRAM: its tests start the program itself, which REELWARDEN_PROGRAM names (not on Windows).
function(reelwarden_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL;FAKE_EXIFTOOL;RUNS_PROGRAM" "" "")
    string(REPLACE "/" "_" target "${name}_test")
    # The Windows build runs only the tests that are not about Linux-only facilities.
    if(WIN32 AND NOT name IN_LIST REELWARDEN_WINDOWS_TESTS)
        return()
    endif()
    add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/${name}_test.cpp)
    if(NOT WIN32)
        target_link_libraries(${target} PRIVATE reelwarden_private_home)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(arg_FAKE_EXIFTOOL)
        target_compile_definitions(${target} PRIVATE REELWARDEN_FAKE_EXIFTOOL="${fake_exiftool_program}")
        add_dependencies(${target} fake_exiftool)
    endif()
    if(WIN32)
        # One test per program, run under Wine: discovering the cases would start Wine at build time.
        add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        # Windows reads the time zone from its settings, not from TZ: the tests of local times run again
        # with Wine's system zone on Berlin's rules.
        if(name IN_LIST REELWARDEN_WINDOWS_ZONED_TESTS)
            add_test(NAME ${target}_in_berlin COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
            set_tests_properties(${target}_in_berlin PROPERTIES ENVIRONMENT "WINE_RUN_ZONE=CET-1CEST,M3.5.0,M10.5.0/3")
        endif()
        return()
    endif()
    set(serial FALSE)
    if(arg_RUN_SERIAL)
        set(serial TRUE)
    endif()
    # One label, so that ctest -L picks the sanitizer builds' suites: core or ui by the layer linked (ui when
    # it links a Qt-side folder), program for those that run every layer, "_threaded" added for those whose
    # threads meet.
    set(label core)
    get_property(ui_libraries GLOBAL PROPERTY REELWARDEN_UI_LIBRARIES)
    set(links_ui FALSE)
    foreach(link IN LISTS arg_UNPARSED_ARGUMENTS)
        if(link IN_LIST ui_libraries)
            set(links_ui TRUE)
        endif()
    endforeach()
    # A Qt-side test may load windows, controls or pictograms of the QML module.
    if(links_ui)
        target_link_libraries(${target} PRIVATE reelwarden_qml)
    endif()
    if(arg_RUNS_PROGRAM)
        set(label program)
        target_compile_definitions(${target} PRIVATE REELWARDEN_PROGRAM="$<TARGET_FILE:reelwarden>")
        add_dependencies(${target} reelwarden)
    elseif(links_ui)
        set(label ui)
    else()
        add_dependencies(core_tests ${target})
    endif()
    if(name IN_LIST REELWARDEN_THREADED_TESTS)
        string(APPEND label _threaded)
        add_dependencies(threaded_tests ${target})
    endif()
    # Run in the build folder, where the compiler's relative __FILE__ paths start.
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial} LABELS ${label})
endfunction()

# reelwarden_qml_test(controls): every tst_*.qml under tests/qml/controls, run by Qt Quick Test with the QML
# module. MAIN names another runner, for suites whose engines need more set up than the window globals,
# after the libraries that runner uses (reelwarden_qml_test(uploads reelwarden_ui_uploads MAIN ...)).
# The suites draw with the software renderer; THROUGH_OPENGL runs the suite a second time drawn through
# OpenGL on a virtual display (tests/qml/through_opengl.py), the path of a machine with a graphics card.
function(reelwarden_qml_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THROUGH_OPENGL" "MAIN" "")
    if(NOT arg_MAIN)
        set(arg_MAIN ${CMAKE_SOURCE_DIR}/tests/qml/qml_test_main.cpp)
    endif()
    set(target "qml_${name}_test")
    # Every runner can offer the Ingest window's test stand-in (IngestFixture).
    add_executable(${target} ${arg_MAIN})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE reelwarden_private_home reelwarden_qml reelwarden_ingest_state_fixture
        ${arg_UNPARSED_ARGUMENTS} Qt6::QuickTest)
    add_test(NAME ${target}
        COMMAND ${target} -input ${CMAKE_SOURCE_DIR}/tests/qml/${name})
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
    if(arg_THROUGH_OPENGL)
        find_package(Python3 REQUIRED COMPONENTS Interpreter)
        add_test(NAME ${target}_through_opengl
            COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/qml/through_opengl.py
                $<TARGET_FILE:${target}> -input ${CMAKE_SOURCE_DIR}/tests/qml/${name})
        set_tests_properties(${target}_through_opengl PROPERTIES SKIP_RETURN_CODE 77)
    endif()
endfunction()

# reelwarden_use_refusing_fs(transfer_run_state_test): the test program may mount the FUSE file system of
# tests/support/refusing_fs.c, which refuses on demand what some real file systems refuse.
function(reelwarden_use_refusing_fs target)
    if(WIN32)
        return()
    endif()
    if(NOT TARGET refusing_fs)
        pkg_check_modules(FUSE REQUIRED IMPORTED_TARGET GLOBAL fuse)
        add_executable(refusing_fs ${CMAKE_SOURCE_DIR}/tests/support/refusing_fs.c)
        target_link_libraries(refusing_fs PRIVATE PkgConfig::FUSE)
    endif()
    target_compile_definitions(${target} PRIVATE REFUSING_FS="$<TARGET_FILE:refusing_fs>")
    add_dependencies(${target} refusing_fs)
endfunction()
