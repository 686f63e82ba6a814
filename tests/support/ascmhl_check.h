#pragma once
// What a verifying reader of an ASC MHL history holds it to, as the tests check it on a destination: the
// chain is well-formed and lists every manifest of the folder once, under the number its name starts with and
// with its C4 id; every manifest is a well-formed hash list; and every file a manifest lists is on the drive
// with that size and XXH64. And what a reader that compares the drive with its history holds it to: every
// file on the drive is listed.
#include <atomic>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/file_ops.h"
#include "platform/xml_tree.h"
#include "reports/mhl.h"
#include "reports/mhl_history.h"
#include "transfer/checksum.h"

namespace reelwarden::testing {

namespace ascmhl_check_detail {

inline const platform::XmlElement* child(const platform::XmlElement& element, std::string_view name) {
    for (const platform::XmlElement& each : element.children)
        if (each.name == name) return &each;
    return nullptr;
}

// The faults of the hashes of one manifest, against the files under `root`.
inline void check_hashes(const platform::XmlElement& manifest, const std::string& name,
                         const std::filesystem::path& root, std::vector<std::string>& faults) {
    const platform::XmlElement* hashes = child(manifest, "hashes");
    if (!hashes) return faults.push_back(name + " has no hashes");
    for (const platform::XmlElement& hash : hashes->children) {
        const platform::XmlElement* path = child(hash, "path");
        const platform::XmlElement* xxh64 = child(hash, "xxh64");
        if (!path || !xxh64) {
            faults.push_back(name + " has a hash without a path or an XXH64");
            continue;
        }
        std::atomic<std::uint64_t> unseen{0};
        const auto actual = transfer::xxh64_file(root / base::path_from_utf8(path->text), unseen);
        if (!actual)
            faults.push_back(fmt::format("{} lists {}, which cannot be read", name, path->text));
        else if (fmt::format("{:016x}", *actual) != xxh64->text)
            faults.push_back(
                fmt::format("{} gives {} the XXH64 {}, the file has {:016x}", name, path->text, xxh64->text, *actual));
    }
}

}  // namespace ascmhl_check_detail

// Every fault of the history in `root`/ascmhl; none when it verifies.
inline std::vector<std::string> ascmhl_history_faults(const std::filesystem::path& root) {
    using namespace ascmhl_check_detail;
    const std::filesystem::path folder = root / "ascmhl";
    std::vector<std::string> faults;
    std::map<std::string, std::string> manifests;  // name, bytes
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = base::utf8_path(it->path().filename());
        if (!name.ends_with(".mhl")) continue;
        const auto bytes = platform::read_whole_file(it->path());
        if (!bytes) {
            faults.push_back(name + " cannot be read");
            continue;
        }
        manifests[name] = *bytes;
        const auto tree = platform::parse_xml(*bytes);
        if (!tree || tree->name != "hashlist")
            faults.push_back(name + " is not a well-formed hash list");
        else
            check_hashes(*tree, name, root, faults);
    }
    if (ec) return {fmt::format("the folder {} cannot be listed", base::utf8_path(folder))};

    const auto chain_bytes = platform::read_whole_file(folder / "ascmhl_chain.xml");
    if (!chain_bytes) {
        if (!manifests.empty()) faults.push_back("there are manifests but no chain");
        return faults;
    }
    const auto chain = platform::parse_xml(*chain_bytes);
    if (!chain || chain->name != "ascmhldirectory") {
        faults.push_back("the chain is not a well-formed ASC MHL directory");
        return faults;
    }
    std::map<std::string, int> listed;
    std::map<std::uint32_t, int> numbers;
    for (const platform::XmlElement& entry : chain->children) {
        if (entry.name != "hashlist") {
            faults.push_back("the chain holds " + entry.name + " among its entries");
            continue;
        }
        const std::optional<std::uint32_t> given = reports::parse_sequence(
            entry.attribute("sequencenr").value_or(std::string()));
        const platform::XmlElement* path = child(entry, "path");
        const platform::XmlElement* c4 = child(entry, "c4");
        if (!path || !c4 || !given) {
            faults.push_back("a chain entry has no path, no C4 id or no sequence number");
            continue;
        }
        ++listed[path->text];
        ++numbers[*given];
        if (reports::parse_sequence(std::string_view(path->text).substr(0, path->text.find('_'))) != given)
            faults.push_back(fmt::format("the chain gives {} the number {}", path->text, *given));
        const auto manifest = manifests.find(path->text);
        if (manifest == manifests.end())
            faults.push_back("the chain lists " + path->text + ", which is not there");
        else if (reports::c4_id(manifest->second) != c4->text)
            faults.push_back(path->text + " does not match its C4 id");
    }
    for (const auto& [name, bytes] : manifests)
        if (listed[name] != 1) faults.push_back(fmt::format("the chain lists {} {} times", name, listed[name]));
    for (const auto& [number, count] : numbers)
        if (count != 1) faults.push_back(fmt::format("the chain gives {} manifests the number {}", count, number));
    return faults;
}

// Every file under `root` that no manifest of its history lists, as "not in the history: <path>"; the
// history's own folder and the names every manifest ignores are left out.
inline std::vector<std::string> ascmhl_unlisted_files(const std::filesystem::path& root) {
    const std::set<std::string> listed = reports::history_paths(root / "ascmhl");
    std::vector<std::string> faults;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = base::utf8_path(it->path().filename());
        if (it.depth() == 0 && name == "ascmhl") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || name == ".DS_Store") continue;
        const std::string relative = base::utf8_path(it->path().lexically_relative(root));
        if (!listed.contains(relative)) faults.push_back("not in the history: " + relative);
    }
    if (ec) faults.push_back(fmt::format("{} cannot be listed", base::utf8_path(root)));
    return faults;
}

}  // namespace reelwarden::testing
