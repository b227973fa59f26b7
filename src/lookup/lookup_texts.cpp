/*
 * Holds the dialogs' translation tables and the handling of the operator combo box. Each table row
 * names a component, a property and the Portuguese, Spanish and English texts, and is added
 * through a small lambda over ui::addTranslation. The operator list keeps each Portuguese name as
 * item data under a translated label, and refills itself whenever the language dispatcher reports
 * a new active language.
 */
#include "lookup/internal/lookup_texts.h"

#include <QComboBox>

namespace korva::lookup {
namespace {

using Table = std::vector<ui::TranslationEntry>;

// The returned lambda holds t by reference, so it must not outlive the table it fills.
auto adder(Table &t)
{
    return [&t](const char *component, const char *property, const char *pt, const char *es,
                const char *en) { ui::addTranslation(t, component, property, pt, es, en); };
}

// Columns are Portuguese, Spanish and English; shownOperator picks a column by language - 1.
const char *const kOperators[][3] = {
    {"Iniciado", "Empieza con", "Starts with"},
    {"Finalizado", "Termina con", "Ends with"},
    {"Contendo", "Contiene", "Contains"},
};

// Language 1 gives the Portuguese text, 2 the Spanish and 3 the English, following the column
// order; names missing from the table, such as the comparison symbols, come back unchanged.
QString shownOperator(const QString &name, int language)
{
    for (const auto &o : kOperators)
        if (name == QString::fromUtf8(o[0]))
            return QString::fromUtf8(o[language - 1]);
    return name;  // "=", "<", ...
}

}  // namespace

Table wordSearchTexts()
{
    Table t;
    auto add = adder(t);
    add("", "windowTitle", "Pesquisa ", "Búsqueda ", "Search ");
    add("B_OK", "text", "&OK", "&OK", "&OK");
    add("B_Cancela", "text", "&Cancela", "&Cancelar", "&Cancel");
    add("B_Localiza", "text", "&Localizar", "&Localizar", "&Find");
    add("B_Localiza", "toolTip", "Localiza um registro", "Localiza un registro", "Find a record");
    add("B_Tabela", "text", "&Tabela", "&Tabla", "&Table");
    add("RadioMaiuscula", "text", "&Maiúsculas", "&Mayúsculas", "&Upper case");
    add("RadioMinuscula", "text", "Mi&núsculas", "Mi&núsculas", "Lo&wer case");
    add("RadioIdentico", "text", "&Idêntico", "&Idéntico", "&Identical");
    // Pesquisar1 and Localizar1 also appear in pesquisaGlobal2Texts, with different texts.
    add("Pesquisar1", "text", "&Localizar", "&Localizar", "&Find");
    add("OK1", "text", "OK", "OK", "OK");
    add("Cancela1", "text", "Cancela", "Cancelar", "Cancel");
    add("Localizar1", "text", "Localizar", "Localizar", "Find");
    return t;
}

Table pesquisaGlobal2Texts()
{
    Table t;
    auto add = adder(t);
    add("Pesquisar1", "text", "&Pesquisar", "&Buscar", "&Search");
    add("Localizar1", "text", "&Localizar", "&Localizar", "&Find");
    add("B_Pesquisa", "text", "&Pesquisar", "&Buscar", "&Search");
    return t;
}

Table reportLookupTexts()
{
    Table t;
    auto add = adder(t);
    add("chkAtivos", "text", "Ativos", "Activos", "Active");
    add("chkInativos", "text", "Inativos", "Inactivos", "Inactive");
    add("b_SelecionarTodos", "toolTip", "Selecionar Todos", "Seleccionar todos", "Select all");
    add("b_DesmarcarTodos", "toolTip", "Desmarcar Todos", "Desmarcar todos", "Clear all");
    add("b_InverterSelecao", "toolTip", "Inverter Seleção", "Invertir selección",
        "Invert selection");
    return t;
}

Table plainLookupTexts()
{
    Table t;
    auto add = adder(t);
    add("", "windowTitle", "Pesquisa ", "Búsqueda ", "Search ");
    add("B_OK", "text", "&OK", "&OK", "&OK");
    add("B_Cancela", "text", "&Cancela", "&Cancelar", "&Cancel");
    add("B_Tabela", "text", "&Tabela", "&Tabla", "&Table");
    add("Label1", "text", "Modo de Pesquisa:", "Modo de búsqueda:", "Search mode:");
    add("RadioButton1", "text", "Conteúdo", "Contenido", "Contains");
    add("RadioButton1", "toolTip", "Considera o conteúdo do campo para executar a pesquisa",
        "Busca en todo el contenido del campo", "Searches the whole content of the field");
    add("RadioButton2", "text", "Iniciado por", "Empieza por", "Starts with");
    add("RadioButton2", "toolTip", "Considera o início do campo para executar a pesquisa",
        "Busca al inicio del campo", "Searches the start of the field");
    add("RadioButton3", "text", "Finalizado por", "Termina por", "Ends with");
    add("RadioButton3", "toolTip", "Considera o final do campo para executar a pesquisa",
        "Busca al final del campo", "Searches the end of the field");
    add("B_Pesquisa", "text", "&Pesquisar", "&Buscar", "&Search");
    add("Pesquisar1", "text", "&Pesquisar", "&Buscar", "&Search");
    add("Pesquisar2", "text", "&Localizar", "&Localizar", "&Find");
    add("OK1", "text", "OK", "OK", "OK");
    add("Cancela1", "text", "Cancela", "Cancelar", "Cancel");
    return t;
}

void translateOperators(QComboBox *operators, const QStringList &names)
{
    // names is captured by copy, so later refills still work after the caller's list is gone.
    auto fill = [operators, names] {
        const int language = ui::languageDispatcher().activeLanguage();
        // Saved before clear() and restored after the refill; the names never change between
        // refills, so the same index still points at the same operator.
        const int selected = operators->currentIndex();
        operators->clear();
        for (const QString &name : names)
            operators->addItem(shownOperator(name, language), name);
        operators->setCurrentIndex(selected);
    };
    fill();
    // operators is the context object, so the refill connection ends when the combo box is
    // destroyed.
    QObject::connect(&ui::languageDispatcher(), &ui::LanguageDispatcher::activeLanguageChanged,
                     operators, fill);
}

QString operatorName(const QComboBox *operators)
{
    // Reads the item data, which is the Portuguese name and not the shown text; with nothing
    // selected the result is an empty string.
    return operators->currentData().toString();
}

}  // namespace korva::lookup
