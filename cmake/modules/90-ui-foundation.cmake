# UI foundations: per-window globals and theme, the pictogram provider, text styles and base widgets.
target_include_directories(reelwarden_ui PUBLIC src)
# The generated type registrations include the headers by their bare names.
target_include_directories(reelwarden_ui PRIVATE src/ui)
target_sources(reelwarden_ui PRIVATE
    src/ui/theme.cpp
    src/ui/theme.h
    src/ui/style_palette.cpp
    src/ui/style_palette.h
    src/ui/window_state.h
    src/ui/window_globals.cpp
    src/ui/window_globals.h
    src/ui/window_host.cpp
    src/ui/window_host.h
    src/ui/icon_provider.cpp
    src/ui/icon_provider.h
    src/ui/desktop_words.h
    src/desktop/color_scheme.h
    src/desktop/words.h
    $<$<PLATFORM_ID:Linux>:src/desktop/linux/color_scheme.cpp>
    $<$<PLATFORM_ID:Linux>:src/desktop/linux/words.cpp>)

set_source_files_properties(ui/StateColors.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND REELWARDEN_QML_FILES
    ui/StateColors.qml
    ui/controls/Icon.qml
    ui/controls/BodyText.qml
    ui/controls/SmallText.qml
    ui/controls/PlainText.qml
    ui/controls/MonoText.qml
    ui/controls/StrongText.qml
    ui/controls/RegularLabel.qml
    ui/controls/SmallLabel.qml
    ui/controls/BoldLabel.qml
    ui/controls/Heading.qml
    ui/controls/PushButton.qml
    ui/controls/Rating.qml
    ui/controls/RatingStar.qml
    ui/controls/LinkText.qml
    ui/controls/Divider.qml
    ui/controls/Badge.qml
    ui/controls/Dropdown.qml
    ui/controls/DropdownOptionRow.qml
    ui/controls/IconButton.qml
    ui/controls/CheckMarkBox.qml
    ui/controls/CheckBox.qml
    ui/controls/FavoriteRow.qml
    ui/controls/FavoritesPanel.qml
    ui/controls/DriveGlyph.qml
    ui/controls/FolderTab.qml
    ui/controls/FolderInfoPopup.qml
    ui/controls/NoticeStrip.qml
    ui/controls/PopupPanel.qml
    ui/controls/PopupShadow.qml)

file(GLOB reelwarden_icons CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources/icons/*.svg)
list(APPEND REELWARDEN_QML_RESOURCES ${reelwarden_icons})

reelwarden_test(ui/window_globals reelwarden_ui reelwarden_uiplugin Qt6::Test)
reelwarden_test(ui/icon_provider reelwarden_ui reelwarden_uiplugin)
reelwarden_qml_test(foundation)

# The scene of every base widget in both themes: `build/widget_scene` to look at it.
add_executable(widget_scene tests/ui/widget_scene.cpp)
target_link_libraries(widget_scene PRIVATE reelwarden_ui reelwarden_uiplugin)
target_compile_definitions(widget_scene PRIVATE REELWARDEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME widget_scene_loads COMMAND widget_scene --check)
set_tests_properties(widget_scene_loads PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
