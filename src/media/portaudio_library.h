#pragma once
// PortAudio's functions, from its library loaded when a clip's sound first plays: it brings the sound
// servers' client libraries with it, which a program that plays nothing never has to load.
#include <portaudio.h>

#include <expected>
#include <string>

namespace reelwarden::media {

// Every PortAudio function the program calls.
#define REELWARDEN_PORTAUDIO_FUNCTIONS(X) \
    X(Pa_Initialize)                      \
    X(Pa_Terminate)                       \
    X(Pa_GetDefaultOutputDevice)          \
    X(Pa_GetDeviceInfo)                   \
    X(Pa_OpenStream)                      \
    X(Pa_StartStream)                     \
    X(Pa_StopStream)                      \
    X(Pa_CloseStream)                     \
    X(Pa_GetStreamInfo)                   \
    X(Pa_GetErrorText)

struct PortAudioLibrary {
#define REELWARDEN_PORTAUDIO_POINTER(name) decltype(&::name) name = nullptr;
    REELWARDEN_PORTAUDIO_FUNCTIONS(REELWARDEN_PORTAUDIO_POINTER)
#undef REELWARDEN_PORTAUDIO_POINTER
};

// PortAudio, loaded on the first call and kept for the run, or why it could not be. Safe from any thread.
const std::expected<PortAudioLibrary, std::string>& load_portaudio();

}  // namespace reelwarden::media
