/*
 * Carries out queued sidecar writes on one detached thread. start_xmp_writer creates the channel,
 * gives its receiving end to the thread and returns the sending end. The loop hands each write to
 * write_sidecar, logs a failure and passes the outcome to the write's callback.
 */
#include "xmp/writer.h"

#include "base/logging.h"
#include "base/utf8_path.h"
#include "platform/file_ops.h"
#include "platform/thread_start.h"

namespace reelwarden::xmp {
namespace {

WriteOutcome write_sidecar(const exiftool::ExifToolCell& cell, const SidecarWrite& message) {
    // Checked before the wait below, so a read-only sidecar is refused at once even while ExifTool
    // is starting.
    if (platform::has_read_only_attribute(message.path)) return std::unexpected(std::string(sidecar_read_only));
    // Waiting here, not failing, keeps the edits made in the first moments after start-up.
    const std::shared_ptr<exiftool::ExifToolPool> pool = cell.wait();
    if (!pool) return std::unexpected(std::string(metadata_unavailable));
    auto written = pool->write_tags(message.path, message.writes, false);
    if (!written) return std::unexpected(exiftool::describe(written.error()));
    return {};
}

}  // namespace

bool XmpWriter::send(SidecarWrite write) { return sender_.send(std::move(write)); }

void XmpWriter::flush() {
    auto [reply, answer] = base::make_channel<std::monostate>(1);
    if (!sender_.send(SidecarFlush{std::move(reply)})) return;
    answer.recv();  // the answer, or none when the writer dropped the message
}

void xmp_writer_thread_main(base::Receiver<XmpWriterMessage> messages, std::shared_ptr<exiftool::ExifToolCell> cell) {
    const auto log = base::logging::get("reelwarden::xmp");
    while (auto message = messages.recv()) {
        if (auto* flush = std::get_if<SidecarFlush>(&*message)) {
            // One thread takes the messages in order, so reaching the flush already means that the
            // earlier writes are done.
            flush->reply.send(std::monostate{});
            continue;
        }
        auto& write = std::get<SidecarWrite>(*message);
        WriteOutcome outcome;
        // An exception leaving the thread's function would end the program; here it becomes the
        // outcome of this one write.
        try {
            outcome = write_sidecar(*cell, write);
        } catch (const std::exception& error) {
            outcome = std::unexpected(std::string(error.what()));
        }
        if (!outcome) log->warn("XMP write failed for {}: {}", base::display_path(write.path), outcome.error());
        // Runs outside the try block, so the callback must not throw.
        if (write.reply) write.reply(outcome);
    }
}

XmpWriter start_xmp_writer(std::shared_ptr<exiftool::ExifToolCell> cell) {
    auto [sender, receiver] = base::make_channel<XmpWriterMessage>();
    std::jthread thread = platform::start_named_thread(
        "xmp-writer", "spawn xmp-writer thread", [receiver = std::move(receiver), cell = std::move(cell)]() mutable {
            xmp_writer_thread_main(std::move(receiver), std::move(cell));
        });
    // Otherwise the jthread's destructor would join a thread that waits for the last sender to go,
    // while this function still holds one.
    thread.detach();
    return XmpWriter(std::move(sender));
}

}  // namespace reelwarden::xmp
