// A file chosen for a settings import: refused with a reason, or settings that can be saved and read back.
#include "fuzz_input.h"
#include "settings/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto file = fuzz::scratch_folder() / "imported.json";
    fuzz::write_file(file, fuzz::as_text(data, size));
    const auto imported = settings::import_settings(file);
    if (!imported) {
        fuzz::expect(!settings::describe(imported.error()).empty(), "a refused import says why");
        return 0;
    }
    const auto text = imported->to_json();
    fuzz::expect(text.has_value(), "imported settings can be saved");
    const auto again = settings::Settings::from_json(*text);
    fuzz::expect(again.has_value() && *again == *imported, "saved imported settings read back as they were");
    return 0;
}
