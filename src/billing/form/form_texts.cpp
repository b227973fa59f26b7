/*
 * Builds the table of window texts in Portuguese, Spanish and English, the three strings of each
 * entry in that order. Each entry names a component, the property it sets, and the text for each
 * language. The entry helper covers captions and the window title, and the tool tip is written out
 * in full because the helper cannot name another property.
 */
#include "billing/form/internal/form_texts.h"

namespace korva::billing {

std::vector<ui::TranslationEntry> reportFormTexts()
{
    // The strings are decoded as UTF-8, so accented literals such as "Período" keep their letters.
    auto entry = [](const char *component, const char *pt, const char *es, const char *en) {
        return ui::TranslationEntry{
            QString::fromLatin1(component),
            QByteArray(*component ? "text" : "windowTitle"),
            {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)}};
    };
    return {
        entry("", "Faturamento por Agente de Venda (Pedido)",
              "Facturación por Agente de Ventas (Pedido)", "Billing by Sales Agent (Order)"),
        // English "&Export": "E&xit" holds the x.
        entry("B_Exportar", "E&xportar", "E&xportar", "&Export"),
        ui::TranslationEntry{QStringLiteral("B_Exportar"),
                             QByteArray("toolTip"),
                             {QStringLiteral("Exportar os dados e as páginas do último relatório"),
                              QStringLiteral("Exportar los datos y las páginas del último informe"),
                              QStringLiteral("Export the data and pages of the last report")}},
        entry("Label1", "Empresa", "Empresa", "Company"),
        entry("Label2", "Período Faturamento", "Período de Facturación", "Billing Period"),
        entry("Label4", "a", "a", "to"),
        entry("Label6", "Objeto Custo", "Objeto de Costo", "Cost Object"),
        entry("ckObjetosFilhos", "Incluir Objetos Filhos", "Incluir Objetos Hijos",
              "Include Child Objects"),
        entry("Label7", "Região Venda", "Región de Venta", "Sales Region"),
        entry("Label8", "Equipe Venda", "Equipo de Venta", "Sales Team"),
        entry("Label9", "Agente", "Agente", "Agent"),
        entry("Label11", "Cliente", "Cliente", "Customer"),
        entry("Label13", "Categoria", "Categoría", "Category"),
        entry("CheckBox2", "Outras Categorias", "Otras Categorías", "Other Categories"),
        entry("CheckBox1", "&Quebrar por Cliente", "&Agrupar por Cliente", "&Group by Customer"),
        entry("AdrockRadioButton1", "Analítico", "Analítico", "Detailed"),
        entry("AdrockRadioButton2", "Sintético", "Sintético", "Summary"),
        entry(kTodosEntry, "<Todos>", "<Todos>", "<All>"),
    };
}

}  // namespace korva::billing
