// The PDF writer's text path with any string: the first byte picks the
// encoding of the rest (UTF-8, or raw UTF-16 so that lone surrogates come
// through), the face (bold, italic, another family) and whether the string
// is also cut to a box. The string is shaped, placed on a page and written
// with its font subset; characters a face lacks print as its missing glyph.
// With KORVA_FUZZ_PDF_CHECK set (the replay test sets it) every file is read
// back with poppler's pdftotext, which must read it without a complaint.
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/offscreen_application.h"
#include "platform/report/engine/display_list.h"
#include "platform/report/engine/layout.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/engine/text_cache.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace korva::report;

namespace {

QString textOf(std::uint8_t flags, const std::uint8_t *data, std::size_t size)
{
    if (flags & 1)
        return QString(reinterpret_cast<const QChar *>(data), static_cast<qsizetype>(size / 2));
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

void checkWithPoppler(const QString &file)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    korva::fuzz::check(reader.waitForFinished(60000), "pdftotext did not finish");
    const QByteArray complaints = reader.readAllStandardError();
    korva::fuzz::check(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0
                           && complaints.isEmpty(),
                       "poppler cannot read the file: " + complaints.toStdString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    korva::fuzz::offscreenApplication();
    static QTemporaryDir dir;
    const std::uint8_t flags = data[0];
    const QString text = textOf(flags, data + 1, size - 1);

    auto texts = std::make_shared<TextCache>();
    FontSpec font;
    font.bold = flags & 2;
    font.italic = flags & 4;
    if (flags & 8)
        font.family = QStringLiteral("DejaVu Sans");
    const int fontId = texts->fontId(font);
    auto page = std::make_unique<Page>();
    page->size = QSizeF(595, 842);
    TextItem whole;
    whole.origin = QPointF(20, 40);
    whole.text = &texts->shape(fontId, text);
    page->items.emplace_back(whole);
    if (flags & 16) {
        TextItem cut;
        cut.origin = QPointF(20, 80);
        cut.text = &texts->shapeFitting(fontId, text, 150, flags & 32);
        page->items.emplace_back(cut);
    }
    Document document(page->size, texts, text.left(64));
    document.appendPage(std::move(page));
    document.markComplete();
    const QString file = dir.filePath(QStringLiteral("text.pdf"));
    writePdf(document, file);
    if (qEnvironmentVariableIsSet("KORVA_FUZZ_PDF_CHECK"))
        checkWithPoppler(file);
    return 0;
}
