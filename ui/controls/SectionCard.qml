import QtQuick
import Reelwarden

// The section header under the name the Ingest and transfer windows use for it.
SectionHeader {}
