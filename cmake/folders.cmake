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

# The library of a folder: reelwarden_plan for plan, reelwarden_ui_browser for ui/browser.
function(reelwarden_folder_library folder out)
    string(REPLACE "/" "_" library "reelwarden_${folder}")
    set(${out} ${library} PARENT_SCOPE)
endfunction()

# reelwarden_folder(plan USES base platform settings): src/plan/ as the library reelwarden_plan, linking the
# folders it uses and, through reelwarden_libraries, the system's libraries. A folder inside a folder of
# src/ is a library of its own too: reelwarden_folder(ui/browser UI USES ui ui/shell ...) makes
# reelwarden_ui_browser. UI: a Qt-side folder, which the core (reelwarden_core, what the core's tests,
# benchmarks and fuzz targets link) leaves out.
function(reelwarden_folder name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "UI" "" "USES")
    reelwarden_folder_library(${name} library)
    if(NOT TARGET ${library})
        add_library(${library} ${REELWARDEN_FOLDER_LIBRARY_TYPE})
    endif()
    target_link_libraries(${library} PUBLIC reelwarden_libraries)
    # The Windows build leaves some folders out; their headers alone are used there. A folder inside
    # another is built with it.
    foreach(used IN LISTS arg_USES)
        string(REGEX REPLACE "/.*" "" used_top "${used}")
        if(used_top IN_LIST REELWARDEN_FOLDERS_BUILT)
            reelwarden_folder_library(${used} used_library)
            target_link_libraries(${library} PUBLIC ${used_library})
        endif()
    endforeach()
    if(WIN32)
        reelwarden_guard_narrow_paths(${library})
    elseif(NOT REELWARDEN_SANITIZE AND NOT REELWARDEN_FUZZ)
        # A symbol of a folder that is not linked fails here, not in some program that links both. (Clang's
        # sanitizer runtimes come with the programs only, so sanitizer builds leave it out.)
        target_link_options(${library} PRIVATE LINKER:--no-undefined)
    endif()
    set_property(GLOBAL APPEND PROPERTY REELWARDEN_FOLDERS ${name})
    if(arg_UI)
        set_property(GLOBAL APPEND PROPERTY REELWARDEN_UI_LIBRARIES ${library})
    else()
        target_link_libraries(reelwarden_core INTERFACE ${library})
    endif()
endfunction()

# reelwarden_qml_types(ui/browser): the folder's library declares types for QML; the QML module
# (cmake/qml_module.cmake) registers them from the JSON files moc writes for the library.
function(reelwarden_qml_types folder)
    reelwarden_folder_library(${folder} library)
    set_target_properties(${library} PROPERTIES AUTOMOC ON)
    qt6_extract_metatypes(${library})
    # The module holds these types as its own, not as another module's.
    set_property(TARGET ${library} PROPERTY INTERFACE_SOURCES "")
    set_property(GLOBAL APPEND PROPERTY REELWARDEN_QML_TYPE_LIBRARIES ${library})
endfunction()

# $<LINK_LIBRARY:REELWARDEN_LOADED,library>: a library that is loaded for what it does when it loads, though
# nothing names a symbol of it (Debian's GCC links --as-needed).
set(CMAKE_LINK_LIBRARY_USING_REELWARDEN_LOADED_SUPPORTED TRUE)
set(CMAKE_LINK_LIBRARY_USING_REELWARDEN_LOADED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>"
    "LINKER:--pop-state")

# Writes folder_links.txt, "folder: used used ..." per folder library, from what each library links.
function(reelwarden_write_folder_links)
    get_property(folders GLOBAL PROPERTY REELWARDEN_FOLDERS)
    set(text "")
    set(libraries "")
    foreach(folder IN LISTS folders)
        reelwarden_folder_library(${folder} library)
        list(APPEND libraries ${library})
    endforeach()
    foreach(folder IN LISTS folders)
        reelwarden_folder_library(${folder} library)
        get_target_property(links ${library} LINK_LIBRARIES)
        set(used "")
        foreach(link IN LISTS links)
            list(FIND libraries "${link}" index)
            if(index GREATER_EQUAL 0)
                list(GET folders ${index} used_folder)
                string(APPEND used " ${used_folder}")
            endif()
        endforeach()
        string(APPEND text "${folder}:${used}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/folder_links.txt.new "${text}")
    configure_file(${CMAKE_BINARY_DIR}/folder_links.txt.new ${CMAKE_BINARY_DIR}/folder_links.txt COPYONLY)
endfunction()
