// settings.json as the program reads it at start: what reads back, its legacy keys folded as the start
// folds them, is written again and reads the same.
#include "fuzz_input.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    auto settings = settings::Settings::from_json(fuzz::as_text(data, size));
    if (!settings) return 0;
    settings->ingest.fold_legacy();
    const auto text = settings->to_json();
    fuzz::expect(text.has_value(), "settings that were read can be written");
    const auto again = settings::Settings::from_json(*text);
    fuzz::expect(again.has_value(), "written settings read back");
    fuzz::expect(*again == *settings, "written settings read back as the same settings");
    return 0;
}
