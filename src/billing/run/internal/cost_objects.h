#pragma once
// The cost objects typed in the report form's memo, one code per line, as
// the list under key 1 of the scratch table KORVA.CLAUSULA_IN that the
// report statements read.
#include <QString>

#include <optional>

namespace korva::data {
class TQuery;
}

namespace korva::billing {

struct CostObjectList {
    bool listed = false;                 // at least one code went into the list
    std::optional<QString> refusedLine;  // the first line, as typed, that names no cost object
};

// Clears key 1, then checks every line that holds more than blanks, in
// order, with `validation` (Q_ValidaObjetoCusto, the line bound as typed) and
// adds its code. Stops at the first line that is not a registered code: a
// line that is not a whole number, a code the table does not hold, or one
// outside the 32-bit range the scratch list takes. The codes added before it
// stay until the next run clears them. Database errors throw.
CostObjectList transferCostObjects(const QString &memoText, data::TQuery &validation);

// "Objeto Custo (<line>) não cadastrado!" in the dispatcher's language.
QString unknownCostObjectMessage(const QString &line);

}  // namespace korva::billing
