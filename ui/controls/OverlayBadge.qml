import QtQuick
import Reelwarden

// The badge of the contact-sheet cells and the loupe under the name their windows use.
Badge {}
