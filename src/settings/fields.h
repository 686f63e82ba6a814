/*
 * Describes the settings types at compile time, so that one walk can serve both directions. A
 * Record specialisation passes each key with a reference to its field to a visitor, and an Enum
 * specialisation holds the spellings used in the file. The concepts find out which of the two a
 * type has, while the small traits recognise optionals, vectors and text maps. A field or variant
 * that is not listed here is unknown to such a walk, so a change to a settings type needs its
 * counterpart in this listing.
 */
#pragma once
// Each settings record's fields in declaration order with their JSON keys, and each enumeration's
// variant names: the one listing that reading and writing both follow.
#include <array>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace reelwarden::settings::settings_json {

// Declared but not defined: a type without a specialisation is incomplete here, which makes
// IsRecord false instead of passing it off as a record with no fields.
template <class R>
struct Record;
// Left undefined for the same reason, so IsEnum is false for an enumeration that has no names
// listed.
template <class E>
struct Enum;

// The shapes of field values besides records and enumerations.
template <class T>
struct IsOptional : std::false_type {};
// Matches the unqualified type only. A const std::optional<T> falls back to the primary template
// and gives false, so const has to be removed before asking.
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
// Only maps keyed by std::string match, since only those can become a JSON object with the keys
// taken as they are.
template <class T>
struct IsTextMap<std::map<std::string, T>> : std::true_type {};

// Const is removed first because a walk over a const record, as in writing, meets const members,
// and Record<const Session> has no specialisation.
template <class T>
concept IsRecord = requires {
    Record<std::remove_const_t<T>>::name;
};
// Unlike IsRecord this does not remove const: IsEnum<LogFormat> is true, IsEnum<const LogFormat>
// is false.
template <class T>
concept IsEnum = requires {
    Enum<T>::names;
};

// `v(key, field)` for each field; `v.legacy(key, field)` for fields that are read but never written.
template <>
struct Record<MediaTypes> {
    // IsRecord looks for this member, so a specialisation without it would not be taken for a
    // record.
    static constexpr std::string_view name = "MediaTypes";
    // R is deduced with its constness: a const record hands const references to the visitor, a
    // mutable one hands references that can be assigned. One body therefore does for writing and
    // reading.
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("photos", r.photos);
        v("video", r.video);
        v("audio", r.audio);
    }
};

template <>
struct Record<MediaTemplate> {
    static constexpr std::string_view name = "MediaTemplate";
    template <class V, class R>
    static void fields(V& v, R& r) {
        // The calls run in the order in which settings.json shows the keys, so moving a line
        // reorders the saved file.
        v("structure", r.structure);
        v("into_folder", r.into_folder);
        v("folder", r.folder);
        v("rename", r.rename);
        v("name", r.name);
        v("counter", r.counter);
        v("counter_digits", r.counter_digits);
        v("restart", r.restart);
        v("skip_files", r.skip_files);
        v("skip_folders", r.skip_folders);
    }
};

template <>
struct Record<MediaTemplates> {
    static constexpr std::string_view name = "MediaTemplates";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("photos", r.photos);
        v("video", r.video);
        v("audio", r.audio);
    }
};

template <>
struct Record<TemplatePreset> {
    static constexpr std::string_view name = "TemplatePreset";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("name", r.name);
        // The key and the member differ because template is a C++ keyword and cannot name a
        // member.
        v("template", r.template_);
    }
};

template <>
struct Record<TemplatePresets> {
    static constexpr std::string_view name = "TemplatePresets";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("photos", r.photos);
        v("video", r.video);
        v("audio", r.audio);
    }
};

template <>
struct Record<IngestSettings> {
    static constexpr std::string_view name = "IngestSettings";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("source_mode", r.source_mode);
        v("last_folder_source", r.last_folder_source);
        v("dest_primary", r.dest_primary);
        v("dest_backup", r.dest_backup);
        v("templates", r.templates);
        // Older files still fill this field, but a saved file no longer has the key. Loading and
        // importing call fold_legacy on the ingest section afterwards; a plain v(...) here would
        // write the old key again.
        v.legacy("folder_template", r.folder_template);
        v.legacy("structure", r.structure);
        v("project", r.project);
        v("incremental", r.incremental);
        v("verification", r.verification);
        // The old key has a field of its own beside verification, so reading a file with both does
        // not let one overwrite the other.
        v.legacy("verify", r.verify);
        v("types", r.types);
        v("filter", r.filter);
        v("locked", r.locked);
        v("apply_template", r.apply_template);
        v("open_mode", r.open_mode);
        v("open_in_background", r.open_in_background);
        v("unmount_after", r.unmount_after);
        v("recent_dests", r.recent_dests);
        v("presets", r.presets);
        v("cloud_account", r.cloud_account);
        v("primary_cloud", r.primary_cloud);
    }
};

