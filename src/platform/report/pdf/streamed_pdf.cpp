#include "platform/report/pdf/streamed_pdf.h"

#include "platform/report/engine/generator.h"
#include "platform/report/pdf/internal/pdf_writer.h"
#include "platform/report/engine/text_cache.h"

#include <QElapsedTimer>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace korva::report::pdf {

// Each page is planned on the generation's thread (its strings encoded,
// its objects numbered) and written, its content laid out in PDF operators,
// on a thread of its own while the next pages are generated. A written page
// comes back to the generation's thread to be freed there, where the
// strings it holds are counted, before the cache lets go of any.
struct StreamedPdf::Impl {
    Impl(const std::shared_ptr<Document> &doc, const QString &fileName)
        : document(doc), writer(fileName, doc->texts(), doc->title())
    {
        thread = std::thread([this] { run(); });
    }
    ~Impl() { stop(); }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    void write(std::unique_ptr<Page> page)
    {
        QElapsedTimer clock;
        clock.start();
        PagePlan plan = writer.planPage(*page);
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return failure || queue.size() < kPagesAhead; });
            throwFailure();
            queue.push_back(Planned{std::move(page), std::move(plan)});
        }
        changed.notify_all();
        dropWritten();
        document->texts().release();
        writingNs += clock.nsecsElapsed();
    }

    // Waits for every page planned to be written.
    void flush()
    {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return failure || (queue.empty() && !busy); });
            throwFailure();
        }
        dropWritten();
    }

    std::shared_ptr<Document> document;
    Writer writer;
    qint64 writingNs = 0;

private:
    struct Planned {
        std::unique_ptr<Page> page;
        PagePlan plan;
    };
    // Pages planned and not yet written that may wait: a few, so that the
    // memory of a generation does not grow with its pages.
    static constexpr size_t kPagesAhead = 8;

    void throwFailure()
    {
        if (failure)
            std::rethrow_exception(failure);
    }

    // On the generation's thread.
    void dropWritten()
    {
        std::vector<std::unique_ptr<Page>> done;
        {
            const std::lock_guard lock(mutex);
            done.swap(written);
        }
    }

    void stop()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

    // The writing thread.
    void run()
    {
        for (;;) {
            Planned next;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopping || (!queue.empty() && !failure); });
                if (stopping)
                    return;
                next = std::move(queue.front());
                queue.pop_front();
                busy = true;
            }
            std::exception_ptr error;
            try {
                writer.writePage(*next.page, next.plan);
            } catch (...) {
                error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                busy = false;
                written.push_back(std::move(next.page));
                if (error)
                    failure = error;
            }
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Planned> queue;
    std::vector<std::unique_ptr<Page>> written;
    bool busy = false;
    bool stopping = false;
    std::exception_ptr failure;
    std::thread thread;
};

StreamedPdf::StreamedPdf(Generator &generator, const QString &fileName)
{
    if (generator.pageCount() > 0 || generator.isFinished())
        throw ReportError("a PDF written during generation must be set up before it starts");
    d_ = std::make_unique<Impl>(generator.document(), fileName);
    d_->document->handPagesTo(
        [d = d_.get()](std::unique_ptr<Page> page) { d->write(std::move(page)); });
}

StreamedPdf::~StreamedPdf()
{
    if (d_)
        d_->document->handPagesTo({});
}

void StreamedPdf::finish()
{
    d_->document->requireComplete();
    QElapsedTimer clock;
    clock.start();
    d_->flush();
    TextCache &texts = d_->document->texts();
    d_->writer.writePageCount([&texts](int fontId, const QString &text) -> const ShapedText & {
        return texts.shape(fontId, text);
    });
    d_->writer.finish();
    d_->writingNs += clock.nsecsElapsed();
}

double StreamedPdf::writingMs() const
{
    return static_cast<double>(d_->writingNs) / 1e6;
}

void generatePdf(Report &report, const QString &fileName)
{
    Generator generator(report);
    StreamedPdf pdf(generator, fileName);
    generator.run();
    pdf.finish();
}

}  // namespace korva::report::pdf
