import QtQuick
import QtTest
import Reelwarden

// The values the C++ side hands QML arrive under their names: a name QML does not know reads as
// undefined, and every comparison with it would quietly fail.
TestCase {
    id: test
    name: "EnumNames"

    // The number of each name is the one the controllers write.
    function test_names_have_their_numbers_data() {
        return [
            { tag: "MediaType.Photo", value: MediaType.Photo, number: 0 },
            { tag: "MediaType.Video", value: MediaType.Video, number: 1 },
            { tag: "MediaType.Audio", value: MediaType.Audio, number: 2 },
            { tag: "MediaType.Other", value: MediaType.Other, number: 3 },
            { tag: "ColorScheme.None", value: ColorScheme.None, number: 0 },
            { tag: "ColorScheme.Dark", value: ColorScheme.Dark, number: 1 },
            { tag: "ColorScheme.Light", value: ColorScheme.Light, number: 2 },
            { tag: "Slot.Source", value: Slot.Source, number: 0 },
            { tag: "Slot.Primary", value: Slot.Primary, number: 1 },
            { tag: "Slot.Backup", value: Slot.Backup, number: 2 },
            { tag: "Tone.Busy", value: Tone.Busy, number: 0 },
            { tag: "Tone.Success", value: Tone.Success, number: 1 },
            { tag: "Tone.Warning", value: Tone.Warning, number: 2 },
            { tag: "Tone.Error", value: Tone.Error, number: 3 },
            { tag: "Tone.Idle", value: Tone.Idle, number: 4 },
            { tag: "SourceKind.Drive", value: SourceKind.Drive, number: 0 },
            { tag: "SourceKind.MemoryCard", value: SourceKind.MemoryCard, number: 1 },
            { tag: "SourceKind.Folder", value: SourceKind.Folder, number: 2 },
            { tag: "TransferPhase.Running", value: TransferPhase.Running, number: 0 },
            { tag: "TransferPhase.Ended", value: TransferPhase.Ended, number: 1 },
            { tag: "CellState.Waiting", value: CellState.Waiting, number: 0 },
            { tag: "CellState.InProgress", value: CellState.InProgress, number: 1 },
            { tag: "CellState.Done", value: CellState.Done, number: 2 },
            { tag: "CellState.Skipped", value: CellState.Skipped, number: 3 },
            { tag: "CellState.Failed", value: CellState.Failed, number: 4 },
            { tag: "CellState.NotDone", value: CellState.NotDone, number: 5 },
            { tag: "UploadState.Waiting", value: UploadState.Waiting, number: 0 },
            { tag: "UploadState.Uploading", value: UploadState.Uploading, number: 1 },
            { tag: "UploadState.Paused", value: UploadState.Paused, number: 2 },
            { tag: "UploadState.Failed", value: UploadState.Failed, number: 3 },
            { tag: "UploadState.Uploaded", value: UploadState.Uploaded, number: 4 },
            { tag: "AccountState.NotConnected", value: AccountState.NotConnected, number: 0 },
            { tag: "AccountState.Connected", value: AccountState.Connected, number: 1 },
            { tag: "AccountState.CheckFailed", value: AccountState.CheckFailed, number: 2 },
            { tag: "HealthLevel.Good", value: HealthLevel.Good, number: 0 },
            { tag: "HealthLevel.Warning", value: HealthLevel.Warning, number: 1 },
            { tag: "HealthLevel.Bad", value: HealthLevel.Bad, number: 2 },
            { tag: "ClockLine.None", value: ClockLine.None, number: 0 },
            { tag: "ClockLine.ClockOff", value: ClockLine.ClockOff, number: 1 },
            { tag: "ClockLine.Note", value: ClockLine.Note, number: 2 },
            { tag: "MessageLevel.Information", value: MessageLevel.Information, number: 0 },
            { tag: "MessageLevel.Warning", value: MessageLevel.Warning, number: 1 },
            { tag: "MessageLevel.Error", value: MessageLevel.Error, number: 2 }
        ]
    }
    function test_names_have_their_numbers(data) {
        compare(typeof data.value, "number")
        compare(data.value, data.number)
    }

    function cleanup() { StylePalette.set_color_scheme(ColorScheme.Light) }

    // The scheme a window holds comes back under the name it was written with, and the theme follows it.
    function test_a_scheme_comes_back_by_name_data() {
        return [
            { tag: "dark", scheme: ColorScheme.Dark, dark: true },
            { tag: "light", scheme: ColorScheme.Light, dark: false },
            { tag: "none reported", scheme: ColorScheme.None, dark: false }
        ]
    }
    function test_a_scheme_comes_back_by_name(data) {
        StylePalette.set_color_scheme(data.scheme)
        verify(StylePalette.color_scheme === data.scheme)
        compare(Theme.dark, data.dark)
    }

    Component { id: badge; TransferCountBadge { count: 1 } }

    // A control that picks by name shows each type's own icon.
    function test_a_control_picks_by_name_data() {
        return [
            { tag: "photo", kind: MediaType.Photo, icon: "picture" },
            { tag: "video", kind: MediaType.Video, icon: "video" },
            { tag: "audio", kind: MediaType.Audio, icon: "waveform" }
        ]
    }
    function test_a_control_picks_by_name(data) {
        const shown = createTemporaryObject(badge, test, { kind: data.kind })
        compare(findChild(shown, "badge_icon").source, data.icon)
    }
}
