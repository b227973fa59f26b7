/*
 * Translates the fixed captions of the billing layouts into the active language. On first use, a
 * table of Portuguese, Spanish and English triples becomes a hash keyed by the Portuguese text.
 * attachLayoutTexts walks each band of a layout and its nested subreports once, keeps each label
 * whose caption is a key together with its triple, and adds a beforePrint handler that writes the
 * active column into those labels. Labels are matched only at attach time, so a translated label
 * stays in the list and the Portuguese column brings the design text back. hasLayoutTranslation
 * and userCaption share the same dictionary and language index.
 */
#include "billing/run/internal/layout_texts.h"

#include "platform/report/engine/layout.h"
#include "platform/ui/language.h"

#include <QHash>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace korva::billing {

namespace {

// Columns are in the order languageIndex counts them: 0 Portuguese, 1 Spanish, 2 English.
struct Words {
    const char *portuguese;
    const char *spanish;
    const char *english;
};

// Every fixed caption of the three layouts and the titles subreport.
constexpr Words kWords[] = {
    {"Faturamento por Agente (Pedido)", "Facturación por Agente (Pedido)",
     "Billing by Sales Agent (Order)"},
    {"Faturamento por Agente (Pedido) - Sintético", "Facturación por Agente (Pedido) - Sintético",
     "Billing by Sales Agent (Order) - Summary"},
    {"Empresa:", "Empresa:", "Company:"},
    {"Período Faturamento:", "Período Facturación:", "Billing Period:"},
    {"Data Faturamento:", "F. Facturación:", "Billing Date:"},
    {"Romaneio:", "L. Carga:", "Load List:"},
    {"Romaneio", "Lista de Carga", "Load List"},
    {"Transportadora:", "Transportista:", "Carrier:"},
    {"Agente:", "Agente:", "Agent:"},
    {"Cliente:", "Cliente:", "Client:"},
    {"Cliente", "Cliente", "Customer"},
    {"Produto", "Producto", "Product"},
    {"Peças", "Piezas", "Pieces"},
    {"Peso", "Peso", "Weight"},
    {"Unit. Tabela", "Unit. Lista", "List Price"},
    {"Unitário", "Unitario", "Unit Price"},
    {"Total", "Total", "Total"},
    {"R$ Total", "Total R$", "Total R$"},
    {"R$ TOTAL", "TOTAL R$", "TOTAL R$"},
    {"Total Peso Cliente", "Total Peso Cliente", "Customer Weight"},
    {"Total Peso Agente", "Total Peso Agente", "Agent Weight"},
    {"Total Peso Romaneio", "Total Peso Lista de Carga", "Load List Weight"},
    {"Total Peso Data", "Total Peso Fecha", "Date Weight"},
    {"Título", "Título", "Bill"},
    {"Vencimento", "Vencimiento", "Due Date"},
    {"Valor", "Valor", "Amount"},
    {"TOTAL TÍTULOS", "TOTAL TÍTULOS", "TOTAL BILLS"},
    {"TOTAL PESO GERAL", "TOTAL PESO GENERAL", "GRAND TOTAL WEIGHT"},
    {"TOTAL GERAL R$", "TOTAL GENERAL R$", "GRAND TOTAL R$"},
    {"TOTAL PESO AGENTE", "TOTAL PESO AGENTE", "AGENT WEIGHT"},
    {"TOTAL AGENTE R$", "TOTAL AGENTE R$", "AGENT TOTAL R$"},
    {"TOTAL PESO ROMANEIO", "TOTAL PESO LISTA DE CARGA", "LOAD LIST WEIGHT"},
    {"TOTAL ROMANEIO R$", "TOTAL L. CARGA R$", "LOAD LIST TOTAL R$"},
    {"TOTAL PESO DATA", "TOTAL PESO FECHA", "DATE WEIGHT"},
    {"TOTAL DATA R$", "TOTAL FECHA R$", "DATE TOTAL R$"},
    {"a", "a", "to"},
    {"Dt. Faturamento", "F. Facturación", "Billing Date"},
    {"Código", "Código", "Code"},
    {"Núm. Título", "Núm. Título", "Bill No."},
    {"Dt. Emissão", "F. Emisión", "Issue Date"},
    {"Dt. Vencto ", "F. Vencim. ", "Due Date "},
    {"Vlr Total", "Importe", "Amount"},
    {"Espécie:", "Especie:", "Kind:"},
    {"Banco:", "Banco:", "Bank:"},
    {"Total por Banco", "Total por Banco", "Total per Bank"},
    {"Total por Espécie", "Total por Especie", "Total per Kind"},
    {"Total Geral", "Total General", "Grand Total"},
    {"Emissão:", "Emisión:", "Issued:"},
    {"Pag.:", "Pág.:", "Page:"},
};

const QHash<QString, std::array<QString, 3>> &dictionary()
{
    // Built once on the first call; the Portuguese text is both the key and column 0, and a
    // repeated key would keep its last row.
    static const QHash<QString, std::array<QString, 3>> words = [] {
        QHash<QString, std::array<QString, 3>> h;
        for (const Words &w : kWords)
            h.insert(QString::fromUtf8(w.portuguese),
                     {QString::fromUtf8(w.portuguese), QString::fromUtf8(w.spanish),
                      QString::fromUtf8(w.english)});
        return h;
    }();
    return words;
}

int languageIndex()
{
    const int language = ui::languageDispatcher().activeLanguage();
    // Values 1 to 3 map to columns 0 to 2, so 2 picks the Spanish words; 0 or anything outside
    // that range falls back to Portuguese.
    return language >= 1 && language <= 3 ? language - 1 : 0;
}

void collectLabels(report::Report &layout,
                   std::vector<std::pair<report::Label *, std::array<QString, 3>>> &out)
{
    for (report::Band *band : layout.bands()) {
        for (auto &e : band->elements) {
            if (e->kind() == report::ElementKind::Label) {
                auto *label = static_cast<report::Label *>(e.get());
                // Matches the caption exactly, case and blanks included, so "Dt. Vencto " needs
                // its trailing space.
                const auto it = dictionary().constFind(label->caption);
                if (it != dictionary().constEnd())
                    out.emplace_back(label, *it);
            } else if (e->kind() == report::ElementKind::SubReport) {
                // Labels inside subreports join the same list, so one handler on the outer layout
                // translates them too.
                collectLabels(static_cast<report::SubReport *>(e.get())->report(), out);
            }
        }
    }
}

}  // namespace

void attachLayoutTexts(report::Report &layout)
{
    // Held by pointer so the handler can capture it cheaply; the list keeps raw label pointers, so
    // the labels must outlive the layout's handlers.
    auto labels =
        std::make_shared<std::vector<std::pair<report::Label *, std::array<QString, 3>>>>();
    collectLabels(layout, *labels);
    layout.beforePrint.push_back([labels] {
        const int i = languageIndex();
        for (auto &[label, texts] : *labels)
            label->caption = texts[static_cast<size_t>(i)];
    });
}

bool hasLayoutTranslation(const QString &caption)
{
    return dictionary().contains(caption);
}

QString userCaption()
{
    static const std::array<QString, 3> texts{
        QStringLiteral("Usuário: "), QStringLiteral("Usuario: "), QStringLiteral("User: ")};
    // Read on each call, so the caption follows a language change made after startup.
    return texts[static_cast<size_t>(languageIndex())];
}

}  // namespace korva::billing
