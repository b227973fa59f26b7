#pragma once
// The object layer of a PDF file: numbered objects written as they come,
// streams compressed with Flate, the cross-reference table and the trailer
// at the end. It knows nothing of pages or fonts. The compression and the
// writing run on a thread of their own (Output).
#include "platform/report/pdf/internal/byte_buffer.h"
#include "platform/report/pdf/internal/pdf_output.h"

#include <QByteArray>
#include <QString>

namespace korva::report::pdf {

// Appends x rounded to `decimals` decimals, without trailing zeros or an
// exponent ("12.5", "-0.25", "3").
void appendNumber(QByteArray &out, double x, int decimals = 2);
void appendNumber(ByteBuffer &out, double x, int decimals = 2);

// "n 0 R".
QByteArray reference(int number);

// A text string for the document information (UTF-16BE with its byte-order
// mark, in hex).
QByteArray textString(const QString &text);

class File {
public:
    // Throws ReportError when the file cannot be created.
    explicit File(const QString &fileName);
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // A number for an object that is written later.
    int reserve();
    // "n 0 obj <body> endobj".
    void writeObject(int number, const QByteArray &body);
    // A stream object; `entries` are extra dictionary entries ("/Type /XObject ...").
    // The data is Flate-compressed unless it is shorter than a few bytes.
    void writeStream(int number, const QByteArray &entries, const QByteArray &data);
    // The cross-reference table and the trailer, then the file takes the
    // place of an existing one; throws ReportError when an object was
    // reserved and never written, or the file could not be written.
    void finish(int catalog, int info);

private:
    QString name_;
    // Written beside the file and put in its place by finish(): a failure
    // before that leaves an existing file as it was.
    Output out_;
    int objects_ = 0;  // numbers reserved
};

}  // namespace korva::report::pdf
