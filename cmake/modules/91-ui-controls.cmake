# Shared controls used by several windows: form controls, filters, the browser toolbar, badges and popups.
target_sources(reelwarden_ui PRIVATE
    src/ui/segment_widths.cpp
    src/ui/segment_widths.h)

list(APPEND REELWARDEN_QML_FILES
    ui/controls/TextField.qml
    ui/controls/RadioButton.qml
    ui/controls/ProgressBar.qml
    ui/controls/SectionHeader.qml
    ui/controls/SectionCard.qml
    ui/controls/Segment.qml
    ui/controls/SegmentedControl.qml
    ui/controls/TextToggleButton.qml
    ui/controls/ColorLabelSwatch.qml
    ui/controls/FilterDropdown.qml
    ui/controls/FilterOptionRow.qml
    ui/controls/ValueSlider.qml
    ui/controls/BrowserToolbar.qml
    ui/controls/OverlayBadge.qml
    ui/controls/NoProjectPlaceholder.qml
    ui/controls/CloudStatusButton.qml
    ui/controls/PopupMenuButton.qml
    ui/controls/TrackToggle.qml)

reelwarden_test(ui/segment_widths reelwarden_ui)
reelwarden_qml_test(controls)
