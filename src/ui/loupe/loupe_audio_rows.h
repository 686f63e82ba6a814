#pragma once
// The rows of the loupe's track lists and its time scale.
#include <QObject>
#include <QString>

namespace reelwarden::ui::loupe {

struct AudioTrack {
    Q_GADGET
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString waveform_commands MEMBER waveform_commands)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(bool audible MEMBER audible)
    Q_PROPERTY(bool muted MEMBER muted)
    Q_PROPERTY(bool show_and_play MEMBER show_and_play)
    Q_PROPERTY(bool solo MEMBER solo)
public:
    QString detail;  // the clip's audio summary
    QString name;
    QString waveform_commands;  // the envelope's path; empty in the inspector's list
    int index = 0;
    bool audible = false;  // heard with the current mute and solo
    bool muted = false;
    bool show_and_play = true;
    bool solo = false;
    bool operator==(const AudioTrack&) const = default;
};

struct WaveformTick {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double offset MEMBER offset)
public:
    QString label;
    double offset = 0;  // across the visible window, 0 to 0.95
    bool operator==(const WaveformTick&) const = default;
};

}  // namespace reelwarden::ui::loupe
