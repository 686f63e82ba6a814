import QtQuick
import Reelwarden

// A loupe window of the tests' size, made outside the shared one.
LoupeWindow {
    width: 1460
    height: 963
    visible: true
}
