/*
 * Resolves the grid's own texts through one replaceable source held in a function-local static,
 * and falls back to the built-in text while no source is installed.
 */
#include "platform/grid/grid_texts.h"

namespace korva::grid {
namespace {

TextSource &source()
{
    static TextSource s;
    return s;
}

}  // namespace

void setTextSource(TextSource s)
{
    source() = std::move(s);
}

QString gridText(const QString &name, const QString &builtIn)
{
    return source() ? source()(name, builtIn) : builtIn;
}

QString noDataText(int language)
{
    QString builtIn;
    switch (language) {
    case 2:
        builtIn = QStringLiteral("<No hay datos para mostrar>");
        break;
    case 3:
        builtIn = QString::fromLatin1(kNoDataBuiltIn);
        break;
    // Any language other than 2 or 3, 1 included, gets the Portuguese text.
    default:
        builtIn = QStringLiteral("<Nenhum dado para exibir>");
    }
    return gridText(QString::fromLatin1(kNoDataText), builtIn);
}

}  // namespace korva::grid
