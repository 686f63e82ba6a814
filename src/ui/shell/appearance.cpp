/*
 * Keeps the windows' palettes on one color scheme. The last applied preference and whether Light
 * or Dark was ever applied are the shared state, and scheme_in_force turns them into a scheme, or
 * into nothing when the windows are to be left alone. The timer repeats the System case, since the
 * desktop can change while the program runs.
 */
#include "ui/shell/appearance.h"

#include <algorithm>
#include <chrono>

#include "desktop/color_scheme.h"

namespace reelwarden::ui::shell {
namespace {

// How often the system's light or dark appearance is read again, for "System".
constexpr std::chrono::seconds appearance_poll_interval{2};

}  // namespace

void AppearanceTargets::add(StylePalette& window) {
    // Palettes destroyed since the last call are dropped here; apply only skips them.
    std::erase_if(windows_, [](const QPointer<StylePalette>& known) { return known.isNull(); });
    windows_.emplace_back(&window);
    if (const auto scheme = scheme_in_force()) window.set_color_scheme(*scheme);
}

void AppearanceTargets::apply(settings::Appearance appearance) {
    // Set before scheme_in_force reads it, and never cleared: after Dark, a change to System has
    // to overwrite the Dark already written. System applied first writes nothing.
    if (appearance != settings::Appearance::System) forced_ = true;
    in_force_ = appearance;
    const auto scheme = scheme_in_force();
    if (!scheme) return;
    for (const QPointer<StylePalette>& window : windows_)
        if (window) window->set_color_scheme(*scheme);
}

void AppearanceTargets::follow_system(settings::Appearance preference) {
    if (preference == settings::Appearance::System && forced_) apply(preference);
}

std::optional<color_scheme_enum::ColorScheme> AppearanceTargets::scheme_in_force() const {
    // Nothing was applied yet, so a window added now keeps its own scheme.
    if (!in_force_) return std::nullopt;
    switch (*in_force_) {
        case settings::Appearance::Light: return color_scheme_enum::Light;
        case settings::Appearance::Dark: return color_scheme_enum::Dark;
        case settings::Appearance::System: break;
    }
    if (!forced_) return std::nullopt;
    const desktop::ColorScheme reported = desktop::ColorSchemeWatch::instance().current();
    if (reported == desktop::ColorScheme::none) return std::nullopt;
    return color_scheme_enum::of(reported);
}

std::unique_ptr<QTimer> start_appearance_follow_timer(std::shared_ptr<AppearanceTargets> targets,
                                                      std::shared_ptr<const settings::Settings> settings) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(appearance_poll_interval);
    // The callback shares ownership of both objects, so they live as long as the timer; destroying
    // the returned timer ends the following.
    QObject::connect(timer.get(), &QTimer::timeout, [targets = std::move(targets), settings = std::move(settings)] {
        targets->follow_system(settings->preferences.appearance);
    });
    timer->start();
    return timer;
}

}  // namespace reelwarden::ui::shell
