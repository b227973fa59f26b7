#pragma once
// The bytes of a PDF file, written on a thread of their own: the caller
// queues objects and streams in file order and goes on with the next page
// while the queued ones are compressed and written. Each object's offset
// is recorded for the cross-reference table. The queue holds a megabyte
// at most; a caller that gets ahead of it waits.
//
// A write error stops the thread; the next call from the caller throws it.
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace korva::report::pdf {

class Output {
public:
    // Throws ReportError when the file cannot be created.
    explicit Output(const QString &fileName);
    // Without close(): stops the thread and leaves no file.
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // Bytes outside any object (the header, the trailer).
    void raw(QByteArray bytes);
    // "n 0 obj\n<body>\nendobj\n".
    void object(int number, QByteArray body);
    // A stream object: `entries` are its dictionary's extra entries; the
    // data is Flate-compressed unless it is shorter than a few bytes.
    void stream(int number, QByteArray entries, QByteArray data);
    // The bytes written so far, once every queued one is.
    qint64 flush();
    // Offset of each object by number - 1, -1 for one never written; after flush().
    const std::vector<qint64> &offsets() const;
    // Writes what is queued, then the file takes its name (replacing an
    // existing one). Throws ReportError when anything could not be written.
    void close();

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace korva::report::pdf
