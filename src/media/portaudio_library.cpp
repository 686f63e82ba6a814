/*
 * Resolves the PortAudio functions listed in the header into one table of pointers, on the first
 * call to load_portaudio, and hands every caller the same result.
 */
#include "media/portaudio_library.h"

#include "base/logging.h"
#include "platform/shared_library.h"

namespace reelwarden::media {
namespace {

// The major version of PortAudio's library, 2 since V19.
constexpr int portaudio_library_major = 2;

std::expected<PortAudioLibrary, std::string> load_all() {
    const auto library = platform::SharedLibrary::load(
        platform::SharedLibrary::file_name("portaudio", portaudio_library_major));
    if (!library) return std::unexpected(library.error());
    PortAudioLibrary functions;
// Expanded once per listed function, so a name added to the header's list is looked up here too.
#define REELWARDEN_PORTAUDIO_LOOKUP(name) REELWARDEN_LOAD_FUNCTION(*library, functions, name);
    REELWARDEN_PORTAUDIO_FUNCTIONS(REELWARDEN_PORTAUDIO_LOOKUP)
#undef REELWARDEN_PORTAUDIO_LOOKUP
    return functions;
}

}  // namespace

const std::expected<PortAudioLibrary, std::string>& load_portaudio() {
    // Initialised once even when threads race; a failure is kept too, so it is logged once and not
    // retried.
    static const std::expected<PortAudioLibrary, std::string> loaded = [] {
        auto result = load_all();
        if (!result)
            base::logging::get("reelwarden::video::output")->error("PortAudio could not be loaded: {}", result.error());
        return result;
    }();
    return loaded;
}

}  // namespace reelwarden::media
