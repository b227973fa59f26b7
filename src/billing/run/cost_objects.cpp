#include "billing/run/internal/cost_objects.h"

#include "platform/data/query.h"
#include "platform/ui/language.h"
#include "session/session_queries.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace korva::billing {

namespace {

constexpr int kChave = 1;

// A code the statement can compare: digits with an optional sign and
// decimal part, blanks around. Anything else never reaches the database,
// where it would fail the whole run with a conversion error.
bool looksLikeNumber(const QString &line)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+([.,]\\d+)?\\s*$"));
    return number.match(line).hasMatch();
}

// The row's code as the 32-bit integer the scratch list takes; nothing when
// it is not a whole number in that range.
std::optional<int> code32(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v != std::trunc(v)
        || v < static_cast<double>(std::numeric_limits<int>::min())
        || v > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

CostObjectList transferCostObjects(const QString &memoText, data::TQuery &validation)
{
    session::LimpaClausulaIn(kChave);
    CostObjectList list;
    if (memoText.trimmed().isEmpty())
        return list;
    for (QString line : memoText.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (!looksLikeNumber(line)) {
            list.refusedLine = line;
            return list;
        }
        validation.close();
        validation.paramByName(QStringLiteral("codigo_objeto_custo")).setAsString(line);
        validation.open();
        const std::optional<int> code =
            validation.isEmpty()
                ? std::nullopt
                : code32(validation.fieldByName(QStringLiteral("codigo_objeto_custo")).value());
        if (!code) {
            list.refusedLine = line;
            return list;
        }
        list.listed = true;
        session::InsereClausulaIn(kChave, QVariant(*code));
    }
    return list;
}

QString unknownCostObjectMessage(const QString &line)
{
    switch (ui::languageDispatcher().activeLanguage()) {
    case ui::LanguageDispatcher::Spanish:
        return QStringLiteral("¡Objeto de costo (") + line + QStringLiteral(") no registrado!");
    case ui::LanguageDispatcher::English:
        return QStringLiteral("Cost object (") + line + QStringLiteral(") not registered!");
    default:
        return QStringLiteral("Objeto Custo (") + line + QStringLiteral(") não cadastrado!");
    }
}

}  // namespace korva::billing
