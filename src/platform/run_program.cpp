/*
 * Picks the text that explains a tool's failure, trimming each stream before testing it, so a
 * blank standard error yields to standard output.
 */
#include "platform/run_program.h"

#include "base/text.h"

namespace reelwarden::platform {
namespace {

std::string said(const std::string& stream) { return std::string(base::text::trim(base::text::to_display(stream))); }

}  // namespace

std::string tool_message(const ProgramOutput& output) {
    std::string message = said(output.standard_error);
    return message.empty() ? said(output.standard_output) : message;
}

}  // namespace reelwarden::platform
