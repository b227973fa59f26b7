#pragma once
// IncrementalGeneration: runs a Generator a few rows per event-loop turn on
// the UI thread (a zero-interval timer; no thread), so that pages show while
// the rest is generated and the user can cancel.
#include "platform/report/engine/display_list.h"

#include <QObject>
#include <QTimer>

#include <exception>
#include <memory>

namespace korva::report {

class Generator;

class IncrementalGeneration : public QObject {
    Q_OBJECT
public:
    explicit IncrementalGeneration(Report &report, QObject *parent = nullptr);
    ~IncrementalGeneration() override;

    void start();
    void cancel();     // the pages completed so far stay
    void finishNow();  // runs what remains at once (before printing)
    bool isRunning() const;
    bool isCancelled() const { return cancelled_; }
    // The failure of the generation (an exception from a handler or a layout
    // error), or null.
    std::exception_ptr error() const { return error_; }
    std::shared_ptr<Document> document() const;
    int rowsDone() const;
    int rowsTotal() const;

    void setTimeSliceMs(int ms) { sliceMs_ = ms; }

signals:
    void progress(int rowsDone, int rowsTotal, int pages);
    void pagesAvailable(int count);
    void finished(bool completed);

private:
    void tick();
    bool runFor(int ms);  // false when nothing remains
    void end(bool completed);

    std::unique_ptr<Generator> generator_;
    QTimer timer_;
    int sliceMs_ = 30;
    int reportedPages_ = 0;
    bool cancelled_ = false;
    bool done_ = false;
    std::exception_ptr error_;
};

}  // namespace korva::report
