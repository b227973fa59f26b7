/*
 * Writes the PDF on one background thread: Output's calls wrap each piece in a Piece and push it
 * onto a queue guarded by one mutex and condition variable, and the worker takes pieces in order,
 * compresses streams with one reused deflate state, writes them to a QSaveFile and records each
 * object's offset. The caller waits in push while a megabyte or more is queued and in flush until
 * the queue is empty and the worker idle. A write error ends the worker, empties the queue and is
 * thrown by the caller's next push or flush; close() flushes, stops the thread and commits the
 * file.
 */
#include "platform/report/pdf/internal/pdf_output.h"

#include "platform/report/engine/layout.h"

#include <QSaveFile>

#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace korva::report::pdf {

namespace {

// One deflate state for the whole file, reset for each stream: setting one
// up allocates and clears a few hundred kilobytes, more than a page costs.
class Deflater {
public:
    Deflater()
    {
        if (deflateInit(&z_, kLevel) != Z_OK)
            throw ReportError("PDF: cannot set up compression");
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // A zlib stream of the data; valid until the next call.
    const QByteArray &compress(const QByteArray &data)
    {
        // Resetting keeps the allocation. The output is sized to deflateBound, so one Z_FINISH
        // call must finish the stream; any other result is an error.
        deflateReset(&z_);
        out_.resize(static_cast<qsizetype>(deflateBound(&z_, static_cast<uLong>(data.size()))));
        z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        z_.avail_in = static_cast<uInt>(data.size());
        z_.next_out = reinterpret_cast<Bytef *>(out_.data());
        z_.avail_out = static_cast<uInt>(out_.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END)
            throw ReportError("PDF: compression failed");
        // out_ is reused by the next call, which is why the result is valid only until then.
        out_.resize(static_cast<qsizetype>(z_.total_out));
        return out_;
    }

private:
    // Levels 1 to 3 cost about the same here and 6 a third more; 3 makes
    // the billing report's pages about a tenth larger than 6 (3.4 KB a page).
    static constexpr int kLevel = 3;
    z_stream z_{};
    QByteArray out_;
};

struct Piece {
    enum class Kind { Raw, Object, Stream } kind = Kind::Raw;
    int number = 0;
    QByteArray entries;  // a stream's dictionary entries
    QByteArray data;
};

// What the queue may hold before the caller waits: some fifty pages.
constexpr qsizetype kQueueBytes = 1 << 20;

}  // namespace

class Output::Worker {
public:
    explicit Worker(const QString &fileName) : name_(fileName), file_(fileName)
    {
        if (!file_.open(QIODevice::WriteOnly))
            throw ReportError("cannot write " + fileName.toStdString() + ": "
                              + file_.errorString().toStdString());
        // The thread starts last, once the file is open and every member is constructed, so run()
        // sees them ready.
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() { stop(); }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    void push(Piece piece)
    {
        std::unique_lock lock(mutex_);
        // Only data bytes count, and a piece larger than the limit is accepted whenever the queue
        // is below it, so the queue can exceed a megabyte.
        changed_.wait(lock, [&] { return !error_.empty() || queuedBytes_ < kQueueBytes; });
        throwError();
        queuedBytes_ += piece.data.size();
        queue_.push_back(std::move(piece));
        changed_.notify_all();
    }

    qint64 flush()
    {
        std::unique_lock lock(mutex_);
        // busy_ covers the piece the worker has taken but not finished; without it flush could
        // return while that piece is still being written, with the byte count and offsets
        // incomplete.
        changed_.wait(lock, [&] { return !error_.empty() || (queue_.empty() && !busy_); });
        throwError();
        return writtenBytes_;
    }

    const std::vector<qint64> &offsets() const { return offsets_; }

    void close()
    {
        flush();
        stop();
        // The commit happens only after the thread is joined, so no write can race it; if flush
        // throws, the file is never committed.
        if (!file_.commit())
            throw ReportError("cannot write " + name_.toStdString() + ": "
                              + file_.errorString().toStdString());
    }

private:
    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            // Pieces still queued when stopping without close() are dropped unwritten.
            queue_.clear();
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void throwError() const
    {
        if (!error_.empty())
            throw ReportError(error_);
    }

    void run()
    {
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                // With the predicate met, an empty queue means stop() was called.
                if (queue_.empty())
                    return;
                piece = std::move(queue_.front());
                queue_.pop_front();
                busy_ = true;
            }
            std::string failure;
            try {
                // Compressing and writing run outside the lock, so the caller can queue the next
                // pieces meanwhile.
                write(piece);
            } catch (const std::exception &e) {
                failure = e.what();
            }
            {
                const std::lock_guard lock(mutex_);
                busy_ = false;
                // The bytes are released only after the piece is written, and the notify below
                // wakes a push waiting for room or a flush waiting for idle.
                queuedBytes_ -= piece.data.size();
                if (!failure.empty()) {
                    error_ = std::move(failure);
                    // After an error no later piece is written, and the thread ends below.
                    queue_.clear();
                }
            }
            changed_.notify_all();
            if (!failure.empty())
                return;
        }
    }

