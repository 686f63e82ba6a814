/*
 * Fills media items with the tags of their files, asking the given reader only for what the sort
 * cache cannot answer. load_folder is the full pass: it matches files to the cache, reads the
 * others, applies the tags, adds chapter durations, saves the cache and reads the sidecars last.
 * apply_sort_cache is the quick pass that uses the cache alone, and read_item_marks reads one item
 * afresh without the cache. In the full pass a failed read does not stop the later steps; the
 * first error is kept and returned at the end.
 */
#include "project/load_folder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/text.h"
#include "base/unix_nanos.h"
#include "clock/timecode.h"
#include "exiftool/tag_values.h"
#include "platform/file_info.h"
#include "project/tag_fields.h"

namespace fs = std::filesystem;

namespace reelwarden::project {
namespace {

using nlohmann::json;

// These names decide both what is asked and what ends up in the cache. cached_tags compares only
// size and time, so an entry written with a shorter list still counts as a match there. The size
// is spelled out: with too few names the array is filled up with empty strings, and with too many
// it does not compile.
const std::array<std::string, 76> file_tags = {
    "DateTimeOriginal",
    "Make",
    "Model",
    "SerialNumber",
    "InternalSerialNumber",
    "Software",
    "LensMake",
    "LensModel",
    "FocalLength",
    "FNumber",
    "ISO",
    "ExposureTime",
    "GPSLatitude",
    "GPSLongitude",
    "Orientation",
    "Rating",
    "PreviewImageSize",
    "ImageWidth",
    "ImageHeight",
    "PreviewImageStart",
    "PreviewImageLength",
    "JpgFromRawStart",
    "JpgFromRawLength",
    "OtherImageStart",
    "OtherImageLength",
    "Lens",
    "ColorSpace",
    "InteropIndex",
    "CreationDate",
    "CreationDateValue",
    "CreateDate",
    "Duration",
    "BwfxmlCircled",
    "ReelName",
    "AppleProappsReel",
    "BwfxmlTape",
    "ProductionName",
    "BwfxmlProject",
    "BwfxmlNote",
    "Scene",
    "Take",
    "AppleProappsScene",
    "AppleProappsShot",
    "BwfxmlScene",
    "BwfxmlTake",
    "VideoFrameRate",
    "Blackmagic-designCameraIso",
    "ZcamCameraIso",
    "Blackmagic-designCameraShutterAngle",
    "ZcamCameraShutterAngle",
    "LtcChangeTableLtcChangeValue",
    "SampleRate",
    "MPEGAudioVersion",
    "BitsPerSample",
    "Encoding",
    "NumChannels",
    "TimeReference",
    "BwfxmlSpeedTimecodeRate",
    "BwfxmlSpeedTimecodeFlag",
    "ImageSize",
    "Originator",
    "OriginatorReference",
    "Description",
    "CameraType",
    "Blackmagic-designCameraCameraType",
    "CameraModel",
    "DeviceModelName",
    "AppleProappsImageTIFFModel",
    "Manufacturer",
    "AppleProappsManufacturer",
    "CameraMaker",
    "DeviceManufacturer",
    "CameraNumber",
    "AppleProappsCameraName",
    "LensType",
    "Blackmagic-designCameraLensType",
};
// Only the length of a further chapter is used, so nothing else is asked.
const std::array<std::string, 1> chapter_tags = {"Duration"};
const std::array<std::string, 6> sidecar_tags = {"XMP-xmp:Rating",  "XMP-xmp:Label",        "XMP-tiff:Orientation",
                                                 "XMP-xmpDM:Scene", "XMP-xmpDM:TakeNumber", "XMP-xmpDM:Good"};

// Stands for the state of a file: as long as both numbers are equal, cached tags are taken as
// still valid.
struct Stamp {
    std::uint64_t size = 0;
    std::uint64_t mtime = 0;  // nanoseconds since 1970-01-01 00:00 UTC
};

// None when the file cannot be asked, or its time lies before 1970.
std::optional<Stamp> stamp_of(const fs::path& file) {
    std::error_code error;
    // The error_code forms are used so that a file that has vanished gives no stamp instead of an
    // exception that would end the whole load.
    const auto size = fs::file_size(file, error);
    if (error) return std::nullopt;
    const auto modified = fs::last_write_time(file, error);
    // The stamp is unsigned, so a time before 1970 could not be held as it is.
    if (error || std::chrono::file_clock::to_sys(modified).time_since_epoch().count() < 0) return std::nullopt;
    return Stamp{size, base::unix_nanos(modified)};
}

// What one item brings to the load: its cache key and stamp, and its tags once known.
struct Record {
    std::string name;  // record_name
    // Without a stamp the record neither takes tags from the cache nor is saved to it, so its file
    // is read on every load.
    std::optional<Stamp> stamp;
    // Still none after the read when the file got no usable answer; its item then keeps the values
    // it had.
    std::optional<json> tags;
    // Serves only the log line's count of cached items.
    bool read_now = false;
};

// Goes by the extension in any case, so ".MOV" counts too. It keeps the timecode lookup from
// opening every other file that is read.
bool has_timecode_track(const fs::path& file) {
    const std::string extension = file.extension().string();
    for (const char* known : {".braw", ".mp4", ".mov"})
        if (base::text::equal_ignoring_ascii_case(extension, known)) return true;
    return false;
}

// Rebuilds the same kind of object that a fresh read gives, so cached and fresh tags go through
// the same apply_tags.
json tags_of(const thumbs::sort_cache::Entry& entry) {
    json tags = json::object();
    for (const auto& [name, value] : entry.tags) tags[name] = value;
    return tags;
}

// A file's name in the sort cache: the escaped form, so two names that are not UTF-8 never share an entry.
std::string record_name(const MediaItem& item) {
    return item.files.empty() ? std::string() : base::escaped_path(item.files.front().filename());
}

// The cached tags of a file, when its entry was written for the same size and time.
std::optional<json> cached_tags(const thumbs::sort_cache::FolderFile& cached, const Record& record) {
    const auto entry = cached.files.find(record.name);
    // Compares for equality and not for age: a file replaced by an older copy has another time and
    // is read again.
    if (!record.stamp || entry == cached.files.end() || entry->second.size != record.stamp->size ||
        entry->second.mtime != record.stamp->mtime)
        return std::nullopt;
    return tags_of(entry->second);
}

// The answers, one per request, or the error kept as the first of the load.
using Answers = std::vector<std::optional<exiftool::TagObject>>;
// Only the first error of the load is kept; a later one is dropped, though the caller still learns
// from the empty result that this read failed.
std::optional<Answers> ask(const TagReader& read_tags, std::span<const fs::path> files,
                           std::span<const std::string> tags, std::optional<exiftool::ExifToolError>& first_error) {
    auto answers = read_tags(files, tags);
    if (!answers) {
        if (!first_error) first_error = std::move(answers.error());
        return std::nullopt;
    }
    // Makes the promise of one answer per file hold: if 2 answers come for 3 files, the third
    // becomes an empty one, and callers can index by file without testing the length.
    answers->resize(files.size());
    return std::move(*answers);
}

// Each item's stamp and tags: the cache answers for unchanged files, one read for the rest.
std::vector<Record> file_records(const std::vector<MediaItem>& items, const TagReader& read_tags,
                                 const thumbs::sort_cache::FolderFile& cached,
                                 std::optional<exiftool::ExifToolError>& first_error) {
    // The records stay in step with the items: record i belongs to item i. Each item must have at
    // least one file, as the first one is taken without a test.
    std::vector<Record> records;
    std::vector<fs::path> to_read;
    // Runs parallel to to_read and leads an answer back to its item. If only item 1 of three is
    // cached, to_read holds the files of items 0 and 2 and read_index is {0, 2}, so answer 1 goes
    // to record 2.
    std::vector<std::size_t> read_index;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Record record{record_name(items[i]), stamp_of(items[i].files.front()), std::nullopt};
        record.tags = cached_tags(cached, record);
        if (!record.tags) {
            to_read.push_back(items[i].files.front());
            read_index.push_back(i);
        }
        records.push_back(std::move(record));
    }
    // With every file cached the reader is not called at all.
    if (to_read.empty()) return records;
    const auto answers = ask(read_tags, to_read, file_tags, first_error);
    // After a failed read the records that the cache filled are still good and are applied.
    if (!answers) return records;
    for (std::size_t k = 0; k < read_index.size(); ++k) {
        auto tags = (*answers)[k];
        // A file without an answer stays without tags, so it is not saved and will be asked for
        // again in the next load.
        if (!tags || !tags->is_object()) continue;
        tags->erase("SourceFile");  // the name ExifTool was given, not a tag of the file
        // The timecode is put among the tags under a name of its own, so it is cached with them
        // and an unchanged file need not be opened for it again.
        if (has_timecode_track(to_read[k])) {
            if (auto timecode = clock::quicktime_start_timecode(to_read[k])) (*tags)["_StartTimecode"] = *timecode;
        }
        records[read_index[k]].tags = std::move(*tags);
        records[read_index[k]].read_now = true;
    }
    return records;
}

// The further chapters of each recording, whose durations add to the first one's.
void add_chapter_durations(std::vector<MediaItem>& items, const TagReader& read_tags,
                           std::optional<exiftool::ExifToolError>& first_error) {
    // The cache holds the tags of an item's first file only, so the chapters are read in every
    // load. Until then an item filled by apply_sort_cache has no more than its first file's
    // length.
    std::vector<fs::path> chapters;
    std::vector<std::size_t> owner;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != base::MediaKind::Video || items[i].files.size() < 2) continue;
        for (std::size_t f = 1; f < items[i].files.size(); ++f) {
            // A group can also hold companion files, such as a clip's XML, which have no length to
            // add.
            if (base::media_kind_of_path(items[i].files[f]) != base::MediaKind::Video) continue;
            chapters.push_back(items[i].files[f]);
            owner.push_back(i);
        }
    }
    if (chapters.empty()) return;
    const auto answers = ask(read_tags, chapters, chapter_tags, first_error);
    if (!answers) return;
    for (std::size_t k = 0; k < chapters.size(); ++k) {
        if (!(*answers)[k]) continue;
        const auto duration = exiftool::json_map_get(*(*answers)[k], "Duration");
        auto& total = items[owner[k]].duration;
        // Adds only to a known length: a first file of 60 and chapters of 60 and 15 make 135. If
        // the first length is unknown the total stays unknown, as the sum of the others would
        // mislead.
        if (duration && total) *total += *duration;
    }
}

