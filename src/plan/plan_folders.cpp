// Where each file goes on the primary destination, and the local times that date it.
#include <algorithm>
#include <numeric>

#include "base/escaped_name.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "plan/drive_names.h"
#include "plan/plan.h"
#include "plan/plan_builder.h"
#include "platform/dir_entries.h"
#include "platform/file_names.h"
#include "platform/path_within.h"
#include "platform/unicode_case.h"

namespace reelwarden::plan {

// Turns the scanned files into one destination folder each, by expanding folder templates with
// camera data and capture times. plan_destination_folders runs the chain: plan_local_times dates
// the files, plan_relative_folders expands and checks the folders, and the primary root goes in
// front last. Times and folders run parallel to the files, so index i means the same file in each.
// The first refusal ends the run with an error and no partial result. first_name_refusal tries the
// rename templates in the same way, without building a plan.
std::string name_piece(const PlanRequest& request, std::string_view piece) {
    std::string name = request.names_as_text ? base::text::to_display(piece) : std::string(piece);
    return request.names_without_fat_characters ? with_fat_characters_replaced(name) : name;
}

// Only the camera folder and stem pass through name_piece; extension, source and model go in as
// they are. The model stays unset when the request has no table or the table has no entry for this
// path. The counter is left to the caller.
pathtpl::TemplateContext template_context_for_file(const PlanRequest& request, const ScannedFile& file,
                                                   const platform::LocalDateTime& captured) {
    pathtpl::TemplateContext context(captured, request.project, name_piece(request, file.camera_folder));
    context.filename = name_piece(request, file.stem);
    context.ext = file.ext;
    context.source = request.source_name;
    if (request.camera_models)
        if (const auto model = request.camera_models->find(file.path); model != request.camera_models->end())
            context.model = model->second;
    return context;
}

// Adds the escaped file name, without its folders, to an error that carries a token. An error with
// an empty token comes back unchanged.
pathtpl::PathTemplateError with_file(pathtpl::PathTemplateError error, const ScannedFile& file) {
    if (!error.token.empty()) error.file = base::escaped_path(file.path.path().filename());
    return error;
}

// Goes through the files in order and returns the first refusal, or nothing when every renamed
// file passes. Each name is tried with the template's starting counter, not with the number the
// file will get.
std::optional<pathtpl::PathTemplateError> first_name_refusal(const std::vector<ScannedFile>& files,
                                                             const PathTimes& capture_times,
                                                             const PlanRequest& request) {
    const std::vector<platform::LocalDateTime> times = plan_local_times(files, capture_times);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ScannedFile& file = files[i];
        const settings::MediaTemplate& tpl = request.template_of(base::media_type_of(file.kind));
        if (!tpl.rename) continue;
        pathtpl::TemplateContext context = template_context_for_file(request, file, times[i]);
        context.counter = pathtpl::counter_text(tpl.counter, tpl.counter_digits);
        const auto name = pathtpl::expand_name_template(tpl.name, context);
        if (!name) return with_file(name.error(), file);
        // The length limit is tested with the extension on, since that is the name the drive has
        // to hold.
        std::string whole = pathtpl::name_with_extension(*name, file.ext, request.extension_case);
        if (!pathtpl::name_fits(whole))
            return with_file(pathtpl::with_value_behind(
                                 {pathtpl::PathTemplateError::Kind::NameTooLong, std::move(whole)}, tpl.name, context),
                             file);
    }
    return std::nullopt;
}

std::vector<platform::LocalDateTime> plan_local_times(const std::vector<ScannedFile>& files,
                                                      const PathTimes& capture_times) {
    std::vector<platform::LocalDateTime> times;
    times.reserve(files.size());
    for (const ScannedFile& file : files) {
        const auto captured = capture_times.find(file.path);
        // Without a capture time the file's modified time stands in, and an override, when set,
        // wins over the scanned one.
        times.push_back(captured != capture_times.end()
                            ? captured->second
                            : platform::local_date_time_from_file_time(file.modified_override.value_or(file.modified)));
    }
    // A raw photo and its JPEG, or the files of one clip, share the earliest time among them. The files of a
    // clip are found by sorting, not by a map with a node for each of a card's many clips.
    std::vector<std::string> clips;
    clips.reserve(files.size());
    // The NUL keeps folder and key apart: without it, folder A with key BC and folder AB with key
    // C would make one clip. Lower case lets keys that differ only in case meet.
    for (const ScannedFile& file : files)
        clips.push_back(file.camera_folder + '\0' + platform::unicode::to_lower(naming_key(file)));
    // Indices are sorted instead of the times, so the result keeps the order of the files.
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return clips[a] < clips[b]; });
    // Each pass handles one run of equal keys. With keys b, a, b and times 10:05, 10:01, 10:02,
    // the b run ends up at 10:02 twice, and the result reads 10:02, 10:01, 10:02.
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first + 1;
        platform::LocalDateTime earliest = times[order[first]];
        for (; last < order.size() && clips[order[last]] == clips[order[first]]; ++last)
            earliest = std::min(earliest, times[order[last]]);
        for (std::size_t k = first; k < last; ++k) times[order[k]] = earliest;
        first = last;
    }
    return times;
}

