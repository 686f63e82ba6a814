#pragma once
// The light or dark scheme of every window, by the appearance preference.
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "settings/preferences.h"
#include "settings/settings.h"
#include "ui/color_scheme_enum.h"
#include "ui/style_palette.h"

namespace reelwarden::ui::shell {

// The windows of the program, reached through their palettes, and whether a scheme was ever forced.
class AppearanceTargets {
public:
    // A window's host registers it when it makes the window, still hidden; once `apply` has run,
    // the window takes the rule in force at once.
    void add(StylePalette& window);
    // Light and Dark write their ColorScheme into every window and set `forced`. System writes the
    // desktop's current scheme, but only after a scheme was forced; until then the windows follow
    // the desktop by themselves, and a desktop that reports none leaves them as they are.
    void apply(settings::Appearance appearance);
    // The follow step: while the preference is System after a forced scheme, re-reads the desktop.
    void follow_system(settings::Appearance preference);
    bool forced() const { return forced_; }

private:
    std::optional<color_scheme_enum::ColorScheme> scheme_in_force() const;

    std::vector<QPointer<StylePalette>> windows_;
    std::optional<settings::Appearance> in_force_;
    bool forced_ = false;
};

// Every 2 s the follow step, with the preference read from `settings` at each tick.
std::unique_ptr<QTimer> start_appearance_follow_timer(std::shared_ptr<AppearanceTargets> targets,
                                                      std::shared_ptr<const settings::Settings> settings);

}  // namespace reelwarden::ui::shell
