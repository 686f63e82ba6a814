#pragma once
// Background tasks: a job runs on a thread of its own and its result is handed to a handler on the UI
// thread. A job that throws still delivers a result (an error), so a handler that clears a busy flag
// always runs. Also the pump that drains a worker's result channel on the UI thread.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "base/channel.h"
#include "platform/thread_start.h"

namespace reelwarden::ui::bg {

// Why a job gave no value: it threw.
struct TaskFailed {
    std::string reason;
    bool operator==(const TaskFailed&) const = default;
};

template <class T>
using Outcome = std::expected<T, TaskFailed>;

namespace detail {

void log_failed_task(const TaskFailed& failure);
void log_cannot_schedule(std::string_view reason);

// Qt's event queue hands a queued call to the UI thread under locks inside Qt, which ThreadSanitizer
// cannot see: it took what the posting thread wrote (the result, and the call's storage that
// invokeMethod builds) for a race with the call's run, and each such report, suppressed or not, stalled
// the run for seconds. A lock of ours, held around the post and taken again as the call starts, orders
// the two where every tool sees it.
std::mutex& posting_lock();

// Whether posts may reach the application; changed under posting_lock. Open from the making of each
// application; closed as its end begins, which waits for a post under way: a worker that looked the
// application up just before its end would otherwise post into it half destroyed.
bool& application_accepts_posts();

// Queues `call` to run on the application's (the UI) thread; false when there is no application, it is
// ending, or its event loop refused the call.
template <class Call>
bool post_to_application(Call call) {
    const std::lock_guard posting(posting_lock());
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !application_accepts_posts()) return false;
    return QMetaObject::invokeMethod(
        application,
        [call = std::move(call)]() mutable {
            { const std::lock_guard posted(posting_lock()); }
            call();
        },
        Qt::QueuedConnection);
}

template <class Job>
auto run_catching(Job& job) -> Outcome<std::invoke_result_t<Job&>> {
    try {
        return job();
    } catch (const std::exception& error) {
        return std::unexpected(TaskFailed{error.what()});
    } catch (...) {
        return std::unexpected(TaskFailed{"unknown exception"});
    }
}

// The body of a task's thread: runs `job`, then hands `deliver(outcome)` to the UI thread.
template <class Job, class Deliver>
auto task_body(Job job, Deliver deliver) {
    return [job = std::move(job), deliver = std::move(deliver)]() mutable {
        auto outcome = run_catching(job);
        if (!outcome) log_failed_task(outcome.error());
        // Posted to the application object, which lives on the UI thread for the whole run.
        const bool posted = post_to_application(
            [deliver = std::move(deliver), outcome = std::move(outcome)]() mutable { deliver(std::move(outcome)); });
        if (!posted) log_cannot_schedule("the application has ended or refused the result");
    };
}

// Runs `job` on a new detached thread and `deliver(outcome)` on the UI thread afterwards.
template <class Job, class Deliver>
void start(Job job, Deliver deliver) {
    using Result = std::invoke_result_t<Job&>;
    static_assert(!std::is_void_v<Result>, "a background job returns a value");
    if (!QCoreApplication::instance()) {
        log_cannot_schedule("no application event loop");
        platform::start_detached_thread("failed to spawn thread",
                                        [job = std::move(job)]() mutable { (void)run_catching(job); });
        return;
    }
    platform::start_detached_thread("failed to spawn thread", task_body(std::move(job), std::move(deliver)));
}

}  // namespace detail

// Runs `job()` on its own thread; `handler(Outcome<R>)` runs later on the UI thread unless `context`
// has been destroyed by then. Call on the UI thread.
template <class Job, class Handler>
void spawn(QObject* context, Job job, Handler handler) {
    detail::start(std::move(job),
                  [context = QPointer<QObject>(context), handler = std::move(handler)](auto&& outcome) mutable {
                      if (context) handler(std::move(outcome));
                  });
}

// As above, on a thread the caller owns: joining the returned thread (destroying it does so too) waits
// until the job has ended and its result has been handed on, for work that must not outlive its owner.
template <class Job, class Handler>
[[nodiscard]] std::jthread spawn_joinable(QObject* context, Job job, Handler handler) {
    static_assert(!std::is_void_v<std::invoke_result_t<Job&>>, "a background job returns a value");
    return platform::start_joinable_thread(
        "failed to spawn thread",
        detail::task_body(std::move(job),
                          [context = QPointer<QObject>(context), handler = std::move(handler)](auto&& outcome) mutable {
                              if (context) handler(std::move(outcome));
                          }));
}

