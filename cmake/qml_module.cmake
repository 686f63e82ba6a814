# The QML module "Reelwarden": the QML files of ui/, the pictograms, and the C++ types that QML names
# (QML_ELEMENT, QML_SINGLETON, QML_NAMED_ELEMENT, Q_NAMESPACE enums), which live in the shared library of
# src/ui/ and in the window libraries above it. It is a library of its own over them all, so that no window's
# library depends on another's QML, and its registration is made from what moc found in each of them.

# The libraries whose headers declare types for QML (reelwarden_qml_types in cmake/folders.cmake).
get_property(type_libraries GLOBAL PROPERTY REELWARDEN_QML_TYPE_LIBRARIES)

add_library(reelwarden_ui_module SHARED)
target_link_libraries(reelwarden_ui_module PRIVATE ${type_libraries})
set_target_properties(reelwarden_ui_module PROPERTIES AUTOMOC ON)
# The generated type registrations include the headers by their bare names.
target_include_directories(reelwarden_ui_module PRIVATE ${CMAKE_SOURCE_DIR}/src/ui ${CMAKE_SOURCE_DIR}/src/ui/about
    ${CMAKE_SOURCE_DIR}/src/ui/browser ${CMAKE_SOURCE_DIR}/src/ui/ingest ${CMAKE_SOURCE_DIR}/src/ui/loupe
    ${CMAKE_SOURCE_DIR}/src/ui/preferences ${CMAKE_SOURCE_DIR}/src/ui/shell ${CMAKE_SOURCE_DIR}/src/ui/templates
    ${CMAKE_SOURCE_DIR}/src/ui/transfer ${CMAKE_SOURCE_DIR}/src/ui/uploads)

# The module's types are those of every library above: one metatypes file collected from each library's moc
# output (the per-header JSON files moc wrote, which each library's extraction lists), in place of the
# module's own, which would hold nothing.
set(type_lists "")
set(type_files "")
foreach(library IN LISTS type_libraries)
    get_target_property(library_dir ${library} BINARY_DIR)
    list(APPEND type_lists "@${library_dir}/meta_types/${library}_json_file_list.txt")
    get_target_property(types ${library} INTERFACE_QT_META_TYPES_BUILD_FILE)
    list(APPEND type_files ${types})
endforeach()
set(module_types ${CMAKE_BINARY_DIR}/meta_types/reelwarden_ui_module_types.json)
add_custom_command(OUTPUT ${module_types}
    COMMAND Qt6::moc --collect-json ${type_lists} -o ${module_types}
    DEPENDS Qt6::moc ${type_files}
    COMMENT "Collecting the QML module's types"
    VERBATIM)
set_target_properties(reelwarden_ui_module PROPERTIES INTERFACE_QT_META_TYPES_BUILD_FILE ${module_types})

set_source_files_properties(ui/StateColors.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_add_qml_module(reelwarden_ui_module
    URI Reelwarden
    VERSION 1.0
    RESOURCE_PREFIX /
    # The types register when the library loads: no plugin to import.
    NO_PLUGIN
    QML_FILES ${REELWARDEN_QML_FILES}
    RESOURCES ${REELWARDEN_QML_RESOURCES})

# What loads windows, controls or pictograms links this: the module registers when its library loads, and
# nothing names a symbol of it, so the linker keeps it (REELWARDEN_LOADED, cmake/folders.cmake).
add_library(reelwarden_qml INTERFACE)
target_link_libraries(reelwarden_qml INTERFACE "$<LINK_LIBRARY:REELWARDEN_LOADED,reelwarden_ui_module>")
