/*
 * Formats numbers, object references and document-information strings for the PDF, and runs File,
 * which hands numbered objects and streams to an Output in the order they are written and ends the
 * file with a cross-reference table and trailer. Object numbers come from reserve() as a running
 * count, so finish() builds one table row per number from the offsets Output recorded, and throws
 * if any reserved number has no offset.
 */
#include "platform/report/pdf/internal/pdf_file.h"

#include "platform/report/engine/layout.h"

#include <charconv>
#include <cmath>

namespace korva::report::pdf {

namespace {

// x rounded to `decimals` decimals into buf; returns the length.
size_t formatNumber(char (&buf)[32], double x, int decimals)
{
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000};
    // Decimals outside 0 to 4 are clamped. For x = 2.5 and 2 decimals: scale 100, v = 250, integer
    // part 2, fraction 50, written as "2.5".
    const long long scale = kScale[std::clamp(decimals, 0, 4)];
    // A value that rounds to zero, such as -0.001, gives v = 0 and is written as "0" with no sign.
    long long v = std::llround(x * static_cast<double>(scale));
    char *p = buf;
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    p = std::to_chars(p, buf + sizeof buf, v / scale).ptr;
    long long fraction = v % scale;
    if (fraction != 0) {
        *p++ = '.';
        // Leading zeros of the fraction are kept and the loop stops once the rest is zero:
        // fraction 5 at scale 100 gives ".05", never ".050".
        for (long long digit = scale / 10; digit > 0 && fraction != 0; digit /= 10) {
            *p++ = static_cast<char>('0' + fraction / digit);
            fraction %= digit;
        }
    }
    return static_cast<size_t>(p - buf);
}

}  // namespace

void appendNumber(QByteArray &out, double x, int decimals)
{
    char buf[32];
    out.append(buf, static_cast<qsizetype>(formatNumber(buf, x, decimals)));
}

void appendNumber(ByteBuffer &out, double x, int decimals)
{
    char buf[32];
    out.append(buf, formatNumber(buf, x, decimals));
}

QByteArray reference(int number)
{
    return QByteArray::number(number) + " 0 R";
}

QByteArray textString(const QString &text)
{
    QByteArray out("<FEFF");
    for (QChar c : text) {
        char hex[5];
        // QString yields UTF-16 code units, so a character outside the Basic Multilingual Plane
        // comes out as two four-digit groups.
        std::snprintf(hex, sizeof hex, "%04X", c.unicode());
        out.append(hex, 4);
    }
    out.append('>');
    return out;
}

// The header is the first piece queued, so it lands at offset 0, before any object.
File::File(const QString &fileName) : name_(fileName), out_(fileName)
{
    // A binary comment after the header tells transfer programs the file is binary.
    out_.raw(QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
}

int File::reserve()
{
    // Numbers start at 1 and rise by one, so objects_ is both the count and the highest number,
    // which sizes the table below.
    return ++objects_;
}

void File::writeObject(int number, const QByteArray &body)
{
    out_.object(number, body);
}

void File::writeStream(int number, const QByteArray &entries, const QByteArray &data)
{
    out_.stream(number, entries, data);
}

void File::finish(int catalog, int info)
{
    // flush() returns only once every queued piece is written, so the byte count is where the
    // table starts and the offsets are complete.
    const qint64 xref = out_.flush();
    const std::vector<qint64> &offsets = out_.offsets();
    QByteArray table("xref\n0 ");
    table.append(QByteArray::number(objects_ + 1));
    // Entry 0 is the head of the free list, with generation 65535.
    table.append("\n0000000000 65535 f \n");
    for (size_t i = 0; i < static_cast<size_t>(objects_); ++i) {
        const qint64 at = i < offsets.size() ? offsets[i] : -1;
        if (at < 0)
            throw ReportError("PDF " + name_.toStdString() + ": an object was never written");
        QByteArray offset = QByteArray::number(at);
        // Offsets are zero-padded to ten digits: 1234 becomes "0000001234", so each row is exactly
        // 20 bytes.
        table.append(QByteArray(10 - std::min<qsizetype>(offset.size(), 10), '0'));
        table.append(offset).append(" 00000 n \n");
    }
    table.append("trailer\n<< /Size ");
    table.append(QByteArray::number(objects_ + 1));
    table.append(" /Root ");
    table.append(QByteArray::number(catalog));
    table.append(" 0 R /Info ");
    table.append(QByteArray::number(info));
    table.append(" 0 R >>\nstartxref\n");
    table.append(QByteArray::number(xref));
    table.append("\n%%EOF\n");
    out_.raw(table);
    out_.close();
}

}  // namespace korva::report::pdf