// The records' entries, over `kept` (none for a whole folder's load).
void save_cache(const fs::path& folder, const std::vector<Record>& records, const thumbs::sort_cache::SortCache& cache,
                std::map<std::string, thumbs::sort_cache::Entry> kept) {
    std::map<std::string, thumbs::sort_cache::Entry> entries = std::move(kept);
    for (const Record& record : records) {
        // A record without stamp or tags writes nothing; if `kept` has an entry of that name, the
        // old one stays.
        if (!record.stamp || !record.tags) continue;
        thumbs::sort_cache::Entry entry{record.stamp->size, record.stamp->mtime, {}};
        for (const auto& [name, value] : record.tags->items()) entry.tags.emplace(name, value);
        // A fresh record replaces the kept entry of the same name, where a plain insert would
        // leave the outdated one.
        entries.insert_or_assign(record.name, std::move(entry));
    }
    thumbs::sort_cache::save(cache.dir, folder, std::move(entries));
}

// Sidecars are not cached, so each load reads them again and sees a changed rating or label even
// when the media file itself is unchanged.
void read_sidecars(std::vector<MediaItem>& items, const TagReader& read_tags,
                   std::optional<exiftool::ExifToolError>& first_error) {
    std::vector<fs::path> sidecars;
    std::vector<std::size_t> owner;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items without a sidecar, or whose sidecar is no longer there, are left out, so one
        // missing file does not become an error of the whole read.
        if (!platform::is_plain_file(items[i].sidecar)) continue;
        sidecars.push_back(items[i].sidecar);
        owner.push_back(i);
    }
    if (sidecars.empty()) return;
    const auto answers = ask(read_tags, sidecars, sidecar_tags, first_error);
    if (!answers) return;
    for (std::size_t k = 0; k < sidecars.size(); ++k)
        if (const auto& tags = (*answers)[k]; tags && tags->is_object()) apply_sidecar_tags(items[owner[k]], *tags);
}

}  // namespace

