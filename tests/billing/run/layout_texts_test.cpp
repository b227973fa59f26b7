// Every caption the billing layouts print has its Spanish and English words
// (layout_texts.cpp, keyed by the Portuguese caption): a caption edited in
// a layout without its translations fails here instead of printing in
// Portuguese for every reader.
#include "billing/layouts/billing_layouts.h"
#include "billing/run/internal/layout_texts.h"
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korva::billing {
namespace {

// Captions that are no words to translate: the company's name, the user
// label's place-holder (the run writes the user's name there) and a dash.
const QStringList kNotWords = {QStringLiteral("Korva Sistemas"), QStringLiteral("NomeUsuario"),
                               QStringLiteral("-")};

struct Caption {
    QString label;
    QString text;
};

void collectCaptions(report::Report &layout, std::vector<Caption> &out)
{
    for (report::Band *band : layout.bands()) {
        for (auto &e : band->elements) {
            if (e->kind() == report::ElementKind::Label)
                out.push_back({e->name, static_cast<report::Label &>(*e).caption});
            else if (e->kind() == report::ElementKind::SubReport)
                collectCaptions(static_cast<report::SubReport &>(*e).report(), out);
        }
    }
}

TEST(LayoutTexts, EveryCaptionOfTheLayoutsHasItsSpanishAndEnglishWords)
{
    report::TablePipeline relatorio1(QString::fromLatin1(kPipelineRelatorio1), {});
    report::TablePipeline relatorio2(QString::fromLatin1(kPipelineRelatorio2), {});
    report::TablePipeline vencimentos(QString::fromLatin1(kPipelineVencimentos), {});
    report::TablePipeline titulo(QString::fromLatin1(kPipelineTitulo), {});
    report::TablePipeline empresa(QString::fromLatin1(kPipelineEmpresa), {});
    struct Layout {
        const char *name;
        std::unique_ptr<report::Report> report;
    };
    Layout layouts[] = {
        {"RB_Relatorio", createRB_Relatorio(relatorio1, vencimentos, empresa)},
        {"ppReport1", createPpReport1(relatorio2, empresa)},
        {"ppReport2", createPpReport2(titulo, empresa)},
    };
    for (Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<Caption> captions;
        collectCaptions(*layout.report, captions);
        ASSERT_FALSE(captions.empty());
        for (const Caption &c : captions) {
            if (c.text.trimmed().isEmpty() || kNotWords.contains(c.text))
                continue;  // filled by the run, or no word
            EXPECT_TRUE(hasLayoutTranslation(c.text))
                << c.label.toStdString() << ": \"" << c.text.toStdString() << '"';
        }
    }
}

}  // namespace
}  // namespace korva::billing
