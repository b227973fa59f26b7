/*
 * Writes the PDF file format itself: object numbers reserved ahead, objects and streams appended
 * while each one's byte offset is recorded, and the cross-reference table and trailer at the end.
 * It also supplies the formatting helpers used for numbers, references and text strings. A single
 * deflate state compresses each stream. Any write failure throws ReportError, and the output is
 * committed only in finish.
 */
#include "platform/report/pdf_file.h"

#include "platform/report/layout.h"

#include <zlib.h>

#include <charconv>
#include <cmath>

namespace korva::report::pdf {

void appendNumber(QByteArray &out, double x, int decimals)
{
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000};
    // decimals is clamped to 0–4. For 12.5 with 2 decimals, v is 1250, the integer part is 12 and
    // the fraction is 50; the loop writes "5" and stops, giving "12.5". For 0.05 it gives "0.05",
    // and for 3 it gives "3".
    const long long scale = kScale[std::clamp(decimals, 0, 4)];
    long long v = std::llround(x * static_cast<double>(scale));
    char buf[32];
    char *p = buf;
    // The sign is tested after rounding, so -0.004 at 2 decimals becomes "0" and not "-0".
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    p = std::to_chars(p, buf + sizeof buf, v / scale).ptr;
    long long fraction = v % scale;
    if (fraction != 0) {
        *p++ = '.';
        for (long long digit = scale / 10; digit > 0 && fraction != 0; digit /= 10) {
            *p++ = static_cast<char>('0' + fraction / digit);
            fraction %= digit;
        }
    }
    out.append(buf, p - buf);
}

QByteArray reference(int number)
{
    return QByteArray::number(number) + " 0 R";
}

QByteArray textString(const QString &text)
{
    // UTF-16BE in hex, starting with a byte-order mark; characters outside the BMP come out as
    // their two surrogate units.
    QByteArray out("<FEFF");
    for (QChar c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", c.unicode());
        out.append(hex, 4);
    }
    out.append('>');
    return out;
}

// One deflate state for the whole file, reset for each stream: setting one
// up allocates and clears a few hundred kilobytes, more than a page costs.
class File::Deflater {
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
        // The reset reuses the state allocated in the constructor.
        deflateReset(&z_);
        // deflateBound gives an upper bound for the output, so a single Z_FINISH call must finish
        // the stream.
        out_.resize(static_cast<qsizetype>(deflateBound(&z_, static_cast<uLong>(data.size()))));
        z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        z_.avail_in = static_cast<uInt>(data.size());
        z_.next_out = reinterpret_cast<Bytef *>(out_.data());
        z_.avail_out = static_cast<uInt>(out_.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END)
            throw ReportError("PDF: compression failed");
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

File::~File() = default;

File::File(const QString &fileName)
    : name_(fileName), file_(fileName), deflater_(std::make_unique<Deflater>())
{
    // Every error thrown by File names the file and gives the device's error text.
    if (!file_.open(QIODevice::WriteOnly))
        throw ReportError("cannot write " + fileName.toStdString() + ": "
                          + file_.errorString().toStdString());
    // A binary comment after the header tells transfer programs the file is binary.
    put(QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
}

int File::reserve()
{
    // An offset of -1 marks an object that was reserved but not yet written; object numbers start
    // at 1, since 0 is the free entry of the table.
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void File::writeObject(int number, const QByteArray &body)
{
    offsets_.at(static_cast<size_t>(number - 1)) = offset_;
    QByteArray head = QByteArray::number(number);
    head.append(" 0 obj\n");
    put(head);
    put(body);
    put(QByteArrayLiteral("\nendobj\n"));
}

void File::writeStream(int number, const QByteArray &entries, const QByteArray &data)
{
    QByteArray dict("<<");
    dict.append(entries);
    // Data of 32 bytes or less is stored uncompressed.
    const bool compressed = data.size() > 32;
    // body may refer to the deflater's buffer; it is fully written before the next compress call.
    const QByteArray &body = compressed ? deflater_->compress(data) : data;
    if (compressed)
        dict.append(" /Filter /FlateDecode");
    dict.append(" /Length ");
    dict.append(QByteArray::number(body.size()));
    dict.append(">>\nstream\n");
    offsets_.at(static_cast<size_t>(number - 1)) = offset_;
    QByteArray head = QByteArray::number(number);
    head.append(" 0 obj\n");
    put(head);
    put(dict);
    put(body);
    put(QByteArrayLiteral("\nendstream\nendobj\n"));
}

void File::finish(int catalog, int info)
{
    const qint64 xref = offset_;
    QByteArray table("xref\n0 ");
    // The count includes object 0.
    table.append(QByteArray::number(offsets_.size() + 1));
    table.append("\n0000000000 65535 f \n");
    for (qint64 at : offsets_) {
        if (at < 0)
            throw ReportError("PDF " + name_.toStdString() + ": an object was never written");
        QByteArray offset = QByteArray::number(at);
        // Offsets are padded with zeros to the ten digits each table entry requires.
        table.append(QByteArray(10 - std::min<qsizetype>(offset.size(), 10), '0'));
        table.append(offset).append(" 00000 n \n");
    }
    table.append("trailer\n<< /Size ");
    table.append(QByteArray::number(offsets_.size() + 1));
    table.append(" /Root ");
    table.append(QByteArray::number(catalog));
    table.append(" 0 R /Info ");
    table.append(QByteArray::number(info));
    table.append(" 0 R >>\nstartxref\n");
    table.append(QByteArray::number(xref));
    table.append("\n%%EOF\n");
    put(table);
    // Nothing is committed before this point, so a failure anywhere earlier leaves the output
    // uncommitted.
    if (!file_.commit())
        throw ReportError("cannot write " + name_.toStdString() + ": "
                          + file_.errorString().toStdString());
}

void File::put(const QByteArray &bytes)
{
    if (file_.write(bytes) != bytes.size())
        throw ReportError("cannot write " + name_.toStdString() + ": "
                          + file_.errorString().toStdString());
    // offset_ counts every byte written so far, which is the offset of whatever is written next.
    offset_ += bytes.size();
}

}  // namespace korva::report::pdf
