#include "plan/plan_names.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <unordered_map>

#include "base/text.h"
#include "base/utf8_path.h"
#include "plan/drive_names.h"
#include "platform/file_names.h"
#include "platform/unicode_case.h"

namespace reelwarden::plan {
namespace {

constexpr std::uint32_t last_counter = std::numeric_limits<std::uint32_t>::max();

// Per destination: the files already there (with the existing name) and the files to copy.
struct Placement {
    std::vector<std::pair<std::size_t, std::string>> there;
    std::vector<std::size_t> to_copy;
};

// One name group while it is named.
struct Group {
    const std::vector<std::filesystem::path>& folders;    // per destination
    std::span<const std::size_t> files;                   // ascending
    std::unordered_map<std::size_t, std::string> suffix;  // by file index
    std::vector<Placement> placements;                    // per destination
};

// The suffix each file adds to the group's base: the rest of its stem after the naming key; files whose
// stem does not start with the key are variants, numbered by time ("", "_2", "_3", ...).
std::unordered_map<std::size_t, std::string> group_suffixes(const PlanBuilder& builder,
                                                            std::span<const std::size_t> files) {
    struct Variant {
        std::string stem;
        base::FileTime time;
    };
    std::unordered_map<std::size_t, std::string> suffixes;
    std::vector<std::size_t> variant_files;
    std::vector<Variant> variants;
    bool some_empty_suffix = false;
    for (std::size_t index : files) {
        const ScannedFile& file = builder.file(index);
        const std::string& key = naming_key(file);
        if (file.stem.size() >= key.size() &&
            base::text::equal_ignoring_ascii_case(std::string_view(file.stem).substr(0, key.size()), key)) {
            suffixes[index] = name_piece(builder.request, std::string_view(file.stem).substr(key.size()));
            some_empty_suffix = some_empty_suffix || suffixes[index].empty();
            continue;
        }
        variant_files.push_back(index);
        const bool known = std::any_of(variants.begin(), variants.end(), [&](const Variant& v) {
            return base::text::equal_ignoring_ascii_case(v.stem, file.stem);
        });
        if (!known) variants.push_back({file.stem, file.modified_override.value_or(file.modified)});
    }
    std::sort(variants.begin(), variants.end(),
              [](const Variant& a, const Variant& b) { return std::tie(a.time, a.stem) < std::tie(b.time, b.stem); });
    for (std::size_t index : variant_files) {
        const std::string& stem = builder.file(index).stem;
        const auto at = std::find_if(variants.begin(), variants.end(), [&](const Variant& v) {
            return base::text::equal_ignoring_ascii_case(v.stem, stem);
        });
        const std::size_t number = static_cast<std::size_t>(at - variants.begin()) + (some_empty_suffix ? 2 : 1);
        suffixes[index] = number == 1 ? std::string() : fmt::format("_{}", number);
    }
    return suffixes;
}

// True when no file to copy meets its name (base plus suffix, any extension) in use on its destination.
bool name_is_free(PlanBuilder& builder, const Group& group, const std::string& base) {
    for (std::size_t d = 0; d < group.folders.size(); ++d)
        for (std::size_t file : group.placements[d].to_copy)
            if (folder_name_taken(builder, group.folders[d], base + group.suffix.at(file))) return false;
    return true;
}

// The base an earlier ingest gave the group, read back from a copy already there.
std::optional<std::string> earlier_base(const Group& group) {
    std::optional<std::string> candidate;
    for (const Placement& placement : group.placements) {
        for (const auto& [file, name] : placement.there) {
            const std::string stem = split_file_name(name).stem;
            const std::string& suffix = group.suffix.at(file);
            if (stem.size() > suffix.size() &&
                base::text::equal_ignoring_ascii_case(std::string_view(stem).substr(stem.size() - suffix.size()),
                                                      suffix)) {
                candidate = stem.substr(0, stem.size() - suffix.size());
                break;
            }
        }
        if (candidate) break;
    }
    return candidate;
}

// True when the files to copy can take their names under `base` on every destination. A file under such
// a name with the source's size and time is its copy gone bad, noted as differing.
bool earlier_names_free(PlanBuilder& builder, const Group& group, const std::string& base) {
    bool free = true;
    for (std::size_t d = 0; d < group.folders.size(); ++d) {
        for (std::size_t file : group.placements[d].to_copy) {
            const std::string name = pathtpl::name_with_extension(base + group.suffix.at(file), builder.file(file).ext,
                                                                  builder.request.extension_case);
            const auto existing = existing_name(builder, group.folders[d], name);
            if (existing) {
                const std::filesystem::path path = group.folders[d] / base::path_from_utf8(*existing);
                const auto info = platform::file_info(path);
                if (info && is_identical_copy(builder.file(file), *info) &&
                    !builder.matched.contains(path_key(path, true)))
                    builder.differing_copies.push_back({file, d, path, unread_copy_reason(path)});
            }
            if (existing || is_claimed(builder, group.folders[d] / base::path_from_utf8(name))) free = false;
        }
    }
    return free;
}

std::string with_number(const std::string& base, std::uint64_t n) { return fmt::format("{}_{}", base, n); }

std::size_t width_of(std::uint64_t n) { return fmt::formatted_size("{}", n); }

// The extension as a copy's name ends: ".<ext>" in the request's case, or nothing.
std::string extension_of(const PlanBuilder& builder, const ScannedFile& file) {
    return pathtpl::name_with_extension("", file.ext, builder.request.extension_case);
}

// n when `stem` is "<camera stem>_<n>" (the camera stem compared without regard to case), as a clash was named;
// also when the camera stem lost its end to make room for the number, as a clash of a long name is named.
std::optional<std::uint64_t> clash_number(const std::string& stem, std::string_view extension,
                                          const std::string& camera_stem) {
    const std::size_t underscore = stem.rfind('_');
    if (underscore == std::string::npos || underscore == 0 || underscore + 1 == stem.size()) return std::nullopt;
    const std::string kept = stem.substr(0, underscore);
    const std::string lower_camera_stem = platform::unicode::to_lower(camera_stem);
    const std::string lower_kept = platform::unicode::to_lower(kept);
    const bool whole = lower_kept == lower_camera_stem;
    const bool cut = lower_kept.size() < lower_camera_stem.size() && lower_camera_stem.starts_with(lower_kept) &&
                     !pathtpl::name_fits(fmt::format("{}{}{}", camera_stem, stem.substr(underscore), extension));
    if (!whole && !cut) return std::nullopt;
    const std::string_view digits = std::string_view(stem).substr(underscore + 1);
    std::uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || n > 1'000'000'000) return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n >= 1 ? std::optional(n) : std::nullopt;
}

// `base` cut so that "<base><number><suffix>.<ext>" fits for every file of the group to copy.
std::string base_to_fit(const PlanBuilder& builder, const Group& group, const std::string& base,
                        std::string_view number) {
    std::string fitted = base;
    for (const Placement& placement : group.placements)
        for (std::size_t file : placement.to_copy) {
            const std::string tail = fmt::format("{}{}{}", number, group.suffix.at(file),
                                                 extension_of(builder, builder.file(file)));
            if (std::string cut = pathtpl::stem_to_fit(base, tail); cut.size() < fitted.size()) fitted = std::move(cut);
        }
    return fitted;
}

// The first file name of the group that `base` makes too long for the drive.
std::optional<std::string> name_too_long(const PlanBuilder& builder, const Group& group, const std::string& base) {
    for (const Placement& placement : group.placements)
        for (std::size_t file : placement.to_copy) {
            std::string name = pathtpl::name_with_extension(base + group.suffix.at(file), builder.file(file).ext,
                                                            builder.request.extension_case);
            if (!pathtpl::name_fits(name)) return name;
        }
    return std::nullopt;
}

// `name`, or the first free "<name>_<n>". A name with no room left for the number gives up the end of its
// stem, as much as the number needs.
std::string free_variant(PlanBuilder& builder, const Group& group, const std::string& name) {
    if (name_is_free(builder, group, name)) return name;
    const auto base_for = [&](std::uint64_t n) {
        return base_to_fit(builder, group, name, "_" + std::string(width_of(n), '0'));
    };
    std::vector<NumberedName> numbered;
    for (std::size_t d = 0; d < group.folders.size(); ++d)
        for (std::size_t file : group.placements[d].to_copy)
            numbered.push_back({group.folders[d], base_for(1), group.suffix.at(file)});
    std::uint64_t n = first_number_free_everywhere(builder, numbered);
    // A wider number may cut the base further, and that base's name may be taken.
    while (!name_is_free(builder, group, with_number(base_for(n), n))) ++n;
    return with_number(base_for(n), n);
}

// The file whose values a group's Rename-as template expands with: the first without a suffix of its own.
const ScannedFile& main_file_of(const PlanBuilder& builder, const Group& group) {
    const auto main = std::find_if(group.files.begin(), group.files.end(),
                                   [&](std::size_t file) { return group.suffix.at(file).empty(); });
    return builder.file(main == group.files.end() ? group.files.front() : *main);
}

// The error of a name `base` makes too long, as the group's main file meets it, with the value behind it.
pathtpl::PathTemplateError name_refused(const PlanBuilder& builder, const Group& group,
                                        const settings::MediaTemplate& tpl, const platform::LocalDateTime& group_time,
                                        std::string too_long) {
    const ScannedFile& main_file = main_file_of(builder, group);
    return with_file(
        pathtpl::with_value_behind({pathtpl::PathTemplateError::Kind::NameTooLong, std::move(too_long)}, tpl.name,
                                   template_context_for_file(builder.request, main_file, group_time)),
        main_file);
}

std::expected<std::string, pathtpl::PathTemplateError> base_from_template(PlanBuilder& builder, const Group& group,
                                                                          const settings::MediaTemplate& tpl,
                                                                          const platform::LocalDateTime& group_time) {
    const ScannedFile& main_file = main_file_of(builder, group);
    pathtpl::TemplateContext context = template_context_for_file(builder.request, main_file, group_time);

    std::string compact = tpl.name;
    std::erase_if(compact, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    if (compact.find("{counter}") == std::string::npos) {
        auto name = pathtpl::expand_name_template(tpl.name, context);
        if (!name) return std::unexpected(with_file(std::move(name.error()), main_file));
        // Too long as the template makes it: refused, not cut, so no two templates' names end up the same.
        if (auto too_long = name_too_long(builder, group, *name))
            return std::unexpected(name_refused(builder, group, tpl, group_time, std::move(*too_long)));
        return free_variant(builder, group, *name);
    }
    // One sequence per type across the ingest; values whose names are taken anywhere are skipped for good.
    const base::MediaType type = base::media_type_of(main_file.kind);
    const auto stored = builder.counters.find(type);
    std::uint32_t value = stored != builder.counters.end() ? stored->second : tpl.counter;
    while (true) {
        context.counter = pathtpl::counter_text(value, tpl.counter_digits);
        auto name = pathtpl::expand_name_template(tpl.name, context);
        if (!name) return std::unexpected(with_file(std::move(name.error()), main_file));
        const std::uint32_t next = value == last_counter ? last_counter : value + 1;
        if (name_is_free(builder, group, *name)) {
            builder.counters[type] = next;
            return name;
        }
        if (next == last_counter) {
            // The counter range is used up: a numbered variant keeps the name free rather than reuse one.
            builder.counters[type] = next;
            return free_variant(builder, group, *name);
        }
        value = next;
    }
}

// Stores file `file`'s entry on destination d: its copy `name` and the sidecar of `sidecar_stem`, both in
// the destination's folder.
void set_entry(PlanBuilder& builder, const std::vector<std::filesystem::path>& folders, std::size_t d, std::size_t file,
               const std::string& name, const std::string& sidecar_stem, bool already_there) {
    const std::filesystem::path& folder = folders[d];
    plan_set_entry(builder, d, file, folder / base::path_from_utf8(name),
                   folder / base::path_from_utf8(sidecar_name(builder, folder, sidecar_stem)), already_there);
}

// The camera's stem as a copy keeps it: where device names are reserved, one such as CON or aux gets the
// "_" a template's name would.
std::string kept_stem(const PlanBuilder& builder, const ScannedFile& file) {
    const std::string stem = name_piece(builder.request, file.stem);
    return platform::device_names_reserved ? pathtpl::without_device_name(stem) : stem;
}

// The camera's stem as earlier ingests may have named its copies, where this plan names them otherwise: by the
// card's bytes (a drive that keeps them, without an ASC MHL history), by their text (a drive or history that
// holds only text), and either with the characters FAT and exFAT refuse as "_" (a FAT or exFAT drive among that
// ingest's destinations). Each once, and none that kept_stem gives.
std::vector<std::string> other_kept_stems(const PlanBuilder& builder, const ScannedFile& file) {
    const std::string own = kept_stem(builder, file), text = base::text::to_display(file.stem);
    std::vector<std::string> stems;
    for (const std::string& form :
         {file.stem, text, with_fat_characters_replaced(file.stem), with_fat_characters_replaced(text)}) {
        std::string stem = platform::device_names_reserved ? pathtpl::without_device_name(form) : form;
        if (stem != own && std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(std::move(stem));
    }
    return stems;
}

// The copy of `source` in `folder` that an earlier ingest left under another form of its name (other_kept_stems),
// where the plan finds none under the name it gives: the copy already there, for one source file only.
std::optional<std::string> copy_under_another_form(PlanBuilder& builder, const std::filesystem::path& folder,
                                                   const ScannedFile& source) {
    if (!builder.request.incremental) return std::nullopt;
    for (const std::string& stem : other_kept_stems(builder, source)) {
        const std::string name = pathtpl::name_with_extension(stem, source.ext, builder.request.extension_case);
        auto existing = existing_name(builder, folder, name);
        if (!existing || is_name_claimed(builder, folder, *existing)) continue;
        const std::filesystem::path path = folder / base::path_from_utf8(*existing);
        std::string key = path_key(path, true);
        if (builder.matched.contains(key)) continue;
        const auto info = platform::file_info(path);
        if (!info || !compare_existing_copy(builder, source, path, *info).same) continue;
        builder.matched.insert(std::move(key));
        return existing;
    }
    return std::nullopt;
}

// The kept stem cut so that "<stem>_<n>.<ext>" fits, n being `digits` wide, for every file of the group to copy
// with that stem.
std::string clash_base(const PlanBuilder& builder, const std::vector<Placement>& placements, const std::string& stem,
                       std::size_t digits) {
    const std::string number = "_" + std::string(digits, '0');
    std::string base = stem;
    for (const Placement& placement : placements)
        for (std::size_t file : placement.to_copy) {
            const ScannedFile& source = builder.file(file);
            if (kept_stem(builder, source) != stem) continue;
            if (std::string cut = pathtpl::stem_to_fit(stem, number + extension_of(builder, source));
                cut.size() < base.size())
                base = std::move(cut);
        }
    return base;
}

}  // namespace

std::expected<void, pathtpl::PathTemplateError> assign_file_names(PlanBuilder& builder,
                                                                  const std::vector<std::filesystem::path>& folders,
                                                                  std::span<const std::size_t> files,
                                                                  const settings::MediaTemplate& tpl,
                                                                  const platform::LocalDateTime& group_time) {
    Group group{folders, files, group_suffixes(builder, files), std::vector<Placement>(folders.size())};
    for (std::size_t d = 0; d < folders.size(); ++d) {
        for (std::size_t file : files) {
            auto existing = builder.request.incremental ? find_existing_copy(builder, folders[d], builder.file(file))
                                                        : std::nullopt;
            if (existing)
                group.placements[d].there.emplace_back(file, std::move(*existing));
            else
                group.placements[d].to_copy.push_back(file);
        }
    }
    const bool anything_to_copy = std::any_of(group.placements.begin(), group.placements.end(),
                                              [](const Placement& p) { return !p.to_copy.empty(); });
    std::string base;
    if (anything_to_copy) {
        if (auto earlier = earlier_base(group); earlier && earlier_names_free(builder, group, *earlier)) {
            base = std::move(*earlier);
        } else {
            auto made = base_from_template(builder, group, tpl, group_time);
            if (!made) return std::unexpected(made.error());
            base = std::move(*made);
        }
        if (auto too_long = name_too_long(builder, group, base))
            return std::unexpected(name_refused(builder, group, tpl, group_time, std::move(*too_long)));
    }
    for (std::size_t d = 0; d < folders.size(); ++d) {
        for (const auto& [file, name] : group.placements[d].there)
            set_entry(builder, folders, d, file, name, split_file_name(name).stem, true);
        for (std::size_t file : group.placements[d].to_copy) {
            const std::string stem = base + group.suffix.at(file);
            const std::string name = pathtpl::name_with_extension(stem, builder.file(file).ext,
                                                                  builder.request.extension_case);
            set_entry(builder, folders, d, file, name, stem, false);
        }
    }
    return {};
}

void keep_file_names(PlanBuilder& builder, const std::vector<std::filesystem::path>& folders,
                     std::span<const std::size_t> files) {
    std::vector<Placement> placements(folders.size());
    bool clash = false;
    std::optional<std::uint64_t> earlier_n;  // the suffix an earlier ingest gave this group's clash
    for (std::size_t d = 0; d < folders.size(); ++d) {
        for (std::size_t file : files) {
            const ScannedFile& source = builder.file(file);
            const std::string stem = kept_stem(builder, source);
            const std::string name = pathtpl::name_with_extension(stem, source.ext, builder.request.extension_case);
            const std::optional<std::string> existing = existing_name(builder, folders[d], name);
            const bool claimed = is_name_claimed(builder, folders[d], existing.value_or(name));
            bool there = false;
            // The copy of that name, with other bytes at its end or none that could be read.
            std::optional<DifferingCopy> differing;
            // One existing file stands for one source file only.
            if (existing && builder.request.incremental && !claimed) {
                const std::filesystem::path path = folders[d] / base::path_from_utf8(*existing);
                std::string key = path_key(path, true);
                if (!builder.matched.contains(key)) {
                    const auto info = platform::file_info(path);
                    const CopyComparison compared = info ? compare_existing_copy(builder, source, path, *info)
                                                         : CopyComparison{};
                    there = compared.same;
                    if (there) builder.matched.insert(std::move(key));
                    if (!there && info && is_identical_copy(source, *info))
                        differing = DifferingCopy{file, d, path, compared.copy_unread};
                }
            }
            if (there) {
                placements[d].there.emplace_back(file, *existing);
                continue;
            }
            if (auto kept = copy_under_another_form(builder, folders[d], source)) {
                placements[d].there.emplace_back(file, std::move(*kept));
                continue;
            }
            const bool clashes = existing || claimed;
            // A clash an earlier ingest resolved already: its "<stem>_<n>" copy is there.
            if (clashes && builder.request.incremental) {
                std::optional<std::uint64_t> n;
                auto numbered = find_existing_copy(builder, folders[d], source, [&](const std::string& candidate) {
                    n = clash_number(split_file_name(candidate).stem, extension_of(builder, source), stem);
                    return n.has_value();
                });
                if (numbered) {
                    placements[d].there.emplace_back(file, std::move(*numbered));
                    if (!earlier_n) earlier_n = n;
                    continue;
                }
            }
            clash = clash || clashes;
            placements[d].to_copy.push_back(file);
            if (differing) builder.differing_copies.push_back(std::move(*differing));
        }
    }
    std::uint64_t n = 0;
    std::size_t digits = 1;  // the width of n, which the bases of long stems leave room for
    if (clash) {
        std::vector<std::string> stems;
        for (const Placement& placement : placements)
            for (std::size_t file : placement.to_copy)
                if (std::find(stems.begin(), stems.end(), kept_stem(builder, builder.file(file))) == stems.end())
                    stems.push_back(kept_stem(builder, builder.file(file)));
        // The rest of a group found under an earlier suffix keeps it, while its own names are free.
        const auto names_free = [&](std::uint64_t candidate) {
            for (std::size_t d = 0; d < folders.size(); ++d)
                for (std::size_t file : placements[d].to_copy) {
                    const ScannedFile& source = builder.file(file);
                    const std::string base = clash_base(builder, placements, kept_stem(builder, source),
                                                        width_of(candidate));
                    const std::string name = pathtpl::name_with_extension(with_number(base, candidate), source.ext,
                                                                          builder.request.extension_case);
                    if (existing_name(builder, folders[d], name) ||
                        is_claimed(builder, folders[d] / base::path_from_utf8(name)))
                        return false;
                }
            return true;
        };
        if (earlier_n && names_free(*earlier_n)) {
            n = *earlier_n;
        } else {
            std::vector<NumberedName> numbered;
            for (const std::filesystem::path& folder : folders)
                for (const std::string& stem : stems)
                    numbered.push_back({folder, clash_base(builder, placements, stem, 1), {}});
            n = first_number_free_everywhere(builder, numbered);
            // A wider number may cut a long stem further, and that base may be taken.
            const auto bases_free = [&](std::uint64_t candidate) {
                for (const std::filesystem::path& folder : folders)
                    for (const std::string& stem : stems)
                        if (folder_name_taken(
                                builder, folder,
                                with_number(clash_base(builder, placements, stem, width_of(candidate)), candidate)))
                            return false;
                return true;
            };
            while (!bases_free(n)) ++n;
        }
        digits = width_of(n);
    }
    for (std::size_t d = 0; d < folders.size(); ++d) {
        for (const auto& [file, name] : placements[d].there) {
            // A copy found under its clash name keeps the sidecar of that name.
            const FileNameParts parts = split_file_name(name);
            const std::string camera_stem = kept_stem(builder, builder.file(file));
            const bool numbered = clash_number(
                                      parts.stem,
                                      pathtpl::name_with_extension("", parts.ext, settings::ExtensionCase::Keep),
                                      camera_stem)
                                      .has_value();
            // And one found under another form of its name, the sidecar its ingest gave it.
            const std::vector<std::string> forms = other_kept_stems(builder, builder.file(file));
            const bool other_form = std::find(forms.begin(), forms.end(), parts.stem) != forms.end();
            set_entry(builder, folders, d, file, name, numbered || other_form ? parts.stem : camera_stem, true);
        }
        for (std::size_t file : placements[d].to_copy) {
            const ScannedFile& source = builder.file(file);
            const std::string stem = kept_stem(builder, source);
            const std::string base = clash ? with_number(clash_base(builder, placements, stem, digits), n) : stem;
            const std::string name = pathtpl::name_with_extension(base, source.ext, builder.request.extension_case);
            set_entry(builder, folders, d, file, name, base, false);
        }
    }
}

}  // namespace reelwarden::plan
