#include "platform/report/pdf/streamed_pdf.h"

#include "platform/report/engine/generator.h"
#include "platform/report/pdf/internal/pdf_writer.h"
#include "platform/report/engine/text_cache.h"

#include <QElapsedTimer>

namespace korva::report::pdf {

struct StreamedPdf::Impl {
    Impl(const std::shared_ptr<Document> &doc, const QString &fileName)
        : document(doc), writer(fileName, doc->texts(), doc->title())
    {
    }

    void write(std::unique_ptr<Page> page)
    {
        QElapsedTimer clock;
        clock.start();
        writer.addPage(*page);
        page.reset();
        document->texts().release();
        writingNs += clock.nsecsElapsed();
    }

    std::shared_ptr<Document> document;
    Writer writer;
    qint64 writingNs = 0;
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
