// The ASC MHL chain another tool left on a destination, extended by two generations of this program's own.
#include <chrono>
#include <limits>

#include "fuzz_input.h"
#include "reports/mhl.h"
#include "reports/mhl_history.h"

namespace {

// Takes the digits before the first underscore, so a name that starts "0003_" gives 3. Without an
// underscore, find returns npos and the whole name goes to the parser.
std::uint32_t sequence_of(const std::filesystem::path& manifest) {
    const std::string name = manifest.filename().string();
    const auto sequence = reelwarden::reports::parse_sequence(std::string_view(name).substr(0, name.find('_')));
    reelwarden::fuzz::expect(sequence.has_value(), "a new manifest's name starts with its sequence number");
    return *sequence;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto root = fuzz::scratch_folder();
    std::filesystem::create_directory(root / "ascmhl");
    fuzz::write_file(root / "ascmhl" / "ascmhl_chain.xml", fuzz::as_text(data, size));
    const std::vector<reports::MhlEntry> entries{{"A001/clip.mov", 5, 133'000'000'000'000'000ULL, 0x1234}};
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000));
    const auto first = reports::write_ascmhl(root, entries, now);
    // Refusing the fuzzed chain is a valid outcome; the checks below apply only once a generation
    // has been written onto it.
    if (!first) return 0;
    // Goes onto the chain the first call has just extended, with the same entries and a time one
    // second later.
    const auto second = reports::write_ascmhl(root, entries, now + std::chrono::seconds(1));
    if (!second) {
        // The one accepted reason for a refusal here: the first generation already took
        // 4294967295, the largest 32-bit number, so none can follow.
        fuzz::expect(sequence_of(first->manifest) == std::numeric_limits<std::uint32_t>::max(),
                     "a chain this program extended can be extended again, unless no number is left");
        return 0;
    }
    // Only a rise is required, not a step of exactly one.
    fuzz::expect(sequence_of(second->manifest) > sequence_of(first->manifest), "each generation counts on");
    return 0;
}
