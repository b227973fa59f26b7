#pragma once
// Oracle date format models: TO_CHAR(date, fmt) and TO_DATE(text, fmt).
// Elements: YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DY DAY HH HH12 HH24
// MI SS SSSSS AM PM A.M. P.M. Q WW W IW J FM FX, "quoted text" and
// punctuation. Names are American English; the case of a name follows the
// element's spelling (MONTH, Month, month).
#include <string>
#include <string_view>

#include "platform/oracle/functions/internal/datetime_value.h"

namespace korva::oracle {

// Throws OracleError("ORA-01821: date format not recognized") on a bad model.
std::string formatDate(const DateTime &value, std::string_view format);

// Parses `text` as Oracle does: punctuation in the text need not match the
// model's, numbers may be shorter than their element, the text may end
// before the model does. Missing parts default to the first day of the
// current month of `now` at midnight. Errors are Oracle's (ORA-01843,
// ORA-01861, ORA-01830, ORA-01847, ...).
DateTime parseDate(std::string_view text, std::string_view format, const DateTime &now);

}  // namespace korva::oracle