template <>
struct Record<MetadataTemplate> {
    static constexpr std::string_view name = "MetadataTemplate";
    template <class V, class R>
    static void fields(V& v, R& r) {
        // Here r.fields is the template's data member, which merely shares its name with this
        // function.
        v("fields", r.fields);
    }
};

template <>
struct Record<Session> {
    static constexpr std::string_view name = "Session";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("folders", r.folders);
        v("active", r.active);
    }
};

template <>
struct Record<Preferences> {
    static constexpr std::string_view name = "Preferences";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("startup", r.startup);
        v("on_mount", r.on_mount);
        v("appearance", r.appearance);
        v("cell_lines", r.cell_lines);
        v("delete_to_bin", r.delete_to_bin);
        v("extension_case", r.extension_case);
        v("histogram_rgb", r.histogram_rgb);
        v("thumb_size", r.thumb_size);
        v("notify_finished", r.notify_finished);
        v("notify_auto_hide", r.notify_auto_hide);
        v("suppressed_alerts", r.suppressed_alerts);
        v("auto_source", r.auto_source);
        v("source_names", r.source_names);
        v("volume_double_click", r.volume_double_click);
        v("remember_dests", r.remember_dests);
    }
};

template <>
struct Record<CacheSettings> {
    static constexpr std::string_view name = "CacheSettings";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("location", r.location);
        v("size_mb", r.size_mb);
        v("reserve_mb", r.reserve_mb);
        v("empty_on_exit", r.empty_on_exit);
        v("expire", r.expire);
        v("expire_days", r.expire_days);
        v("memory_percent", r.memory_percent);
        v("sort_expire", r.sort_expire);
        v("sort_expire_days", r.sort_expire_days);
    }
};

template <>
struct Record<ColorSettings> {
    static constexpr std::string_view name = "ColorSettings";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("default_profile", r.default_profile);
        v("default_profile_path", r.default_profile_path);
        v("manage_thumbnails", r.manage_thumbnails);
        v("manage_previews", r.manage_previews);
        v("embed_in_jpegs", r.embed_in_jpegs);
    }
};

template <>
struct Record<TransferSettings> {
    static constexpr std::string_view name = "TransferSettings";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("move_same_volume", r.move_same_volume);
        v("checksums", r.checksums);
        v("include_logs", r.include_logs);
        v("log_format", r.log_format);
        v("override_verification", r.override_verification);
        v("override_mode", r.override_mode);
        v("override_names", r.override_names);
    }
};

template <>
struct Record<CloudAccount> {
    static constexpr std::string_view name = "CloudAccount";
    template <class V, class R>
    static void fields(V& v, R& r) {
        // Whatever is listed here ends up readable in settings.json. The secret key therefore has
        // no line; key_id is only the id that goes with it.
        v("id", r.id);
        v("provider", r.provider);
        v("label", r.label);
        v("endpoint", r.endpoint);
        v("bucket", r.bucket);
        v("path", r.path);
        v("key_id", r.key_id);
        v("connected", r.connected);
    }
};

template <>
struct Record<CloudSettings> {
    static constexpr std::string_view name = "CloudSettings";
    template <class V, class R>
    static void fields(V& v, R& r) {
        v("accounts", r.accounts);
        v("include_xmp", r.include_xmp);
    }
};

template <>
struct Record<Settings> {
    static constexpr std::string_view name = "Settings";
    template <class V, class R>
    static void fields(V& v, R& r) {
        // These top-level keys also decide what import accepts as a settings file, as it takes
        // them from the tree of a default Settings. A section added here is recognised there
        // without another change.
        v("ingest", r.ingest);
        v("metadata_template", r.metadata_template);
        v("favorites", r.favorites);
        // The three row fields are std::array<std::string, 3>, which none of the shape traits
        // above matches, so a visitor has to handle that type separately.
        v("cell_rows", r.cell_rows);
        v("video_rows", r.video_rows);
        v("audio_rows", r.audio_rows);
        v("recent_values", r.recent_values);
        v("preferences", r.preferences);
        v("cache", r.cache);
        v("color", r.color);
        v("transfers", r.transfers);
        v("cloud", r.cloud);
        v("session", r.session);
    }
};