// Fills the items whose cache entry still matches and returns how many there were. It reads no
// tags from files; the other items stay as they are for load_folder to fill.
std::size_t apply_sort_cache(const fs::path& folder, std::vector<MediaItem>& items,
                             const thumbs::sort_cache::SortCache& cache) {
    const thumbs::sort_cache::FolderFile cached = thumbs::sort_cache::load(cache.dir, folder);
    if (cached.files.empty()) return 0;  // a first open asks no file for its stamp
    std::size_t filled = 0;
    for (MediaItem& item : items) {
        const Record record{record_name(item), stamp_of(item.files.front()), std::nullopt};
        if (const auto tags = cached_tags(cached, record)) {
            apply_tags(item, *tags);
            ++filled;
        }
    }
    return filled;
}

ItemMarks marks_of(const MediaItem& item) {
    // Filled by position, so this order must follow the order of the fields in ItemMarks; two
    // swapped fields of one type would still compile.
    return {item.color_label, item.rating, item.orientation, item.slate_scene, item.slate_take, item.good_take};
}

// The counterpart of marks_of: a mark added to one must be added to the other, or it is lost on
// the way.
void apply_marks(MediaItem& item, const ItemMarks& marks) {
    item.color_label = marks.color_label;
    item.rating = marks.rating;
    item.orientation = marks.orientation;
    item.slate_scene = marks.slate_scene;
    item.slate_take = marks.slate_take;
    item.good_take = marks.good_take;
}

