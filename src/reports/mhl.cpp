#include "reports/mhl.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

#include "base/calendar.h"
#include "base/escaped_name.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "base/xml_escape.h"
#include "base/xxh64.h"
#include "platform/civil_time.h"
#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/host_name.h"
#include "platform/replace_lock.h"
#include "platform/sha512.h"
#include "platform/xml_tree.h"
#include "reports/log_text.h"
#include "reports/mhl_history.h"
#include "version.h"

namespace reelwarden::reports {
namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

// The control characters XML 1.0 cannot carry even as references: all below the space but tab, LF and CR.
constexpr std::string_view forbidden_controls{
    "\0\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10"
    "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F",
    29};

// Nor U+FFFE and U+FFFF; a surrogate is no UTF-8, so these are all that is left outside XML's characters.
constexpr std::array<std::string_view, 2> forbidden_noncharacters{"\uFFFE", "\uFFFF"};

bool has_forbidden_control(std::string_view text) {
    return text.find_first_of(forbidden_controls) != std::string_view::npos;
}

bool has_forbidden_noncharacter(std::string_view text) {
    return std::ranges::any_of(forbidden_noncharacters,
                               [&](std::string_view c) { return text.find(c) != std::string_view::npos; });
}

// UTF-8 `text` with each character XML cannot carry replaced by U+FFFD.
std::string with_xml_characters_only(std::string text) {
    for (std::size_t at = 0; (at = text.find_first_of(forbidden_controls, at)) != std::string::npos;)
        text.replace(at, 1, "\uFFFD");
    for (const std::string_view c : forbidden_noncharacters)
        for (std::size_t at = 0; (at = text.find(c, at)) != std::string::npos;) text.replace(at, c.size(), "\uFFFD");
    return text;
}

// Whether the history can carry the text as it is: UTF-8 with no character XML cannot hold.
bool carried_as_is(std::string_view text) {
    return base::text::is_valid_utf8(text) && !has_forbidden_control(text) && !has_forbidden_noncharacter(text);
}

// The host name written into manifests: COMPUTERNAME when set, else the machine's own name; empty when the
// manifest cannot carry it.
std::string mhl_host_name() {
    if (const char* name = std::getenv("COMPUTERNAME")) return carried_as_is(name) ? std::string(name) : std::string();
    auto own = platform::host_name();
    return own && carried_as_is(*own) ? *own : std::string();
}

constexpr std::string_view chain_file = "ascmhl_chain.xml";
constexpr std::int64_t filetime_unix_offset = 116444736000000000LL;  // 1601-01-01 to 1970-01-01 in 100 ns

// Local date-time in RFC 3339 with a numeric offset ("+00:00", never "Z"); `micros` adds six fraction digits.
// The offset is the one the wall time was read with, so the two never disagree.
std::string rfc3339_local(std::int64_t unix_seconds, std::optional<std::int64_t> micros) {
    const platform::LocalDateTime t = platform::local_date_time_at_seconds(unix_seconds);
    const std::int64_t offset = platform::civil_seconds(t) - unix_seconds;
    const char sign = offset < 0 ? '-' : '+';
    const std::int64_t minutes = std::abs(offset) / 60;
    const std::string fraction = micros ? fmt::format(".{:06}", *micros) : std::string();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second, fraction, sign, minutes / 60, minutes % 60);
}

std::string filetime_rfc3339(std::uint64_t modified) {
    const std::int64_t since_unix = static_cast<std::int64_t>(modified) - filetime_unix_offset;
    using filetime_units = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return rfc3339_local(std::chrono::floor<std::chrono::seconds>(filetime_units{since_unix}).count(), std::nullopt);
}

std::uint32_t highest_in_folder(const fs::path& folder) {
    std::uint32_t highest = 0;
    for (const auto& entry : platform::list_dir(folder).value_or(platform::DirListing{})) {
        if (!entry) continue;
        const std::string& name = entry->name;
        if (!name.ends_with(".mhl")) continue;
        if (auto value = parse_sequence(std::string_view(name).substr(0, name.find('_'))))
            highest = std::max(highest, *value);
    }
    return highest;
}

std::string chain_entry(std::uint32_t sequence, std::string_view name, std::string_view c4) {
    return fmt::format("  <hashlist sequencenr=\"{}\">\n    <path>{}</path>\n    <c4>{}</c4>\n  </hashlist>\n",
                       sequence, base::xml_escaped(name), c4);
}

struct ChainState {
    std::string text;              // empty: a new chain
    std::size_t end_tag = 0;       // where its root's end tag starts: new entries go before it
    std::uint32_t highest = 0;     // the highest sequence number its entries give
    std::set<std::string> listed;  // the manifest names its entries give
    std::vector<ChainEntry> entries;
    std::optional<std::string> warning;
};

