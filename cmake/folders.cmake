# Every folder of src/ is a library of its own that links only the folders it uses, so that the folders stay
# layers: tools/folder_layers.py (the folder_layers test) fails on an include of a folder that is not linked
# and on any cycle; CMake itself refuses a cycle of libraries.

# On Linux the libraries are shared, so that each of the many test programs links them by reference instead
# of carrying its own copy with its debug information; the Windows build links them statically.
if(WIN32)
    set(REELWARDEN_FOLDER_LIBRARY_TYPE STATIC)
else()
    set(REELWARDEN_FOLDER_LIBRARY_TYPE SHARED)
endif()

# reelwarden_folder(plan USES base platform settings): src/plan/ as the library reelwarden_plan, linking the
# folders it uses and, through reelwarden_libraries, the system's libraries. UI: a Qt-side folder, which the
# core (reelwarden_core, what the core's tests, benchmarks and fuzz targets link) leaves out.
function(reelwarden_folder name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "UI" "" "USES")
    if(NOT TARGET reelwarden_${name})
        add_library(reelwarden_${name} ${REELWARDEN_FOLDER_LIBRARY_TYPE})
    endif()
    target_link_libraries(reelwarden_${name} PUBLIC reelwarden_libraries)
    # The Windows build leaves some folders out; their headers alone are used there.
    foreach(used IN LISTS arg_USES)
        if(used IN_LIST REELWARDEN_FOLDERS_BUILT)
            target_link_libraries(reelwarden_${name} PUBLIC reelwarden_${used})
        endif()
    endforeach()
    if(WIN32)
        reelwarden_guard_narrow_paths(reelwarden_${name})
    elseif(NOT REELWARDEN_SANITIZE AND NOT REELWARDEN_FUZZ)
        # A symbol of a folder that is not linked fails here, not in some program that links both. (Clang's
        # sanitizer runtimes come with the programs only, so sanitizer builds leave it out.)
        target_link_options(reelwarden_${name} PRIVATE LINKER:--no-undefined)
    endif()
    set_property(GLOBAL APPEND PROPERTY REELWARDEN_FOLDERS ${name})
    if(arg_UI)
        set_property(GLOBAL APPEND PROPERTY REELWARDEN_UI_FOLDERS ${name})
    else()
        target_link_libraries(reelwarden_core INTERFACE reelwarden_${name})
    endif()
endfunction()

# Writes folder_links.txt, "folder: used used ..." per folder library, from what each library links.
function(reelwarden_write_folder_links)
    get_property(folders GLOBAL PROPERTY REELWARDEN_FOLDERS)
    set(text "")
    foreach(folder IN LISTS folders)
        get_target_property(links reelwarden_${folder} LINK_LIBRARIES)
        set(used "")
        foreach(link IN LISTS links)
            if(link MATCHES "^reelwarden_(.+)$" AND CMAKE_MATCH_1 IN_LIST folders)
                string(APPEND used " ${CMAKE_MATCH_1}")
            endif()
        endforeach()
        string(APPEND text "${folder}:${used}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/folder_links.txt.new "${text}")
    configure_file(${CMAKE_BINARY_DIR}/folder_links.txt.new ${CMAKE_BINARY_DIR}/folder_links.txt COPYONLY)
endfunction()
