#pragma once
// Channels between threads: any number of senders, one receiving end, optionally bounded.
// Sending fails once the receiving end is gone; receiving ends once every sender is gone and the
// queue is empty. Both ends may be used from any thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace reelwarden::base {

namespace detail {
template <class T>
struct ChannelState {
    std::mutex mutex;
    std::condition_variable readable;
    std::condition_variable writable;
    std::deque<T> items;
    std::optional<std::size_t> bound;
    std::size_t senders = 1;
    bool receiver_alive = true;
    std::function<void()> on_ready;  // run after each send, outside the lock, on the sender's thread
};
}  // namespace detail

template <class T>
class Sender {
public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Sender(const Sender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    Sender(Sender&& other) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        if (--state_->senders == 0) state_->readable.notify_all();
    }

    // False (and the value dropped) when the receiving end is gone; waits while a bounded channel is full.
    bool send(T value) {
        std::function<void()> notify;
        {
            std::unique_lock lock(state_->mutex);
            state_->writable.wait(lock, [&] {
                return !state_->receiver_alive || !state_->bound || state_->items.size() < *state_->bound;
            });
            if (!state_->receiver_alive) return false;
            state_->items.push_back(std::move(value));
            notify = state_->on_ready;
        }
        state_->readable.notify_one();
        if (notify) notify();
        return true;
    }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            Receiver closing(std::move(*this));  // closes the end held so far
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() {
        if (!state_) return;
        std::deque<T> dropped;  // destroyed outside the lock
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->on_ready = nullptr;
            dropped.swap(state_->items);
        }
        state_->writable.notify_all();
    }

    // Waits for a value; none once the queue is empty and every sender is gone.
    std::optional<T> recv() {
        std::unique_lock lock(state_->mutex);
        state_->readable.wait(lock, [&] { return !state_->items.empty() || state_->senders == 0; });
        return take(lock);
    }

    // As recv, but gives up after `timeout`.
    template <class Rep, class Period>
    std::optional<T> recv_for(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(state_->mutex);
        state_->readable.wait_for(lock, timeout, [&] { return !state_->items.empty() || state_->senders == 0; });
        return take(lock);
    }

    // A value if one is queued now.
    std::optional<T> try_recv() {
        std::unique_lock lock(state_->mutex);
        return take(lock);
    }

    // True once the queue is empty and every sender is gone.
    bool closed() const {
        std::lock_guard lock(state_->mutex);
        return state_->items.empty() && state_->senders == 0;
    }

    // `notify` runs on the sending thread after each value sent (used to wake an event loop).
    void set_on_ready(std::function<void()> notify) {
        std::lock_guard lock(state_->mutex);
        state_->on_ready = std::move(notify);
    }

private:
    std::optional<T> take(std::unique_lock<std::mutex>& lock) {
        if (state_->items.empty()) return std::nullopt;
        std::optional<T> value(std::move(state_->items.front()));
        state_->items.pop_front();
        lock.unlock();
        state_->writable.notify_one();
        return value;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

// A new channel; `bound` limits how many values may wait in it.
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::optional<std::size_t> bound = std::nullopt) {
    auto state = std::make_shared<detail::ChannelState<T>>();
    state->bound = bound;
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace reelwarden::base
