// An MP4 or QuickTime file's top-level box walk, as the media kinds and the clip readers use it.
#include "fuzz_input.h"
#include "media/mp4_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto file = fuzz::scratch_folder() / "clip.mov";
    fuzz::write_file(file, fuzz::as_text(data, size));
    const auto boxes = media::top_level_boxes(file);
    fuzz::expect(boxes.size() <= 64, "at most 64 boxes");
    std::uint64_t next = 0;
    for (const media::Mp4Box& box : boxes) {
        fuzz::expect(box.offset == next, "each box starts where the one before ended");
        fuzz::expect(box.size >= 8 && box.offset <= size - 8, "each box has a whole header inside the file");
        next = box.offset + box.size;
    }
    return 0;
}