    // On the worker's thread.
    void write(const Piece &piece)
    {
        if (piece.kind == Piece::Kind::Raw) {
            put(piece.data);
            return;
        }
        // Offsets are indexed by number - 1; gaps are filled with -1, which File::finish reports
        // as an object never written. The offset recorded is where "n 0 obj" begins.
        const auto at = static_cast<size_t>(piece.number - 1);
        if (offsets_.size() <= at)
            offsets_.resize(at + 1, -1);
        offsets_[at] = writtenBytes_;
        QByteArray head = QByteArray::number(piece.number);
        head.append(" 0 obj\n");
        if (piece.kind == Piece::Kind::Object) {
            put(head);
            put(piece.data);
            put(QByteArrayLiteral("\nendobj\n"));
            return;
        }
        // Data of 32 bytes or less is stored uncompressed; /Length is the size of the body as
        // written, compressed or not.
        const bool compressed = piece.data.size() > 32;
        const QByteArray &body = compressed ? deflater_.compress(piece.data) : piece.data;
        head.append("<<");
        head.append(piece.entries);
        if (compressed)
            head.append(" /Filter /FlateDecode");
        head.append(" /Length ");
        head.append(QByteArray::number(body.size()));
        head.append(">>\nstream\n");
        put(head);
        put(body);
        put(QByteArrayLiteral("\nendstream\nendobj\n"));
    }

    void put(const QByteArray &bytes)
    {
        // A short write throws, and run() turns that into the error the caller sees.
        if (file_.write(bytes) != bytes.size())
            throw ReportError("cannot write " + name_.toStdString() + ": "
                              + file_.errorString().toStdString());
        writtenBytes_ += bytes.size();
    }

    QString name_;
    // Written beside the file and put in its place by close(): a failure
    // before that leaves an existing file as it was.
    QSaveFile file_;
    Deflater deflater_;
    // The worker's own; read by the caller only once flush() saw it idle.
    std::vector<qint64> offsets_;
    qint64 writtenBytes_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> queue_;
    qsizetype queuedBytes_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;
};

Output::Output(const QString &fileName) : worker_(std::make_unique<Worker>(fileName)) {}

Output::~Output() = default;

void Output::raw(QByteArray bytes)
{
    worker_->push(Piece{Piece::Kind::Raw, 0, {}, std::move(bytes)});
}

void Output::object(int number, QByteArray body)
{
    worker_->push(Piece{Piece::Kind::Object, number, {}, std::move(body)});
}

void Output::stream(int number, QByteArray entries, QByteArray data)
{
    worker_->push(Piece{Piece::Kind::Stream, number, std::move(entries), std::move(data)});
}

qint64 Output::flush()
{
    return worker_->flush();
}

const std::vector<qint64> &Output::offsets() const
{
    return worker_->offsets();
}

void Output::close()
{
    worker_->close();
}

}  // namespace korva::report::pdf