// As above for a controller state held by shared pointer: `handler(State&, Outcome<R>)` runs only
// while the state still exists; the task holds only a weak reference to it.
template <class State, class Job, class Handler>
void spawn(const std::shared_ptr<State>& state, Job job, Handler handler) {
    detail::start(std::move(job),
                  [weak = std::weak_ptr<State>(state), handler = std::move(handler)](auto&& outcome) mutable {
                      if (const auto alive = weak.lock()) handler(*alive, std::move(outcome));
                  });
}

// A UI-thread object that other threads may hold on to and post calls to. A QPointer may be read only where
// its object cannot be destroyed meanwhile, so the handle is made on the UI thread and looked into there
// alone; other threads only copy it.
template <class T>
class UiObject {
public:
    explicit UiObject(T* object) : pointer_(std::make_shared<const QPointer<T>>(object)) {}

    // Queues `call(T&)` to run on the UI thread unless the object has been destroyed by then; from any thread.
    template <class Call>
    void post(Call call) const {
        const bool posted = detail::post_to_application([pointer = pointer_, call = std::move(call)]() mutable {
            if (T* object = pointer->data()) call(*object);
        });
        if (!posted) detail::log_cannot_schedule("the application has ended or refused the call");
    }

private:
    std::shared_ptr<const QPointer<T>> pointer_;
};

// What the owner of a pump keeps to take what is left at once.
class PumpHandle {
public:
    PumpHandle() = default;
    explicit PumpHandle(std::function<void()> drain) : drain_(std::move(drain)) {}
    // Hands on every value sent so far, now, on the UI thread (the pump otherwise takes them in turns).
    void drain_now() const {
        if (drain_) drain_();
    }

private:
    std::function<void()> drain_;
};

// How long one turn of a pump may run before the event loop gets its turn (drawing, input, timers, a stop
// request), when more values keep coming than the handler takes.
inline constexpr std::chrono::milliseconds pump_turn{10};

namespace detail {

template <class T, class Handler>
struct PumpState {
    base::Receiver<T> receiver;
    Handler handler;
    std::atomic<bool> scheduled = false;

    // Queues a turn on the UI thread unless one is queued already.
    static void schedule(const std::shared_ptr<PumpState>& state) {
        if (state->scheduled.exchange(true)) return;
        post_to_application([weak = std::weak_ptr<PumpState>(state)] { take(weak, false); });
    }

    // One turn, the rest queued for the next; with `whole` every value queued now.
    static void take(const std::weak_ptr<PumpState>& weak, bool whole) {
        const auto alive = weak.lock();
        if (!alive) return;
        if (!whole) alive->scheduled = false;  // before draining, so a value sent meanwhile schedules a turn
        const auto turn_ends = std::chrono::steady_clock::now() + pump_turn;
        while (auto value = alive->receiver.try_recv()) {
            alive->handler(std::move(*value));
            if (!whole && std::chrono::steady_clock::now() >= turn_ends) return schedule(alive);
        }
    }
};

}  // namespace detail

// Drains `receiver` on the UI thread: `handler(value)` runs for every value, in the order sent, while
// `context` lives, in turns of about `pump_turn`. Destroying `context` closes the receiving end, so the
// senders' next send fails and their workers end.
template <class T, class Handler>
PumpHandle pump(QObject* context, base::Receiver<T> receiver, Handler handler) {
    using State = detail::PumpState<T, Handler>;
    auto state = std::make_shared<State>(std::move(receiver), std::move(handler));
    std::weak_ptr<State> weak = state;
    // The pump is owned by a connection of a child of `context`, so it goes when `context` goes.
    auto* holder = new QObject(context);
    QObject::connect(holder, &QObject::destroyed, [state] {});
    state->receiver.set_on_ready([weak] {
        if (const auto alive = weak.lock()) State::schedule(alive);
    });
    // Values sent before the pump existed.
    QMetaObject::invokeMethod(
        holder, [weak] { State::take(weak, false); }, Qt::QueuedConnection);
    return PumpHandle([weak] { State::take(weak, true); });
}

}  // namespace reelwarden::ui::bg