// The chain read as XML; why it cannot be extended when it cannot.
std::expected<ChainState, std::string> parsed_chain(std::string bytes) {
    if (!base::text::is_valid_utf8(bytes)) return std::unexpected("it is not UTF-8 text");
    const auto root = platform::parse_xml(bytes);
    if (!root) return std::unexpected("it is not well-formed XML, or it declares a document type");
    if (root->name != "ascmhldirectory")
        return std::unexpected(fmt::format("its root element is {}, not ascmhldirectory", root->name));
    if (!root->end_tag) return std::unexpected("its root element has no end tag");
    ChainState chain{.text = {}, .end_tag = *root->end_tag, .highest = 0, .listed = {}, .entries = {}, .warning = {}};
    for (const platform::XmlElement& entry : root->children) {
        if (entry.name != "hashlist") continue;
        ChainEntry listed;
        if (const auto number = entry.attribute("sequencenr"))
            if (const auto sequence = parse_sequence(*number)) {
                chain.highest = std::max(chain.highest, *sequence);
                listed.sequence = *sequence;
            }
        for (const platform::XmlElement& field : entry.children) {
            if (field.name == "path") {
                chain.listed.insert(field.text);
                listed.name = field.text;
            } else if (field.name == "c4") {
                listed.c4 = field.text;
            }
        }
        chain.entries.push_back(std::move(listed));
    }
    chain.text = std::move(bytes);
    return chain;
}

// A history whose folder, chain or lock is a link: what it leads to is never written or set aside.
MhlFailure link_refused(std::string_view name) {
    return MhlFailure{fmt::format("{} is a symbolic link; not followed", name), true};
}

// The history's folder could not be made: where a file stands in its place, or in that of a folder above it,
// the failure names that file, as the system's "Not a directory" does not (Windows says "File already exists",
// or that the path is not found).
MhlFailure folder_not_made(const fs::path& folder, const platform::FileError& error) {
    using enum platform::FileErrorKind;
    if (error.kind == not_a_folder || error.kind == already_exists || error.kind == not_found)
        for (fs::path at = folder; at.has_relative_path(); at = at.parent_path()) {
            const auto info = platform::file_info(at);
            if (!info) continue;
            if (!info->directory)
                return MhlFailure{fmt::format("{}: {} is a file, not a folder", error.text, base::escaped_path(at))};
            break;
        }
    return MhlFailure{error.text};
}

// Reads the chain; one that cannot be extended is set aside under a free name so nothing it holds is lost.
// An empty one (left by a writer killed before its first chain) holds nothing and starts anew.
std::expected<ChainState, MhlFailure> read_chain(const fs::path& folder) {
    const fs::path path = folder / base::path_from_utf8(chain_file);
    // Wine shows no attributes of a named pipe, which opens all the same: only what opens as nothing is none.
    if (!platform::file_info(path) && !platform::path_exists(path)) return ChainState{};
    if (platform::leads_elsewhere(path)) return std::unexpected(link_refused(chain_file));
    // A named pipe, a device or a folder is no chain to read or to move (Wine can move no named pipe): it is
    // left for someone to mend, as a link is.
    if (!platform::is_plain_file(path))
        return std::unexpected(MhlFailure{fmt::format("{} is not a file; not read", chain_file), true});
    auto bytes = platform::read_whole_file(path);
    if (bytes && bytes->empty()) return ChainState{};
    auto chain = bytes ? parsed_chain(std::move(*bytes))
                       : std::unexpected(
                             fmt::format("it cannot be read: {}", platform::read_failure_text(bytes.error())));
    if (chain) return std::move(*chain);

    // ".damaged", then ".damaged.1", ".damaged.2" …
    const auto aside = platform::move_to_backup_name(path, {".damaged", 1});
    if (!aside) return std::unexpected(MhlFailure{fmt::format("the chain cannot be set aside: {}", aside.error())});
    ChainState started;
    started.warning = fmt::format(
        "The ASC MHL chain could not be read ({}) and was kept as {}. A new chain was started "
        "with the intact manifests.",
        chain.error(), base::utf8_path(aside->filename()));
    return started;
}

// The entries for the intact manifests of `folder` that the chain does not list, by sequence number: a
// writer killed between its manifest and its chain left one, and a chain started anew lists none. Names the
// chain cannot carry are left to the manifests themselves.
std::expected<std::string, MhlFailure> entries_missing_from(const fs::path& folder, const ChainState& chain) {
    std::string entries;
    for (const HistoryManifest& intact : intact_manifests(folder, chain.listed)) {
        if (!carried_as_is(intact.name)) continue;
        const std::string id = c4_id(intact.bytes);
        if (id.empty()) return std::unexpected(MhlFailure{"the system cannot compute a manifest's C4 id"});
        entries += chain_entry(intact.sequence, intact.name, id);
    }
    return entries;
}

