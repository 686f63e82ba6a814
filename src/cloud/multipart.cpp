#include "cloud/multipart.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <span>
#include <thread>

#include "base/channel.h"
#include "base/xml_escape.h"
#include "base/xxh64.h"
#include "cloud/s3.h"
#include "cloud/s3_xml.h"
#include "cloud/upload_queue.h"
#include "platform/file_io.h"

namespace reelwarden::cloud {
namespace {

struct PartItem {
    std::uint32_t number = 0;
    std::string bytes;
};

struct MultipartRun {
    MultipartRun(UploadQueue& queue, const S3Client& client, const Job& job)
        : queue(queue), client(client), upload_id(*job.upload_id), size(job.size), working(job) {}

    UploadQueue& queue;
    const S3Client& client;
    std::string upload_id;
    std::uint64_t size = 0;

    std::mutex job_lock;
    Job working;

    std::mutex stop_lock;
    std::optional<UploadFailure> stop_reason;

    std::atomic<std::uint64_t> sent_bytes = 0;

    std::mutex receive_lock;
    std::optional<base::Receiver<PartItem>> parts;

    void stop(UploadFailure failure) {
        std::lock_guard lock(stop_lock);
        if (!stop_reason) stop_reason = std::move(failure);
    }
    bool stopped() {
        std::lock_guard lock(stop_lock);
        return stop_reason.has_value();
    }
};

std::string trim_quotes(std::string_view etag) {
    while (etag.starts_with('"')) etag.remove_prefix(1);
    while (etag.ends_with('"')) etag.remove_suffix(1);
    return std::string(etag);
}

std::optional<std::uint32_t> part_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Part number → ETag of a part listing; only this one page is read.
std::map<std::uint32_t, std::string> listed_parts(std::string_view body) {
    std::map<std::uint32_t, std::string> listed;
    for (const auto& part : xml_records_at(body, {"ListPartsResult", "Part"})) {
        const auto number = part.find("PartNumber");
        const auto etag = part.find("ETag");
        if (number != part.end() && etag != part.end())
            if (const auto parsed = part_number(number->second)) listed[*parsed] = etag->second;
    }
    return listed;
}

std::string completion_document(const std::vector<UploadPart>& parts) {
    std::string document = "<CompleteMultipartUpload>";
    for (const UploadPart& part : parts)
        document += fmt::format("<Part><PartNumber>{}</PartNumber><ETag>{}</ETag></Part>", part.number,
                                base::xml_escaped(part.etag));
    return document + "</CompleteMultipartUpload>";
}

// Error codes a provider may put in a 200 answer to the completion that only ask to try again.
bool is_passing_completion_error(std::string_view code) {
    return code == "InternalError" || code == "SlowDown" || code == "ServiceUnavailable" || code == "RequestTimeout";
}

void upload_part_worker(MultipartRun& run) {
    for (;;) {
        std::optional<PartItem> item;
        {
            std::lock_guard lock(run.receive_lock);
            item = run.parts->recv();
        }
        if (!item) return;
        if (auto state = run.queue.job_state(run.working.id)) run.stop(std::move(*state));
        if (run.stopped()) continue;  // after a stop the workers only empty the queue

        const std::uint64_t length = item->bytes.size();
        auto answer = s3_request(run.client, "PUT", run.working.key,
                                 {{"partNumber", std::to_string(item->number)}, {"uploadId", run.upload_id}}, {},
                                 item->bytes);
        item->bytes = {};
        std::optional<std::string> etag;
        if (answer) {
            if (const auto found = answer->headers.find("etag"); found != answer->headers.end())
                etag = found->second;
            else
                answer = std::unexpected(S3Error{"", "no ETag for the part", answer->status});
        }
        if (!answer) {
            run.stop(classify_upload_error(answer.error()));
            continue;
        }
        {
            std::lock_guard lock(run.job_lock);
            auto& parts = run.working.parts;
            parts.push_back({item->number, std::move(*etag)});
            std::stable_sort(parts.begin(), parts.end(), [](const UploadPart& a, const UploadPart& b) {
                return a.number != b.number ? a.number < b.number : a.etag < b.etag;
            });
            run.queue.record_progress(run.working);
        }
        const std::uint64_t sent = run.sent_bytes.fetch_add(length) + length;
        run.queue.set_running_bytes(std::min(sent, run.size));
    }
}

// What the resume check found of a recorded upload.
enum class RecordedUpload {
    Listed,       // the parts the provider lists with their recorded ETags are kept
    Gone,         // the provider no longer knows it
    NotListable,  // the provider lists no parts: what it holds cannot be known
};

// The resume check: keeps only the recorded parts that the provider lists with the same ETag.
std::expected<RecordedUpload, UploadFailure> check_recorded_parts(const S3Client& client, Job& job) {
    auto answer = s3_request(client, "GET", job.key, {{"uploadId", *job.upload_id}}, {}, {});
    if (!answer) {
        if (answer.error().status == 404) return RecordedUpload::Gone;
        if (is_not_supported(answer.error())) return RecordedUpload::NotListable;
        return std::unexpected(classify_upload_error(answer.error()));
    }
    const auto listed = listed_parts(answer->body);
    std::erase_if(job.parts, [&](const UploadPart& part) {
        const auto found = listed.find(part.number);
        return found == listed.end() || trim_quotes(found->second) != trim_quotes(part.etag);
    });
    if (job.part_size == 0) job.part_size = default_part_size;
    return RecordedUpload::Listed;
}

std::expected<void, UploadFailure> create_upload(UploadQueue& queue, const S3Client& client, Job& job,
                                                 const std::vector<HeaderPair>& headers) {
    auto answer = s3_request(client, "POST", job.key, {{"uploads", ""}}, headers, {});
    if (!answer) return std::unexpected(classify_upload_error(answer.error()));
    auto upload_id = xml_text_at(answer->body, {"InitiateMultipartUploadResult", "UploadId"});
    if (!upload_id)
        return std::unexpected(classify_upload_error(S3Error{"", "no upload id in the answer", answer->status}));
    job.upload_id = std::move(*upload_id);
    job.part_size = new_part_size(job.size);
    job.parts.clear();
    queue.record_progress(job);
    return {};
}

void drop_upload(UploadQueue& queue, Job& job) {
    job.upload_id.reset();
    job.parts.clear();
    queue.record_progress(job);
}

// The recorded upload resumed when the provider still has it, else a new one created.
std::expected<void, UploadFailure> resume_or_create(UploadQueue& queue, const S3Client& client, Job& job,
                                                    const std::vector<HeaderPair>& create_headers) {
    if (job.upload_id) {
        auto recorded = check_recorded_parts(client, job);
        if (!recorded) return std::unexpected(recorded.error());
        // An upload whose parts cannot be listed is given up as a gone one is: aborted where the provider
        // can abort it, and begun again, since asking again would get the same answer on every retry.
        if (*recorded == RecordedUpload::NotListable) queue.abort_later(job);
        if (*recorded != RecordedUpload::Listed) {
            job.upload_id.reset();
            job.parts.clear();
        }
    }
    if (!job.upload_id) return create_upload(queue, client, job, create_headers);
    return {};
}

// A part's bytes, read at its offset; what went wrong otherwise.
std::expected<std::string, std::string> read_part(platform::File& file, std::uint64_t offset, std::uint64_t length) {
    std::string bytes(length, '\0');
    const std::span<std::byte> whole = std::as_writable_bytes(std::span(bytes));
    for (std::size_t got = 0; got < whole.size();) {
        const auto read = file.read_at(offset + got, whole.subspan(got));
        if (!read) return std::unexpected(read.error().text);
        if (*read == 0) return std::unexpected("the file ends before its recorded size");
        got += *read;
    }
    return bytes;
}

bool is_stored(MultipartRun& run, std::uint32_t number) {
    std::lock_guard lock(run.job_lock);
    return std::any_of(run.working.parts.begin(), run.working.parts.end(),
                       [&](const UploadPart& part) { return part.number == number; });
}

// Reads the whole file once, in order, into the checksum, and hands each part not stored yet to the
// workers, until the end, a read error or a stop. The read error's text, if any.
std::optional<std::string> read_and_hand_parts(MultipartRun& run, platform::File& file, base::Xxh64& checksum,
                                               base::Sender<PartItem>& sending) {
    const std::uint64_t part_size = run.working.part_size;
    const auto count = static_cast<std::uint32_t>(run.size / part_size + (run.size % part_size != 0));
    for (std::uint32_t number = 1; number <= count; ++number) {
        const std::uint64_t offset = std::uint64_t(number - 1) * part_size;
        auto bytes = read_part(file, offset, std::min(part_size, run.size - offset));
        if (!bytes) return std::move(bytes.error());
        checksum.update(std::as_bytes(std::span(*bytes)));
        const bool stored = is_stored(run, number);
        if (!stored)
            if (auto state = run.queue.job_state(run.working.id)) run.stop(std::move(*state));
        if (run.stopped()) break;
        if (!stored) sending.send(PartItem{number, std::move(*bytes)});
    }
    return std::nullopt;
}

// What sending the parts left: the file's checksum as far as it was read, and why the run ended early.
struct SentParts {
    std::uint64_t checksum = 0;
    std::optional<std::string> read_error;
    std::optional<UploadFailure> stop_reason;
};

// Sends the parts not stored yet by the workers; `job` takes the parts they stored.
SentParts send_parts(UploadQueue& queue, const S3Client& client, Job& job, platform::File& file) {
    MultipartRun run(queue, client, job);
    run.sent_bytes = job.parts.size() * job.part_size;
    queue.set_running_bytes(std::min<std::uint64_t>(run.sent_bytes, job.size));
    auto [sender, receiver] = base::make_channel<PartItem>(handed_parts);
    run.parts.emplace(std::move(receiver));
    std::optional<base::Sender<PartItem>> sending(std::move(sender));

    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < part_workers; ++i) workers.emplace_back([&run] { upload_part_worker(run); });
    base::Xxh64 checksum;
    SentParts sent;
    sent.read_error = read_and_hand_parts(run, file, checksum, *sending);
    sending.reset();  // the workers end once the queue is empty
    sent.checksum = checksum.digest();
    for (auto& worker : workers) worker.join();
    job = run.working;
    sent.stop_reason = run.stop_reason;
    return sent;
}

// Asks the provider to join the stored parts into the object.
std::expected<void, UploadFailure> complete_upload(UploadQueue& queue, const S3Client& client, Job& job) {
    // Recorded before it goes out: an object found after a quit or a crash during the completion is this
    // job's upload, and its upload id no longer open.
    queue.record_sent(job);
    auto answer = s3_request(client, "POST", job.key, {{"uploadId", *job.upload_id}}, {},
                             completion_document(job.parts));
    if (is_final_answer(answer) && !(answer && xml_text_at(answer->body, {"Error", "Code"})))
        queue.record_answered(job);
    const auto dropped_by_provider = [&] {
        drop_upload(queue, job);
        return std::unexpected(
            UploadFailure::transient("the provider dropped the unfinished upload; starting it again"));
    };
    if (!answer) {
        if (answer.error().code == "NoSuchUpload") return dropped_by_provider();
        return std::unexpected(classify_upload_error(answer.error()));
    }
    // A 200 answer may still carry an error document: the completion failed after it had begun.
    if (const auto code = xml_text_at(answer->body, {"Error", "Code"})) {
        if (*code == "NoSuchUpload") return dropped_by_provider();
        const S3Error error{*code, xml_text_at(answer->body, {"Error", "Message"}).value_or(""), answer->status};
        if (is_passing_completion_error(*code))
            return std::unexpected(UploadFailure::transient(http_error_text(error)));
        return std::unexpected(classify_upload_error(error));
    }
    // Completed: nothing is left open to abort, and the file keeps that, so that a check of the object that
    // fails next is all that is tried again.
    job.upload_id.reset();
    job.parts.clear();
    job.completed = true;
    queue.record_progress(job);
    return {};
}

}  // namespace

