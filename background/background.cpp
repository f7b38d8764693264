#include "background.h"

#include <QThreadPool>

namespace {

// Waiting on other computers takes a worker without taking a processor: the pool is wide, and
// its own, so that a hanging computer never holds up Qt's shared pool.
constexpr int kWorkers = 64;

QThreadPool& Pool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(kWorkers);
        return made;
    }();
    return *pool;
}

// Lives as a child of the context, so that it goes with it: posts to it are dropped by Qt once
// it is gone, and going, it cancels the work.
class BackgroundLink : public QObject {
public:
    BackgroundLink(QObject* context, std::shared_ptr<BackgroundShared> shared);
    ~BackgroundLink() override;

private:
    std::shared_ptr<BackgroundShared> shared_;
};

} // namespace

struct BackgroundShared {
    Cancellation cancel;
    std::mutex mutex;
    QObject* link = nullptr; // null once the context is gone or the callback ran
};

namespace {

BackgroundLink::BackgroundLink(QObject* context, std::shared_ptr<BackgroundShared> shared)
    : QObject(context), shared_(std::move(shared))
{
    shared_->link = this;
}

BackgroundLink::~BackgroundLink()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->link = nullptr;
    }
    shared_->cancel.Cancel();
}

} // namespace

const Cancellation& BackgroundWork::Cancel() const { return shared_->cancel; }

void BackgroundWork::Post(std::function<void()> step) const
{
    // Under the lock the link cannot be destroyed, and an event posted to it is dropped if it is
    // destroyed afterwards.
    const std::lock_guard lock(shared_->mutex);
    if (shared_->link)
        QMetaObject::invokeMethod(shared_->link, std::move(step), Qt::QueuedConnection);
}

void BackgroundTask::Cancel() const
{
    if (shared_)
        shared_->cancel.Cancel();
}

bool BackgroundTask::Running() const
{
    if (!shared_)
        return false;
    const std::lock_guard lock(shared_->mutex);
    return shared_->link != nullptr;
}

BackgroundTask StartInBackground(QObject* context, std::function<void(BackgroundWork&)> task)
{
    auto shared = std::make_shared<BackgroundShared>();
    auto* link = new BackgroundLink(context, shared);
    Pool().start([shared, link, task = std::move(task)]() mutable {
        BackgroundWork work(shared);
        task(work);
        // The last step: the link is not needed after it.
        work.Post([shared, link] {
            {
                const std::lock_guard lock(shared->mutex);
                shared->link = nullptr;
            }
            link->deleteLater();
        });
    });
    return BackgroundTask(shared);
}
