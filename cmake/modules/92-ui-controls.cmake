# Shared controls of the folder tabs: the colour underline of the current tab and its folder popup.
list(APPEND REELWARDEN_QML_FILES ui/controls/FolderTabUnderline.qml)

reelwarden_qml_test(folder_tab)