std::uint64_t new_part_size(std::uint64_t size) {
    return std::max(smallest_part_size, size / most_parts + (size % most_parts != 0));
}

std::expected<void, UploadFailure> upload_multipart(UploadQueue& queue, const S3Client& client, Job& job,
                                                    const std::vector<HeaderPair>& create_headers) {
    if (auto begun = resume_or_create(queue, client, job, create_headers); !begun) return begun;
    auto file = platform::File::open_for_reading(job.path);
    if (!file) return std::unexpected(unreadable_file(job.path, file.error().text));
    const SentParts sent = send_parts(queue, client, job, *file);

    // Removed meanwhile, whatever stopped the run first (a pause, a failed part) or while its last parts
    // were sent: the upload is not completed; the job keeps its upload id, and the upload thread aborts it
    // once the attempt has ended.
    if (auto state = queue.job_state(job.id); state && state->kind == UploadFailure::Kind::Removed)
        return std::unexpected(*state);
    if (sent.read_error) return std::unexpected(unreadable_file(job.path, *sent.read_error));
    if (sent.stop_reason) return std::unexpected(*sent.stop_reason);
    if (job.xxh64 && !same_checksum(*job.xxh64, base::checksum_text(sent.checksum))) {
        queue.abort_later(job);
        drop_upload(queue, job);
        return std::unexpected(file_reads_differently(job.path));
    }
    return complete_upload(queue, client, job);
}

}  // namespace reelwarden::cloud
