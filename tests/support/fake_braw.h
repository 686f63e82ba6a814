/*
 * Stands in for the camera SDK by handing out a factory, codec, clip, frames and jobs that all
 * refer back to one FakeBraw, which holds the test's settings and records what was called. A read
 * job started from the clip runs on a new thread and passes a frame to the callback; the frame can
 * create a decode job, which runs on another thread and passes back an image. The codec owns those
 * threads and joins them when flushed or released. The callback therefore has to be set before a
 * read is submitted, and the FakeBraw has to outlive every object it gave out.
 */
#pragma once
// A deterministic Blackmagic RAW backend for the tests: every submitted job runs its callback on a
// thread of its own, any step can be made to fail with a chosen code, and releases are counted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/braw_sdk.h"

namespace reelwarden::testing {

namespace sdk = media::braw_sdk;

// The create, submit, open and set codes are returned by the call itself, and a failing one stops
// that step before it has an effect. read_result and process_result arrive later, through the
// callback.
struct FakeBrawSteps {
    sdk::Result create_codec = sdk::ok, open_clip = sdk::ok, set_callback = sdk::ok;
    sdk::Result create_read_job = sdk::ok, submit_read = sdk::ok, read_result = sdk::ok;
    sdk::Result create_decode_job = sdk::ok, submit_decode = sdk::ok, process_result = sdk::ok;
    bool short_image = false;  // one byte fewer than width × height × 4
};

// The defaults make a clip of two seconds (48 frames at 24 per second). The height has no getter
// on the clip and shows only in the size of a decoded image.
struct FakeBrawClip {
    std::uint32_t width = 6144, height = 3240;
    float frame_rate = 24;
    std::uint64_t frame_count = 48;
    std::map<std::string, sdk::Variant> metadata;  // absent keys fail the read
};

class FakeBraw {
public:
    // Job threads read steps and clip without a lock, so set both before submitting a job. The
    // submit codes are copied when a job is created; the result codes, the clip's size and
    // short_image are read when it runs.
    FakeBrawSteps steps;
    FakeBrawClip clip;

    // The backend's entry point.
    sdk::FactoryEntry entry() {
        return [this]() -> sdk::Factory* {
            ++factories_made;
            return new Factory(*this);
        };
    }

    // Atomic because a decode job may be created, and jobs released, on job threads. A job whose
    // submit failed still counts as made, so the two job counts match only once it too is
    // released.
    std::atomic<int> factories_made = 0, jobs_made = 0, jobs_released = 0;
    // Holds "clip", "codec" and "factory" in the order they were released; jobs are only counted.
    // Like the getters below, it returns a copy under the lock, since job threads may still be
    // appending.
    std::vector<std::string> releases() {
        std::lock_guard lock(mutex_);
        return releases_;
    }
    std::vector<std::string> keys_read() {
        std::lock_guard lock(mutex_);
        return keys_read_;
    }
    // The system may reuse the id of a joined thread, so the set can be smaller than the number of
    // callbacks.
    std::set<std::thread::id> callback_threads() {
        std::lock_guard lock(mutex_);
        return callback_threads_;
    }
    std::vector<std::uint32_t> scales_set() {
        std::lock_guard lock(mutex_);
        return scales_;
    }
    std::u16string opened_path() {
        std::lock_guard lock(mutex_);
        return opened_path_;
    }