// Names indexed by the variant's number; `aliases` are older names still read.
template <class E>
struct NoAliases {
    // An empty list gives these enumerations the same member as one with aliases, so a lookup can
    // loop over it without a special case.
    static constexpr std::array<std::pair<std::string_view, E>, 0> aliases{};
};

template <>
struct Enum<SourceMode> : NoAliases<SourceMode> {
    // The array's size is written out by hand. Too many names fail to compile, but too few leave
    // empty ones at the end without an error.
    static constexpr std::array<std::string_view, 2> names{"Disks", "Folders"};
};
template <>
struct Enum<PhotoFilter> : NoAliases<PhotoFilter> {
    // The order follows the enumeration, not the windows: Both is at index 2 here, although
    // photo_filter_choices offers it first. Sorting these names like the choices would save one
    // filter under another's name.
    static constexpr std::array<std::string_view, 3> names{"Raw", "Jpeg", "Both"};
};
template <>
struct Enum<LockedFilter> : NoAliases<LockedFilter> {
    // Both comes first here but last in PhotoFilter, so the two lists cannot stand in for each
    // other.
    static constexpr std::array<std::string_view, 3> names{"Both", "Locked", "Unlocked"};
};
template <>
struct Enum<OpenMode> : NoAliases<OpenMode> {
    static constexpr std::array<std::string_view, 2> names{"AfterIngest", "DontOpen"};
};
template <>
struct Enum<Verification> : NoAliases<Verification> {
    static constexpr std::array<std::string_view, 3> names{"Transfer", "Source", "SourceAndDestination"};
};
template <>
struct Enum<FolderStructure> : NoAliases<FolderStructure> {
    static constexpr std::array<std::string_view, 2> names{"Flatten", "KeepCameraFolders"};
};
template <>
struct Enum<StartupAction> : NoAliases<StartupAction> {
    static constexpr std::array<std::string_view, 4> names{"Nothing", "OpenFolder", "Ingest", "RestoreSession"};
};
template <>
struct Enum<MountAction> {
    static constexpr std::array<std::string_view, 2> names{"Nothing", "Ingest"};
    // Defined here in place of the inherited empty list. "OpenContactSheets" in an older file is
    // read as Ingest, and the next save writes "Ingest", because variant_name looks only at names.
    static constexpr std::array<std::pair<std::string_view, MountAction>, 1> aliases{
        {{"OpenContactSheets", MountAction::Ingest}}};
};
template <>
struct Enum<Appearance> : NoAliases<Appearance> {
    static constexpr std::array<std::string_view, 3> names{"System", "Light", "Dark"};
};
template <>
struct Enum<ExtensionCase> : NoAliases<ExtensionCase> {
    static constexpr std::array<std::string_view, 3> names{"Keep", "Lower", "Upper"};
};
template <>
struct Enum<VolumeDoubleClick> : NoAliases<VolumeDoubleClick> {
    static constexpr std::array<std::string_view, 3> names{"FileManager", "ContactSheet", "Source"};
};
template <>
struct Enum<LogFormat> : NoAliases<LogFormat> {
    static constexpr std::array<std::string_view, 2> names{"AscMhl", "Csv"};
};
template <>
struct Enum<CloudProvider> : NoAliases<CloudProvider> {
    // These spellings belong to the file and are separate from display_name: "AmazonS3" here,
    // "Amazon S3" on screen. A shown name can change freely, while renaming one here needs an
    // alias for files already saved.
    static constexpr std::array<std::string_view, 5> names{"AmazonS3", "BackblazeB2", "Wasabi", "CloudflareR2",
                                                           "S3Compatible"};
};

// Looks the name up by the variant's number: CloudProvider::Wasabi is 2 and gives names[2],
// "Wasabi". The index is not checked, so the value must be a declared variant, and a new variant
// needs its name at the matching position.
template <IsEnum E>
constexpr std::string_view variant_name(E value) {
    return Enum<E>::names[static_cast<std::size_t>(value)];
}

}  // namespace reelwarden::settings::settings_json
