import QtQuick
import Reelwarden

// The bold one-line heading of a section of a Preferences page.
BoldLabel {
}
