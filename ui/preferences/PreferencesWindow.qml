import QtQuick
import QtQuick.Window
import Reelwarden

// The Preferences window's frame: fixed size, titled by the page on view. The pages, the tab bar and
// the footer come with the window's own build; until then it holds the frame alone.
Window {
    id: window
    title: PreferencesWindowState.page_title
    width: 1040
    height: 780
    minimumWidth: 1040
    maximumWidth: 1040
    minimumHeight: 780
    maximumHeight: 780
    visible: false
    color: Theme.window_background
}
