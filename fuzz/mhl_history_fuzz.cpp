// The ASC MHL history another tool left on a destination: manifests (the input cut at NUL bytes) in its
// "ascmhl" folder, read for their intact manifests and the paths those list.
#include <algorithm>

#include "fuzz_input.h"
#include "reports/mhl_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto folder = fuzz::scratch_folder();
    const auto manifests = fuzz::pieces(fuzz::as_text(data, size));
    for (std::size_t i = 0; i < manifests.size(); ++i)
        fuzz::write_file(folder / (std::to_string(manifests.size() - i) + "_manifest.mhl"), manifests[i]);
    const auto intact = reports::intact_manifests(folder);
    fuzz::expect(std::ranges::is_sorted(intact, {}, &reports::HistoryManifest::sequence), "manifests come by sequence");
    for (const auto& manifest : intact)
        fuzz::expect(manifest.bytes == manifests[manifests.size() - manifest.sequence],
                     "an intact manifest holds the bytes of its file");
    (void)reports::history_paths(folder);
    return 0;
}