// A writer killed while it wrote a manifest or the chain left its temporary; under the lock no writer of
// this program is at work there, and a gone writer's temporary will never get its name.
void clear_left_temporaries(const fs::path& folder) {
    for (const auto& entry : platform::list_dir(folder).value_or(platform::DirListing{})) {
        if (!entry) continue;
        const auto meant = platform::left_by_gone_writer(entry->path);
        if (!meant) continue;
        const std::string name = base::utf8_path(meant->filename());
        if (!name.ends_with(".mhl") && name != chain_file) continue;
        platform::remove_quietly(entry->path);  // one that cannot be removed is tried again by the next run
    }
}

// The new manifest (when `kept` holds entries) and the chain that lists it, while no other writer touches
// the chain.
std::expected<void, MhlFailure> write_generation(const fs::path& root, const fs::path& folder,
                                                 const std::vector<MhlEntry>& kept, system_clock::time_point now,
                                                 MhlWritten& written) {
    clear_left_temporaries(folder);
    auto chain = read_chain(folder);
    if (!chain) {
        if (kept.empty() && chain.error().closed) return {};  // nothing to add, so nothing refused
        return std::unexpected(chain.error());
    }
    if (chain->warning) written.warnings.push_back(*chain->warning);
    written.damaged = damaged_generations(folder, chain->entries);
    auto missing = entries_missing_from(folder, *chain);
    if (!missing) return std::unexpected(missing.error());

    std::string entry;
    if (!kept.empty()) {
        const std::uint32_t highest = std::max(chain->highest, highest_in_folder(folder));
        if (highest == std::numeric_limits<std::uint32_t>::max())
            return std::unexpected(
                MhlFailure{fmt::format("the ASC MHL history has used its last sequence number ({})", highest), true});
        const std::uint32_t sequence = highest + 1;
        const std::string manifest = manifest_text(kept, now, mhl_host_name());
        const std::string name = manifest_name(sequence, root, now);
        written.manifest = folder / base::path_from_utf8(name);
        if (auto created = platform::write_new_file_read_back(written.manifest, manifest); !created)
            return std::unexpected(MhlFailure{created.error()});
        const std::string id = c4_id(manifest);
        if (id.empty()) return std::unexpected(MhlFailure{"the system cannot compute the manifest's C4 id"});
        entry = chain_entry(sequence, name, id);
    }
    if (missing->empty() && entry.empty()) return {};  // never a chain of no entries

    std::string new_chain;
    if (chain->text.empty()) {
        new_chain =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n" +
            *missing + entry + "</ascmhldirectory>\n";
    } else {
        new_chain = chain->text;
        new_chain.insert(chain->end_tag, *missing + entry);  // all else of the chain stays as it was
    }
    if (auto replaced = platform::replace_shared_file_read_back(folder / base::path_from_utf8(chain_file), new_chain);
        !replaced)
        return std::unexpected(MhlFailure{replaced.error()});
    return {};
}

}  // namespace

std::string c4_id(std::string_view bytes) {
    const auto digest = platform::sha512(bytes);
    if (!digest) return {};
    constexpr std::string_view alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    // Repeated division of the big-endian number by 58; digits come out least significant first.
    std::string digits;
    std::array<unsigned char, 64> number = *digest;
    auto is_zero = [&] { return std::all_of(number.begin(), number.end(), [](unsigned char b) { return b == 0; }); };
    while (!is_zero()) {
        unsigned remainder = 0;
        for (unsigned char& byte : number) {
            const unsigned value = (remainder << 8) | byte;
            byte = static_cast<unsigned char>(value / 58);
            remainder = value % 58;
        }
        digits += alphabet[remainder];
    }
    digits.resize(88, '1');
    std::reverse(digits.begin(), digits.end());
    return "c4" + digits;
}