// Reads into a fresh item that has only the files, kind and sidecar, so a mark missing on disk
// comes back empty and not as the value `item` holds at the moment. Unlike load_folder it gives up
// at the first failed read, so the caller never gets marks from half the sources.
std::expected<ItemMarks, exiftool::ExifToolError> read_item_marks(const MediaItem& item, const TagReader& read_tags) {
    MediaItem held;
    held.files = item.files;
    held.kind = item.kind;
    held.sidecar = item.sidecar;
    if (!item.files.empty()) {
        auto answers = read_tags(std::span(&item.files.front(), 1), file_tags);
        if (!answers) return std::unexpected(std::move(answers.error()));
        if (!answers->empty() && answers->front() && answers->front()->is_object()) apply_tags(held, *answers->front());
    }
    // Applied after the file's own tags, in the same order as in load_folder, so both ways lead to
    // the same marks.
    if (platform::is_plain_file(item.sidecar)) {
        auto answers = read_tags(std::span(&item.sidecar, 1), sidecar_tags);
        if (!answers) return std::unexpected(std::move(answers.error()));
        if (!answers->empty() && answers->front() && answers->front()->is_object())
            apply_sidecar_tags(held, *answers->front());
    }
    return marks_of(held);
}

// With LoadedItems::AddedOnes, `items` is just part of the folder, so the cached entries of the
// other files are carried over. Otherwise the cache is rebuilt from these records alone, and
// entries of files that are gone drop out.
std::expected<void, exiftool::ExifToolError> load_folder(const fs::path& folder, std::vector<MediaItem>& items,
                                                         const TagReader& read_tags,
                                                         const thumbs::sort_cache::SortCache& cache,
                                                         LoadedItems loaded) {
    std::optional<exiftool::ExifToolError> first_error;
    thumbs::sort_cache::FolderFile cached = thumbs::sort_cache::load(cache.dir, folder);
    const std::vector<Record> records = file_records(items, read_tags, cached, first_error);
    const auto from_cache = std::ranges::count_if(records, [](const Record& r) { return r.tags && !r.read_now; });
    base::logging::get("reelwarden::project")
        ->debug("{}: {} of {} photos from the sort cache", base::escaped_path(folder), from_cache, items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (records[i].tags) apply_tags(items[i], *records[i].tags);
    // Must come after the tags are applied, as it adds to the duration they set, and before the
    // save, as a failure here also keeps the cache from being written.
    add_chapter_durations(items, read_tags, first_error);
    // A failed read would drop the entries of the files it could not answer.
    if (!first_error)
        save_cache(folder, records, cache,
                   loaded == LoadedItems::AddedOnes ? std::move(cached.files)
                                                    : std::map<std::string, thumbs::sort_cache::Entry>{});
    // Comes after the save, so a sidecar that cannot be read does not cost the cache entries of
    // the media files. It runs even after an earlier error.
    read_sidecars(items, read_tags, first_error);
    // The items keep everything that was read, so an error here means an incomplete load and not
    // an empty one.
    if (first_error) return std::unexpected(std::move(*first_error));
    return {};
}

}  // namespace reelwarden::project