// `times` must hold an entry for each file, in the same order. The folders returned are relative
// to the destination root.
std::expected<std::vector<base::CompactPath>, pathtpl::PathTemplateError> plan_relative_folders(
    const std::vector<ScannedFile>& files, const std::vector<platform::LocalDateTime>& times,
    const PlanRequest& request) {
    std::vector<base::CompactPath> folders;
    folders.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ScannedFile& file = files[i];
        const settings::MediaTemplate& tpl = request.template_of(base::media_type_of(file.kind));
        // With into_folder off an empty template is expanded, so the steps below are the same in
        // both cases.
        auto folder = pathtpl::expand_folder_template(tpl.into_folder ? tpl.folder : std::string(),
                                                      template_context_for_file(request, file, times[i]));
        if (!folder) return std::unexpected(with_file(std::move(folder.error()), file));
        if (tpl.structure == settings::FolderStructure::KeepCameraFolders) {
            // Names are converted before the split, so the checks below judge the text that will
            // be written.
            for (const std::string& piece : split_camera_folder(name_piece(request, file.camera_folder))) {
                // Camera folders are taken as they are, but never one that would leave the destination.
                using Kind = pathtpl::PathTemplateError::Kind;
                if (piece == "." || piece == "..")
                    return std::unexpected(
                        with_file({Kind::DotDotInFolder, piece, "folder", file.camera_folder}, file));
                if (!pathtpl::name_fits(piece))
                    return std::unexpected(
                        with_file({Kind::FolderNameTooLong, piece, "folder", file.camera_folder}, file));
                // Where device names are reserved, CON gets the "_" a file named CON.jpg gets.
                *folder /= base::path_from_utf8(platform::device_names_reserved ? pathtpl::without_device_name(piece)
                                                                                : piece);
            }
        }
        // Files in a row mostly go into one folder: they share its text rather than hold a copy each.
        if (!folders.empty() && folders.back().native() == base::utf8_path(*folder))
            folders.push_back(folders.back());
        else
            folders.push_back(std::move(*folder));
    }
    return folders;
}

// Spells a planned folder as the drive already does, one part at a time. If the drive holds Photos
// and fold_name equates it with photos, photos/2024 becomes Photos/2024. A folder outside the root
// is returned as given.
std::filesystem::path folder_as_held(const std::filesystem::path& root, const std::filesystem::path& folder) {
    const auto below = platform::rest_within(folder, root);
    if (!below) return folder;
    std::filesystem::path held = root;
    bool listing = true;  // below a folder the drive does not hold, nothing is there to list
    for (const std::filesystem::path& part : *below) {
        // A trailing separator yields an empty part, which names no folder.
        if (part.empty() || part == ".") continue;
        std::optional<std::string> spelt;
        if (listing) {
            const std::string key = fold_name(base::utf8_path(part));
            // A folder that cannot be listed counts as empty, so its part keeps the planned
            // spelling. Links are accepted beside directories, and the first match wins.
            for (const auto& entry : platform::list_dir(held).value_or(platform::DirListing{}))
                if (entry && (entry->directory || entry->symlink) && fold_name(entry->name) == key) {
                    spelt = entry->name;
                    break;
                }
        }
        // Once a part is not found this stays false, because spelt is only filled while listing.
        listing = spelt.has_value();
        held /= spelt ? base::path_from_utf8(*spelt) : part;
    }
    return held;
}

std::expected<std::vector<std::filesystem::path>, pathtpl::PathTemplateError> plan_destination_folders(
    const std::vector<ScannedFile>& files, const PathTimes& capture_times, const PlanRequest& request) {
    const auto relative = plan_relative_folders(files, plan_local_times(files, capture_times), request);
    if (!relative) return std::unexpected(relative.error());
    std::vector<std::filesystem::path> folders;
    folders.reserve(relative->size());
    // An empty folder means the root itself; joining it with / would leave a trailing separator on
    // the path.
    for (const base::CompactPath& folder : *relative)
        folders.push_back(folder.empty() ? request.primary_root : request.primary_root / folder.path());
    return folders;
}

}  // namespace reelwarden::plan
