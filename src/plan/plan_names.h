#pragma once
// Naming one name group (a raw photo and its JPEG, the files of one clip) on every destination.
#include <expected>
#include <filesystem>
#include <span>
#include <vector>

#include "plan/plan_builder.h"

namespace reelwarden::plan {

// Renames the group by its template's Rename-as name (with the slot's counter when it has one), or finds
// it already there under the names an earlier ingest gave it. Fails only with the template's error.
std::expected<void, pathtpl::PathTemplateError> assign_file_names(PlanBuilder& builder,
                                                                  const std::vector<std::filesystem::path>& folders,
                                                                  std::span<const std::size_t> files,
                                                                  const settings::MediaTemplate& tpl,
                                                                  const platform::LocalDateTime& group_time);

// Keeps the camera's names; a name in use by another file gives the whole group a "_<n>" suffix.
void keep_file_names(PlanBuilder& builder, const std::vector<std::filesystem::path>& folders,
                     std::span<const std::size_t> files);

}  // namespace reelwarden::plan
