// Follows a real ingest in the transfer window, for looking at it:
//   transfer_scene clean|full|lost [light|dark] --out DIR
// Makes a temporary card (one large file among small ones), starts the transfer through the controller and
// saves the window at the start, in the middle and at the end (DIR/<scenario>-<scheme>-<moment>.png).
// "full" puts the backup on an 8 MiB tmpfs, "lost" puts the card on a tmpfs and unmounts it mid-run; both
// need root. Ends with 0 once the last picture is saved, 1 on a failure, 77 when a facility is missing.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <fmt/format.h>
#include <random>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "support/engine_fixture.h"
#include "ui/style_palette.h"
#include "ui/transfer/transfer_controller.h"
#include "ui/window_host.h"

namespace {

using namespace reelwarden;

// A file of `size` bytes written in pieces, so a large one needs no buffer of its size.
plan::ScannedFile write_source(const std::filesystem::path& path, std::uint64_t size, base::MediaKind kind,
                               std::uint32_t seed) {
    std::filesystem::create_directories(path.parent_path());
    FILE* out = std::fopen(path.c_str(), "wb");
    const std::string block = reelwarden::testing::random_bytes(1 << 20, seed);
    for (std::uint64_t left = size; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        std::fwrite(block.data(), 1, n, out);
        left -= n;
    }
    std::fclose(out);
    plan::ScannedFile file;
    file.path = path;
    const auto parts = plan::split_file_name(path.filename().string());
    file.stem = parts.stem;
    file.ext = parts.ext;
    file.size = size;
    file.kind = kind;
    return file;
}

int usage() {
    std::fprintf(stderr, "usage: transfer_scene clean|full|lost [light|dark] --out DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string scenario, out;
    bool dark = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "clean" || argument == "full" || argument == "lost")
            scenario = argument;
        else if (argument == "light")
            dark = false;
        else if (argument == "dark")
            dark = true;
        else if (argument == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return usage();
    }
    if (scenario.empty() || out.empty()) return usage();
    if (geteuid() != 0) {
        std::fprintf(stderr, "transfer_scene: the card and the drives are tmpfs mounts, which need root\n");
        return 77;
    }

    // Card and drives in memory: the large file is read and written at the speed of a fast card.
    reelwarden::testing::TempDir dir;
    reelwarden::testing::TmpfsMount card_mount(dir / "A001", "400m");
    reelwarden::testing::TmpfsMount primary_mount(dir / "Shuttle A", "400m");
    reelwarden::testing::TmpfsMount backup_mount(dir / "Shuttle B", scenario == "full" ? "8m" : "400m");
    if (!card_mount.mounted() || !primary_mount.mounted() || !backup_mount.mounted())
        return std::fprintf(stderr, "transfer_scene: tmpfs cannot be mounted here\n"), 77;
    const std::filesystem::path card = card_mount.path();
    const std::filesystem::path backup = backup_mount.path();
    std::vector<plan::ScannedFile> files;
    for (int i = 1; i <= 3; ++i)
        files.push_back(write_source(card / "DCIM/100MSDCF" / fmt::format("DSC0{:04}.JPG", i), 2'400'000,
                                     base::MediaKind::Jpeg, i));
    files.push_back(write_source(card / "PRIVATE/M4ROOT/CLIP/C0001.MP4", scenario == "full" ? 3'000'000 : 300'000'000,
                                 base::MediaKind::Video, 10));
    for (int i = 2; i <= 4; ++i)
        files.push_back(write_source(card / "PRIVATE/M4ROOT/CLIP" / fmt::format("C{:04}.MP4", i), 3'000'000,
                                     base::MediaKind::Video, 10 + i));
    files.push_back(write_source(card / "AUDIO/ZOOM0001.WAV", 1'500'000, base::MediaKind::Audio, 30));

    transfer::TransferRequest request;
    request.source_root = card;
    request.source_name = "A001";
    request.source_kind = transfer::SourceKind::MemoryCard;
    request.destination_names = {"Shuttle A", "Shuttle B"};
    request.plan = reelwarden::testing::plan_for(files, dir / "Shuttle A", backup);
    request.plan.primary[3].dest_path = request.plan.primary[3].dest_path.parent_path() / "Interview_0001.MP4";
    request.source_files = files;
    request.verification = settings::Verification::SourceAndDestination;
    request.open_mode = settings::OpenMode::DontOpen;

    ui::WindowHost host(QUrl(QStringLiteral("qrc:/Reelwarden/ui/transfer/TransferWindow.qml")));
    host.global<ui::StylePalette>().set_color_scheme(dark ? 1 : 2);
    ui::transfer::TransferWindowState state;
    ui::transfer::TransferController controller(state);
    auto window = host.window();
    if (!window) return std::fprintf(stderr, "%s\n", window.error().c_str()), 1;
    (*window)->setProperty("window_state", QVariant::fromValue(&state));
    controller.on_show = [&] { (*window)->show(); };
    (*window)->setPosition(0, 0);
    (*window)->resize(1280, 800);

    const std::string stem = fmt::format("{}/{}-{}-", out, scenario, dark ? "dark" : "light");
    int failures = 0;
    auto shoot = [&](const char* moment) {
        const std::string file = stem + moment + ".png";
        if (!(*window)->grabWindow().save(QString::fromStdString(file))) ++failures;
        std::fprintf(stderr, "saved %s\n", file.c_str());
    };
    bool middle_taken = false;
    bool pulled = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (scenario == "lost" && !pulled && state.current_file_index() >= 4) {
            pulled = true;
            card_mount.unmount();
        }
        if (!middle_taken && state.current_file_index() == 3 && state.current_file_progress() > 0.35) {
            middle_taken = true;
            shoot("middle");
        }
        if (state.finished()) {
            watch.stop();
            QTimer::singleShot(400, [&] {
                shoot("end");
                if (scenario == "full" || scenario == "lost") {
                    state.set_selected_tab(1);
                    QTimer::singleShot(300, [&] {
                        shoot("end-log");
                        app.exit(failures == 0 ? 0 : 1);
                    });
                    return;
                }
                app.exit(failures == 0 ? 0 : 1);
            });
        }
    });
    controller.start_transfer(request, std::nullopt, nullptr);
    QTimer::singleShot(250, [&] {
        shoot("start");
        watch.start();
    });
    return app.exec();
}
