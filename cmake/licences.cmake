# The licence list of the libraries the program links or loads when first used, made at build time by
# tools/gen_licences.py.
# The probe links what the program links, without the program's own code: it relinks only when the
# set of libraries changes, and the generator rewrites its outputs only when their content changes.

# The libraries that `target` brings into a link, without the program's own static libraries.
function(reelwarden_system_libraries target out)
    set(result)
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT libs)
        set(libs)
    endif()
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
        list(APPEND libs ${own})
    endif()
    foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" lib "${lib}")
        if(lib MATCHES "TARGET_OBJECTS" OR lib MATCHES "^::@" OR lib STREQUAL "")
            continue()  # the program's own compiled code, or a marker of the folder that linked it
        endif()
        if(TARGET ${lib})
            get_target_property(imported ${lib} IMPORTED)
            if(NOT imported)
                # The folders' libraries share what they link: each is looked into once.
                get_property(seen GLOBAL PROPERTY reelwarden_system_libraries_seen)
                if(lib IN_LIST seen)
                    continue()
                endif()
                set_property(GLOBAL APPEND PROPERTY reelwarden_system_libraries_seen ${lib})
                reelwarden_system_libraries(${lib} nested)
                list(APPEND result ${nested})
                continue()
            endif()
        endif()
        list(APPEND result ${lib})
    endforeach()
    list(REMOVE_DUPLICATES result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

reelwarden_system_libraries(reelwarden_program probe_libraries)
add_executable(licence_probe tools/licence_probe.cpp)
target_link_libraries(licence_probe PRIVATE ${probe_libraries} ${REELWARDEN_LOADED_WHEN_USED})
# Debian's GCC links --as-needed: an empty program would need nothing.
target_link_options(licence_probe PRIVATE -Wl,--no-as-needed)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(licence_dir ${CMAKE_BINARY_DIR}/generated/about)
set(licence_inputs
    ${CMAKE_SOURCE_DIR}/tools/gen_licences.py ${CMAKE_SOURCE_DIR}/LICENSE
    ${CMAKE_SOURCE_DIR}/resources/licenses/tables.json ${CMAKE_SOURCE_DIR}/resources/licenses/overrides.json
    ${CMAKE_SOURCE_DIR}/resources/licenses/header_only.json)
# The outputs are byproducts beside a stamp, so that Ninja sees when they stayed the same.
add_custom_command(
    OUTPUT ${licence_dir}/licences.stamp
    BYPRODUCTS ${licence_dir}/components.json ${licence_dir}/licence_data.cpp
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_licences.py generate
        --probe $<TARGET_FILE:licence_probe>
        --resources ${CMAKE_SOURCE_DIR}/resources/licenses
        --licence-file ${CMAKE_SOURCE_DIR}/LICENSE
        --qt-version ${Qt6_VERSION}
        --json ${licence_dir}/components.json
        --cpp ${licence_dir}/licence_data.cpp
        --stamp ${licence_dir}/licences.stamp
    DEPENDS licence_probe ${licence_inputs}
    COMMENT "Collecting the licences of the linked libraries"
    VERBATIM)
add_custom_target(licence_list DEPENDS ${licence_dir}/licences.stamp)
target_sources(reelwarden_about_window PRIVATE ${licence_dir}/licence_data.cpp)
add_dependencies(reelwarden_about_window licence_list)

# The list names every library the built program loads, at start or when first used, directly or through
# another, under the licence of the copyright paragraph that covers it.
add_test(NAME licence_list_covers_program
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_licences.py check
        --binary $<TARGET_FILE:reelwarden> --loaded-when-used ${REELWARDEN_LOADED_WHEN_USED}
        --resources ${CMAKE_SOURCE_DIR}/resources/licenses
        --json ${licence_dir}/components.json)
# The generator's own rules: the paragraph that covers a library, the libraries a program loads.
add_test(NAME licence_generator
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/gen_licences_test.py $<TARGET_FILE:reelwarden>)
