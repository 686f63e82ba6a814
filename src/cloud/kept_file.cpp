#include "cloud/kept_file.h"

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {

SetAside set_aside_unreadable(const std::filesystem::path& file, std::string_view what, std::string reason,
                              std::optional<std::string_view> bytes) {
    const auto log = base::logging::get("reelwarden::cloud::upload");
    SetAside set_aside{file, std::string(what), std::move(reason), std::nullopt};
    auto kept = platform::move_to_backup_name(file);
    if (!kept && bytes) {
        log->warn("cannot move the {} {} aside: {}", what, base::escaped_path(file), kept.error());
        kept = platform::write_to_backup_name(file, *bytes);
    }
    if (!kept) {
        set_aside.failure = kept.error();
        log->warn("cannot read the {} {}: {}; it cannot be set aside ({}), so it is not written this run", what,
                  base::escaped_path(file), set_aside.reason, set_aside.failure);
        return set_aside;
    }
    set_aside.kept_as = *kept;
    log->warn("cannot read the {} {}: {}; kept it as {}", what, base::escaped_path(file), set_aside.reason,
              base::escaped_path(*kept));
    return set_aside;
}

std::string set_aside_notice(const SetAside& set_aside) {
    if (set_aside.kept_as)
        return fmt::format("The cloud backup could not read its {} {} ({}). The file was kept as {}.", set_aside.what,
                           base::escaped_path(set_aside.file), set_aside.reason,
                           base::escaped_path(*set_aside.kept_as));
    return fmt::format(
        "The cloud backup could not read its {} {} ({}), nor set it aside ({}): it is left as it is "
        "and not written this run.",
        set_aside.what, base::escaped_path(set_aside.file), set_aside.reason, set_aside.failure);
}

}  // namespace reelwarden::cloud
