#pragma once
// The path templates as the settings hold them: where each kind of media goes and what it is called.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace reelwarden::settings {

// Whether the camera's own folders are recreated below the template folder.
enum class FolderStructure : std::uint8_t { Flatten, KeepCameraFolders };

// Where one media kind's files go and what they are called.
struct MediaTemplate {
    FolderStructure structure = FolderStructure::Flatten;
    bool into_folder = true;  // false: `folder` is not used
    std::string folder;       // folder names separated by '/', with tokens such as "{year4}"
    bool rename = false;      // false: files keep their names
    std::string name = "{year4}{month0}{day0}_{counter}";
    std::uint32_t counter = 1;         // the counter's start value
    std::uint32_t counter_digits = 3;  // padding width as stored; clamp with counter_width() before use
    bool restart = true;               // the counter starts again at `counter` for each ingest
    std::string skip_files;            // patterns separated by ';'
    std::string skip_folders;          // rules separated by ';'
    bool operator==(const MediaTemplate&) const = default;

    // The widest counter the editors produce; a hand-edited file may hold more.
    static constexpr std::uint32_t max_counter_digits = 9;
    // `counter_digits` bounded to what the names may use.
    std::uint32_t counter_width() const {
        return counter_digits < max_counter_digits ? counter_digits : max_counter_digits;
    }
    // The record default with another folder template.
    static MediaTemplate with_folder(std::string folder) {
        MediaTemplate result;
        result.folder = std::move(folder);
        return result;
    }
};

struct MediaTemplates {
    MediaTemplate photos = MediaTemplate::with_folder("{year4}/{month0} {monthname}/{project}");
    MediaTemplate video = MediaTemplate::with_folder("{project}/{year4}-{month0}-{day0}/Video");
    MediaTemplate audio = MediaTemplate::with_folder("{project}/{year4}-{month0}-{day0}/Audio");
    bool operator==(const MediaTemplates&) const = default;
};

// A template the user saved under a name.
struct TemplatePreset {
    std::string name;
    MediaTemplate template_;  // "template" in the file
    bool operator==(const TemplatePreset&) const = default;
};

struct TemplatePresets {
    std::vector<TemplatePreset> photos;
    std::vector<TemplatePreset> video;
    std::vector<TemplatePreset> audio;
    bool operator==(const TemplatePresets&) const = default;
};

}  // namespace reelwarden::settings
