// The "Ignore folders" rules of a media template as typed (the first piece of the input, cut at NUL
// bytes), and each pattern matched against the names that follow.
#include "fuzz_input.h"
#include "plan/glob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace reelwarden;
    const auto texts = fuzz::pieces(fuzz::as_text(data, size));
    const auto rules = plan::glob::skip_rules_parse(texts[0]);
    if (!rules) {
        fuzz::expect(!rules.error().empty(), "refused rules say why");
        return 0;
    }
    for (const plan::glob::SkipRule& rule : *rules) {
        fuzz::expect(plan::glob::glob_match(rule.name, rule.name), "a pattern matches its own text");
        for (std::size_t i = 1; i < texts.size(); ++i) (void)plan::glob::glob_match(rule.name, texts[i]);
    }
    return 0;
}