    // A frame whose metadata is `clip.metadata`, for reading values directly.
    class Frame final : public sdk::Frame {
    public:
        Frame(FakeBraw& owner, sdk::Callback* callback, std::uint64_t index,
              std::function<void(std::function<void()>)> run)
            : owner_(owner), callback_(callback), index_(index), run_(std::move(run)) {}
        // For metadata only: run_ stays empty, so submitting a decode job made from this frame
        // would throw std::bad_function_call.
        explicit Frame(FakeBraw& owner) : owner_(owner), callback_(nullptr), index_(0) {}
        sdk::Result get_metadata(const std::u16string& key, sdk::Variant& value) override {
            const std::string narrow(key.begin(), key.end());  // the keys are ASCII
            // Noted before the lookup, so keys_read() also lists keys the clip lacks.
            owner_.note(owner_.keys_read_, narrow);
            const auto found = owner_.clip.metadata.find(narrow);
            if (found == owner_.clip.metadata.end()) return sdk::Result(0x80004005);
            value = found->second;
            return sdk::ok;
        }
        sdk::Result set_resolution_scale(std::uint32_t scale) override {
            scale_ = scale;
            owner_.note(owner_.scales_, scale);
            return sdk::ok;
        }
        sdk::Result set_resource_format(std::uint32_t format) override {
            format_ = format;
            return sdk::ok;
        }
        sdk::Result create_job_decode_and_process_frame(sdk::Job*& job) override {
            if (sdk::failed(owner_.steps.create_decode_job)) return owner_.steps.create_decode_job;
            // Each step halves both sides, rounding down: 6144 × 3240 at an eighth is shifted by 3
            // to 768 × 405. An unrecognised scale gives full size.
            const int shift = scale_ == sdk::scale_eighth    ? 3
                              : scale_ == sdk::scale_quarter ? 2
                              : scale_ == sdk::scale_half    ? 1
                                                             : 0;
            auto* decode = new Job(owner_, owner_.steps.submit_decode, run_);
            // Captures copies and the owner, never the frame itself: the frame lives on the read
            // job's stack and is gone once read_complete returns, perhaps before this runs. Scale
            // and format are fixed here, so setting them later does not change this job.
            decode->work = [&owner = owner_, callback = callback_, decode, shift, index = index_,
                            rgba = format_ == sdk::format_rgba_u8] {
                Image image(owner.clip.width >> shift, owner.clip.height >> shift, index, rgba,
                            owner.steps.short_image);
                owner.note_thread();
                callback->process_complete(decode, owner.steps.process_result, &image);
            };
            job = decode;
            return sdk::ok;
        }

    private:
        FakeBraw& owner_;
        sdk::Callback* callback_;
        std::uint64_t index_;
        std::function<void(std::function<void()>)> run_;
        std::uint32_t scale_ = sdk::scale_full, format_ = 0;
    };

private:
    // RGBA pixels (x, y, frame index, 255) of a decoded frame.
    class Image final : public sdk::ProcessedImage {
    public:
        Image(std::uint32_t width, std::uint32_t height, std::uint64_t index, bool rgba, bool short_by_one)
            : width_(width), height_(height), short_(short_by_one) {
            if (!rgba) return;  // another format was asked for: no pixels
            pixels_.resize(std::size_t{width} * height * 4);
            for (std::uint32_t y = 0; y < height; ++y)
                for (std::uint32_t x = 0; x < width; ++x) {
                    auto* p = &pixels_[(std::size_t{y} * width + x) * 4];
                    // Each value keeps its low 8 bits: x = 300, y = 2 in frame 5 gives (44, 2, 5,
                    // 255), and frames 256 apart look the same.
                    p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = std::uint8_t(index), p[3] = 255;
                }
        }
        std::uint32_t width() const override { return width_; }
        std::uint32_t height() const override { return height_; }
        std::uint32_t resource_size_bytes() const override {
            // Only the reported size shrinks, the buffer stays whole: 768 × 405 gives 1244159
            // instead of 1244160. An image without pixels stays at 0 rather than wrapping round.
            return std::uint32_t(pixels_.size()) - (short_ && !pixels_.empty() ? 1 : 0);
        }
        const void* resource() const override { return pixels_.empty() ? nullptr : pixels_.data(); }

    private:
        std::uint32_t width_, height_;
        bool short_;
        std::vector<std::uint8_t> pixels_;
    };

    class Job final : public sdk::Job {
    public:
        Job(FakeBraw& owner, sdk::Result submit_result, std::function<void(std::function<void()>)> run)
            : owner_(owner), submit_result_(submit_result), run_(std::move(run)) {
            ++owner_.jobs_made;
        }
        sdk::Result submit() override {
            if (sdk::failed(submit_result_)) return submit_result_;
            // Passes a copy of work, because the callback may release the job, which would
            // otherwise destroy the closure while it is running. A failed submit returns above, so
            // no callback follows it.
            run_(work);
            return sdk::ok;
        }
        void release() override {
            ++owner_.jobs_released;
            delete this;
        }
        std::function<void()> work;

    private:
        FakeBraw& owner_;
        sdk::Result submit_result_;
        std::function<void(std::function<void()>)> run_;
    };

    // Declared early because Clip keeps a reference to it; Clip's create_job_read_frame is defined
    // after the class, where Codec is complete.
    class Codec;

    class Clip final : public sdk::Clip {
    public:
        Clip(FakeBraw& owner, Codec& codec) : owner_(owner), codec_(codec) {}
        sdk::Result get_width(std::uint32_t& width) override {
            width = owner_.clip.width;
            return sdk::ok;
        }
        sdk::Result get_frame_rate(float& rate) override {
            rate = owner_.clip.frame_rate;
            return sdk::ok;
        }
        sdk::Result get_frame_count(std::uint64_t& count) override {
            count = owner_.clip.frame_count;
            return sdk::ok;
        }
        sdk::Result create_job_read_frame(std::uint64_t index, sdk::Job*& job) override;
        void release() override {
            owner_.note(owner_.releases_, std::string("clip"));
            delete this;
        }

