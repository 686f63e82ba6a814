#pragma once
// The "xmp-writer" thread: sidecar writes of the browser and the loupe, carried out one at a time in the
// order they were sent, so the UI thread never waits for ExifTool; and a flush that waits until every
// write sent before it is done.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "exiftool/exiftool.h"

namespace reelwarden::xmp {

// Called once, on the writer thread, with the outcome of one write.
using WriteOutcome = std::expected<void, std::string>;
using WriteDone = std::function<void(const WriteOutcome&)>;

struct SidecarWrite {
    std::filesystem::path path;
    std::vector<exiftool::TagWrite> writes;  // one ExifTool command
    WriteDone reply;                         // may be empty
};

struct SidecarFlush {
    base::Sender<std::monostate> reply;
};

using XmpWriterMessage = std::variant<SidecarWrite, SidecarFlush>;

inline constexpr std::string_view metadata_unavailable = "metadata unavailable (exiftool not running)";
// A sidecar with the read-only attribute is left as it is, as the sidecar editor leaves it: ExifTool would
// replace the file.
inline constexpr std::string_view sidecar_read_only = "read-only: this sidecar can't be written";

// The sending end of the writer thread's queue; copies share it. The thread ends when every copy is gone.
class XmpWriter {
public:
    explicit XmpWriter(base::Sender<XmpWriterMessage> sender) : sender_(std::move(sender)) {}
    // Queues the write; false (and the reply not called) when the thread is gone. Never blocks.
    bool send(SidecarWrite write);
    // Blocks until every message sent before it has been handled; at once when the thread is gone.
    void flush();

private:
    base::Sender<XmpWriterMessage> sender_;
};

// Starts the "xmp-writer" thread; the program ends with "spawn xmp-writer thread" when it cannot.
XmpWriter start_xmp_writer(std::shared_ptr<exiftool::ExifToolCell> cell);

// The thread's body: returns when the queue is closed and empty. A write sent while ExifTool is still
// starting waits for the start to end.
void xmp_writer_thread_main(base::Receiver<XmpWriterMessage> messages, std::shared_ptr<exiftool::ExifToolCell> cell);

}  // namespace reelwarden::xmp
