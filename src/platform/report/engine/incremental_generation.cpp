/*
 * Drives a Generator in time slices from a zero-interval timer, each slice calling step(16) until
 * the slice time runs out or the generator reports nothing left. After every slice it emits
 * progress and, when the page count changed, the new count. Generation ends once, through end(),
 * on completion, a caught exception, cancel() or finishNow(); done_ then blocks every further run.
 */
#include "platform/report/engine/internal/incremental_generation.h"

#include "platform/report/engine/generator.h"

#include <QElapsedTimer>

namespace korva::report {

IncrementalGeneration::IncrementalGeneration(Report &report, QObject *parent)
    : QObject(parent), generator_(std::make_unique<Generator>(report))
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &IncrementalGeneration::tick);
}

IncrementalGeneration::~IncrementalGeneration() = default;

void IncrementalGeneration::start()
{
    // A finished generation is never restarted, and a timer already running is left alone.
    if (done_ || timer_.isActive())
        return;
    timer_.start();
}

bool IncrementalGeneration::isRunning() const
{
    return !done_;
}

std::shared_ptr<Document> IncrementalGeneration::document() const
{
    return generator_->document();
}

int IncrementalGeneration::rowsDone() const
{
    return generator_->rowsDone();
}

int IncrementalGeneration::rowsTotal() const
{
    return generator_->rowsTotal();
}

void IncrementalGeneration::cancel()
{
    if (done_)
        return;
    cancelled_ = true;
    end(false);
}

bool IncrementalGeneration::runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    try {
        do {
            // A negative ms (from finishNow) keeps stepping until nothing remains.
            more = generator_->step(16);
        } while (more && (ms < 0 || clock.elapsed() < ms));
    } catch (...) {
        // The exception is kept for error(), and the slice counts as the last one, so end()
        // reports not completed.
        error_ = std::current_exception();
        more = false;
    }
    const int pages = generator_->pageCount();
    if (pages != reportedPages_) {
        reportedPages_ = pages;
        emit pagesAvailable(pages);
    }
    emit progress(generator_->rowsDone(), generator_->rowsTotal(), pages);
    return more;
}

void IncrementalGeneration::tick()
{
    if (done_)
        return;
    if (!runFor(sliceMs_))
        end(!error_);
}

void IncrementalGeneration::finishNow()
{
    if (done_)
        return;
    timer_.stop();
    runFor(-1);
    end(!error_);
}

void IncrementalGeneration::end(bool completed)
{
    timer_.stop();
    done_ = true;
    emit finished(completed);
}

}  // namespace korva::report