std::string manifest_text(const std::vector<MhlEntry>& entries, system_clock::time_point now,
                          std::string_view host_name) {
    const auto since_epoch = std::chrono::floor<std::chrono::microseconds>(now.time_since_epoch());
    const auto whole = std::chrono::floor<std::chrono::seconds>(since_epoch);
    const std::int64_t seconds = whole.count(), micros = (since_epoch - whole).count();
    const std::string creation = rfc3339_local(seconds, std::nullopt);
    const std::string hash_date = rfc3339_local(seconds, micros);

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<hashlist version=\"2.0\" xmlns=\"urn:ASC:MHL:v2.0\">\n";
    out += "  <creatorinfo>\n";
    out += fmt::format("    <creationdate>{}</creationdate>\n", creation);
    out += fmt::format("    <hostname>{}</hostname>\n", base::xml_escaped(host_name));
    out += fmt::format("    <tool version=\"{}\">Reelwarden</tool>\n", reelwarden::version);
    out += "  </creatorinfo>\n";
    out += "  <processinfo>\n";
    out += "    <process>transfer</process>\n";
    out += "    <ignore>\n";
    for (const char* pattern : {".DS_Store", "ascmhl", "ascmhl/"})
        out += fmt::format("      <pattern>{}</pattern>\n", pattern);
    out += "    </ignore>\n";
    out += "  </processinfo>\n";
    out += "  <hashes>\n";
    for (const MhlEntry& entry : entries) {
        out += "    <hash>\n";
        out += fmt::format("      <path size=\"{}\" lastmodificationdate=\"{}\">{}</path>\n", entry.size,
                           filetime_rfc3339(entry.modified), base::xml_escaped(entry.path));
        out += fmt::format("      <xxh64 action=\"original\" hashdate=\"{}\">{}</xxh64>\n", hash_date,
                           base::checksum_text(entry.xxh64));
        out += "    </hash>\n";
    }
    out += "  </hashes>\n";
    out += "</hashlist>\n";
    return out;
}

std::string manifest_name(std::uint32_t sequence, const fs::path& root, system_clock::time_point now) {
    fs::path last = root;
    while (!last.empty() && last.filename().empty() && last.has_parent_path() && last != last.parent_path())
        last = last.parent_path();  // "Day 2/" names its folder too
    // The chain names the manifest: what XML cannot carry of the folder's name becomes U+FFFD, as what is
    // not UTF-8 does.
    std::string folder = with_xml_characters_only(base::text::to_display(base::utf8_path(last.filename())));
    if (folder.empty()) folder = "root";
    const base::CalendarTime t = base::utc_calendar_time(now);
    const std::string head = fmt::format("{:04}_", sequence);
    const std::string tail = fmt::format("_{:04}-{:02}-{:02}_{:02}{:02}{:02}Z.mhl", t.year, t.month, t.day, t.hour,
                                         t.minute, t.second);
    // As much of the folder's name as the drive holds in the manifest's.
    return head + record_name_part(head, folder, tail) + tail;
}

std::expected<MhlWritten, MhlFailure> write_ascmhl(const fs::path& root, const std::vector<MhlEntry>& entries,
                                                   system_clock::time_point now) {
    const fs::path folder = root / "ascmhl";
    MhlWritten written;
    std::vector<MhlEntry> kept;
    kept.reserve(entries.size());
    for (const MhlEntry& entry : entries) {
        if (!base::text::is_valid_utf8(entry.path))
            written.left_out.push_back(
                fmt::format("{} was left out of the ASC MHL manifest: its name is not valid UTF-8.",
                            base::escaped_name(entry.path)));
        else if (has_forbidden_control(entry.path))
            written.left_out.push_back(
                fmt::format("{} was left out of the ASC MHL manifest: its name holds a control character.",
                            base::escaped_name(entry.path)));
        else if (has_forbidden_noncharacter(entry.path))
            written.left_out.push_back(
                fmt::format("{} was left out of the ASC MHL manifest: its name holds U+FFFE or U+FFFF, which XML "
                            "cannot carry.",
                            base::escaped_name(entry.path)));
        else
            kept.push_back(entry);
    }

    // Through the platform layer, which names every path as it is: Windows' own resolution would write
    // the history of "Cam." into "Cam".
    const auto existing = platform::file_info(folder);
    const bool linked = existing && platform::leads_elsewhere(folder);
    if (kept.empty() && !(existing && existing->directory && !linked)) return written;  // none to mend
    if (linked) return std::unexpected(link_refused("ascmhl"));
    if (auto created = platform::create_folders(folder); !created)
        return std::unexpected(folder_not_made(folder, created.error()));

    // Ingests that end at the same moment on one destination each read, extend and replace the chain: one
    // at a time, or a generation is lost. Where nothing can lock, the own temporary at least keeps each
    // replace whole.
    const fs::path chain = folder / base::path_from_utf8(chain_file);
    if (const fs::path lock_file = platform::replace_lock_path(chain); platform::leads_elsewhere(lock_file)) {
        if (kept.empty()) return written;  // nothing to add, so nothing refused
        return std::unexpected(link_refused(base::utf8_path(lock_file.filename())));
    }
    auto lock = platform::ReplaceLock::take(chain);
    if (!lock) {
        const auto lock_file = platform::file_info(platform::replace_lock_path(chain));
        return std::unexpected(MhlFailure{lock.error().text, lock_file && lock_file->symlink});
    }
    if (auto generation = write_generation(root, folder, kept, now, written); !generation)
        return std::unexpected(generation.error());
    return written;
}

}  // namespace reelwarden::reports
