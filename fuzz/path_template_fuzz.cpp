// Folder and Rename-as templates expanded with one file's values (the input cut at NUL bytes: folder
// template, name template, then project, camera folder, file name, source, extension, model and counter).
// Whatever the texts, a copy's folder stays below its destination and its name is one plain name.
#include "fuzz_input.h"
#include "plan/pathtpl.h"

namespace {

bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto texts = fuzz::pieces(fuzz::as_text(data, size));
    const auto text_at = [&](std::size_t i) { return i < texts.size() ? std::string(texts[i]) : std::string(); };
    plan::pathtpl::TemplateContext context = plan::pathtpl::sample_template_context();
    for (auto [field, i] : {std::pair{&context.project, 2},
                            {&context.folder, 3},
                            {&context.filename, 4},
                            {&context.source, 5},
                            {&context.ext, 6},
                            {&context.model, 7}})
        if (static_cast<std::size_t>(i) < texts.size()) *field = texts[i];
    if (texts.size() > 8) context.counter = text_at(8);

    if (const auto folder = plan::pathtpl::expand_folder_template(texts[0], context)) {
        fuzz::expect(folder->is_relative() && !folder->has_root_name(), "a folder is relative");
        for (const auto& component : *folder)
            fuzz::expect(is_plain_name(component.string()), "a folder is made of plain names");
    } else {
        fuzz::expect(!plan::pathtpl::describe(folder.error()).empty(), "a refused folder template says why");
    }
    if (const auto name = plan::pathtpl::expand_name_template(text_at(1), context))
        fuzz::expect(is_plain_name(*name), "a name is one plain name");
    else
        fuzz::expect(!plan::pathtpl::describe(name.error()).empty(), "a refused name template says why");
    return 0;
}
