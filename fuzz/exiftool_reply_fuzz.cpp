// ExifTool's JSON reply to a read, paired with the files asked for, and each object read as the ingest's
// clock check, the contact sheets and the sidecar editor read their tags.
#include <nlohmann/json.hpp>

#include "clock/capture_info.h"
#include "exiftool/exiftool.h"
#include "fuzz_input.h"
#include "project/tag_fields.h"
#include "xmp/fields.h"
#include "xmp/sidecar_fields.h"

namespace {

// A file of each kind, by the names the seeds' SourceFile entries use.
reelwarden::plan::ScannedFile file_of(const std::string& name, reelwarden::base::MediaKind kind) {
    reelwarden::plan::ScannedFile file;
    file.path = "/card/DCIM/" + name;
    file.camera_folder = "DCIM";
    file.stem = name.substr(0, name.rfind('.'));
    file.ext = name.substr(name.rfind('.') + 1);
    file.kind = kind;
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const std::vector<plan::ScannedFile> files{file_of("A001C002_250314_R1AB.MOV", base::MediaKind::Video),
                                               file_of("IMG_0001.JPG", base::MediaKind::Jpeg),
                                               file_of("ZOOM0001.WAV", base::MediaKind::Audio)};
    std::vector<std::optional<std::string>> sent;
    for (const auto& file : files) sent.emplace_back(file.path.string());
    sent.emplace_back();  // a file whose name could not be sent
    const auto objects = exiftool::tag_objects_of_reply(fuzz::as_text(data, size), sent);
    if (!objects) {
        fuzz::expect(!exiftool::describe(objects.error()).empty(), "a reply that cannot be read says why");
        return 0;
    }
    fuzz::expect(objects->size() == sent.size(), "one entry for each file asked for");
    fuzz::expect(!objects->back().has_value(), "a file not sent gets nothing");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& object = (*objects)[i];
        if (!object) continue;
        fuzz::expect(object->is_object() && object->value("SourceFile", "") == *sent[i],
                     "each file gets its own object");
        (void)clock::capture_info_from_tags(files[i], *object);
        project::MediaItem item;
        item.kind = files[i].kind;
        project::apply_tags(item, *object);
        project::apply_sidecar_tags(item, *object);
        (void)xmp::build_field_map(&*object, xmp::slate_fields());
        for (const auto& [key, value] : object->items()) (void)xmp::json_tag_texts(*object, key);
    }
    return 0;
}
