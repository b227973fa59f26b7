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

}  // namespace korva::grid
