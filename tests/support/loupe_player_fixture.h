#pragma once
// A loupe player whose playback thread is the test: it keeps the command channel the player opens.
#include <memory>
#include <optional>
#include <thread>

#include "support/gui_application.h"
#include "ui/loupe/loupe_player.h"

namespace reelwarden::testing {

struct LoupePlayerFixture {
    LoupePlayerFixture() {
        gui_application();
        player = std::make_unique<ui::loupe::LoupePlayer>(
            state, nullptr,
            [this](base::Receiver<media::PlaybackCommand> sent, media::EventPoster) {
                commands.emplace(std::move(sent));
                return std::jthread();
            },
            nullptr, nullptr);
    }
    ui::loupe::LoupeWindowState state{nullptr};
    std::optional<base::Receiver<media::PlaybackCommand>> commands;
    std::unique_ptr<ui::loupe::LoupePlayer> player;
};

}  // namespace reelwarden::testing
