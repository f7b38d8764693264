#pragma once
// One way to run work off the window's thread and hand its result back on it:
//
//   BackgroundTask task = RunThenCallback(
//       this,                                            // the context: a window or dialog
//       [login, name](BackgroundWork& work) { return FetchRemoteRegistry(login, name, &work.Cancel()); },
//       [this](RemoteFetch fetch) { Show(fetch); });     // on the context's thread
//   task.Cancel();                                       // ends the work at once (its programs killed)
//
// The task runs on a worker thread of the helper's own pool. The callback runs later on the
// context's thread, from its event loop (never inside RunThenCallback), and never once the
// context is destroyed: a closed dialog gets nothing. Destroying the context also cancels the
// work, so that nothing it started outlives the window. A cancelled task still ends and its
// callback still comes (with whatever the task gave), unless the context is gone.
//
// While it runs, a task may hand steps (progress) to the context's thread with Post; they come in
// the order posted and before the callback.

#include "pipedprogram.h"

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

struct BackgroundShared;

// What a task sees of its run. Any thread.
class BackgroundWork {
public:
    explicit BackgroundWork(std::shared_ptr<BackgroundShared> shared) : shared_(std::move(shared)) {}
    // Cancelled when the task is cancelled or its context destroyed; hand it to what may block.
    const Cancellation& Cancel() const;
    bool Cancelled() const { return Cancel().Cancelled(); }
    // Runs `step` on the context's thread soon, unless the context is gone by then.
    void Post(std::function<void()> step) const;

private:
    std::shared_ptr<BackgroundShared> shared_;
};

// The caller's hold on a task.
class BackgroundTask {
public:
    BackgroundTask() = default;
    explicit BackgroundTask(std::shared_ptr<BackgroundShared> shared) : shared_(std::move(shared)) {}
    // Tells the task to end; returns at once. Nothing when there is no task.
    void Cancel() const;
    // Whether a task was started and its callback has not yet run (or been dropped).
    bool Running() const;

private:
    std::shared_ptr<BackgroundShared> shared_;
};

// Starts the work of RunThenCallback: creates its link to `context` (which must live on a
// thread with an event loop) and runs `task` on the pool.
BackgroundTask StartInBackground(QObject* context, std::function<void(BackgroundWork&)> task);

template <typename Task, typename Callback>
BackgroundTask RunThenCallback(QObject* context, Task task, Callback callback)
{
    using Result = std::invoke_result_t<Task&, BackgroundWork&>;
    static_assert(!std::is_void_v<Result>, "the task gives the callback its result");
    return StartInBackground(
        context, [task = std::move(task), callback = std::move(callback)](BackgroundWork& work) mutable {
            auto result = std::make_shared<Result>(task(work));
            work.Post([callback = std::move(callback), result]() mutable { callback(std::move(*result)); });
        });
}