    private:
        FakeBraw& owner_;
        Codec& codec_;
    };

    class Codec final : public sdk::Codec {
    public:
        explicit Codec(FakeBraw& owner) : owner_(owner) {}
        sdk::Result open_clip(const std::u16string& path, sdk::Clip*& clip) override {
            {
                // Recorded even when opening is set to fail.
                std::lock_guard lock(owner_.mutex_);
                owner_.opened_path_ = path;
            }
            if (sdk::failed(owner_.steps.open_clip)) return owner_.steps.open_clip;
            clip = new Clip(owner_, *this);
            return sdk::ok;
        }
        sdk::Result set_callback(sdk::Callback* callback) override {
            if (sdk::failed(owner_.steps.set_callback)) return owner_.steps.set_callback;
            callback_ = callback;
            return sdk::ok;
        }
        // Joins every job's thread, also those started by callbacks meanwhile.
        sdk::Result flush_jobs() override {
            while (true) {
                std::vector<std::thread> running;
                {
                    std::lock_guard lock(mutex_);
                    // The list is swapped out and joined without the lock, since a running
                    // callback may need it in run() to submit another job. That job is listed
                    // before its parent thread ends, so the next pass finds it: a read, then its
                    // decode, then an empty list. Calling this from a job's own thread would make
                    // it join itself.
                    running.swap(threads_);
                }
                if (running.empty()) return sdk::ok;
                for (auto& thread : running) thread.join();
            }
        }
        void release() override {
            // Threads still use this codec's callback and list, so they must finish before it is
            // deleted.
            flush_jobs();
            owner_.note(owner_.releases_, std::string("codec"));
            delete this;
        }
        void run(std::function<void()> work) {
            std::lock_guard lock(mutex_);
            threads_.emplace_back(std::move(work));
        }
        sdk::Callback* callback() const { return callback_; }

    private:
        FakeBraw& owner_;
        sdk::Callback* callback_ = nullptr;
        std::mutex mutex_;
        std::vector<std::thread> threads_;
    };

    class Factory final : public sdk::Factory {
    public:
        explicit Factory(FakeBraw& owner) : owner_(owner) {}
        sdk::Result create_codec(sdk::Codec*& codec) override {
            if (sdk::failed(owner_.steps.create_codec)) return owner_.steps.create_codec;
            codec = new Codec(owner_);
            return sdk::ok;
        }
        void release() override {
            owner_.note(owner_.releases_, std::string("factory"));
            delete this;
        }

    private:
        FakeBraw& owner_;
    };

    template <class T>
    void note(std::vector<T>& list, T value) {
        // Not recursive, so callers must not already hold mutex_. It is separate from the codec's
        // mutex, which guards the thread list.
        std::lock_guard lock(mutex_);
        list.push_back(std::move(value));
    }
    void note_thread() {
        std::lock_guard lock(mutex_);
        callback_threads_.insert(std::this_thread::get_id());
    }

    std::mutex mutex_;
    std::vector<std::string> releases_, keys_read_;
    std::vector<std::uint32_t> scales_;
    std::set<std::thread::id> callback_threads_;
    std::u16string opened_path_;
};

inline sdk::Result FakeBraw::Clip::create_job_read_frame(std::uint64_t index, sdk::Job*& job) {
    if (sdk::failed(owner_.steps.create_read_job)) return owner_.steps.create_read_job;
    // Refers to the codec, not the clip, so the clip may be released while a job runs. The frame
    // gets the same function, which puts its decode threads on the list that flush_jobs joins.
    const auto run = [&codec = codec_](std::function<void()> work) { codec.run(std::move(work)); };
    auto* read = new Job(owner_, owner_.steps.submit_read, run);
    read->work = [&owner = owner_, &codec = codec_, read, index, run] {
        // Valid only until read_complete returns, so the callback must create its decode job
        // before then.
        Frame frame(owner, codec.callback(), index, run);
        owner.note_thread();
        codec.callback()->read_complete(read, owner.steps.read_result,
                                        sdk::failed(owner.steps.read_result) ? nullptr : &frame);
    };
    job = read;
    return sdk::ok;
}

}  // namespace reelwarden::testing
