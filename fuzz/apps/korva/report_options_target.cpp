// korva report's option reader with any arguments (the input split at NUL
// bytes): it refuses with a UsageError, or gives options that hold what the
// rest of the command relies on: a database, a valid period, codes that are
// whole numbers of up to 10 digits, one output file, a plain user name and a
// language the dispatcher knows.
#include "fuzz/support/fuzz_check.h"
#include "apps/korva/report_options.h"

#include <QRegularExpression>

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace korva::apps;

namespace {

bool isCode(double value)
{
    return value >= 0 && value <= 9999999999.0 && std::floor(value) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QStringList args;
    for (const QByteArray &arg : bytes.split('\0'))
        args << QString::fromUtf8(arg);
    ReportOptions o;
    try {
        o = parseReportOptions(args);
    } catch (const UsageError &) {
        return 0;
    }
    if (o.help)
        return 0;
    using korva::fuzz::check;
    check(!o.db.isEmpty(), "no database");
    check(o.de.isValid() && o.ate.isValid(), "an invalid period");
    for (double code : {o.empresa, o.regiao, o.equipe, o.agente, o.cliente, o.categoria})
        check(isCode(code), "a code that is no whole number of up to 10 digits");
    check(int(!o.pdf.isEmpty()) + int(!o.csv.isEmpty()) + int(!o.xlsx.isEmpty()) == 1,
          "not exactly one output");
    static const QRegularExpression userName(QStringLiteral("^[A-Z][A-Z0-9_$#]{0,29}$"));
    check(userName.match(o.user).hasMatch(), "a user that is no database name");
    check(o.language >= 1 && o.language <= 3, "a language the dispatcher refuses");
    return 0;
}
