/*
 * Reads the arguments of `korva report` into a ReportOptions and checks every one of them,
 * throwing UsageError with a message that names the option at fault. parseReportOptions first lets
 * QCommandLineParser split the arguments. It then checks, in this order: help, stray arguments,
 * repeated options, required options, and exactly one output. Only after that does it convert the
 * values through the helpers code and date. Options that are not given keep the struct's defaults:
 * 0 for the codes, user KORVA, language 1.
 */
#include "report_options.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace korva::apps {

// The text of `korva report --help`; the options and rules it describes are the ones
// parseReportOptions enforces.
const char kReportHelp[] =
    "usage: korva report --db FILE --empresa N --de DD/MM/YYYY --ate DD/MM/YYYY\n"
    "                    [--regiao N] [--equipe N] [--agente N] [--cliente N]\n"
    "                    [--categoria N] [--objetos-custo 12,15] [--sem-filhos]\n"
    "                    [--quebra-cliente] [--sintetico] [--user NAME] [--language N]\n"
    "                    (--pdf FILE | --csv FILE | --xlsx FILE)\n"
    "\n"
    "Runs the report \"Faturamento por Agente de Venda (Pedido)\" without a\n"
    "display: the report window is created offscreen on the database FILE,\n"
    "its filters are set as a user would leave them, and \"&Visualiza\" runs the\n"
    "report into a file instead of the preview window. The session is that of\n"
    "the ERP: the database user NAME, the company of --empresa as the session's\n"
    "company (company 1 when --empresa is 0), the ERP's date and number formats.\n"
    "\n"
    "Codes are whole numbers of up to 10 digits; 0 (the default) means all.\n"
    "A code that matches nothing gives an empty report, as in the window.\n"
    "\n"
    "options:\n"
    "  --db FILE              the ERP database (a SQLite file that exists; it is\n"
    "                         written to only in the cost-object scratch list),\n"
    "                         or postgresql://[user@][host][:port]/database of a\n"
    "                         server that holds the stand-in (korva demo-db --out);\n"
    "                         the password from PGPASSWORD or ~/.pgpass\n"
    "  --empresa N            the company, one the user may see; 0 for all\n"
    "  --de DD/MM/YYYY        first billing day\n"
    "  --ate DD/MM/YYYY       last billing day (before the first: an empty report)\n"
    "  --regiao N             sales region\n"
    "  --equipe N             sales team (the analytic report only)\n"
    "  --agente N             sales agent\n"
    "  --cliente N            client\n"
    "  --categoria N          order category: ticks \"Outras Categorias\" and takes\n"
    "                         the orders of that category (0: of every category);\n"
    "                         without it only sale categories count\n"
    "  --objetos-custo LIST   cost objects, codes separated by commas; each must\n"
    "                         be registered (\"Objeto Custo (...) não cadastrado!\"\n"
    "                         otherwise, exit status 1)\n"
    "  --sem-filhos           without the descendants of those cost objects\n"
    "  --quebra-cliente       analytic report broken by client, with each client's\n"
    "                         receivable titles and their total\n"
    "  --sintetico            the synthetic report: receivable titles by\n"
    "                         collection kind and bank (team and client break do\n"
    "                         not apply)\n"
    "  --user NAME            the database user (default KORVA); decides the\n"
    "                         regions and companies the report may show\n"
    "  --language N           1 Portuguese (default), 2 Spanish, 3 English\n"
    "  --pdf FILE             writes the report's pages as PDF\n"
    "  --csv FILE             writes the rows of the report's statement as CSV\n"
    "                         (header line of column names, RFC 4180 quoting,\n"
    "                         numbers and dates as Oracle writes them)\n"
    "  --xlsx FILE            writes the rows of the report's statement as a\n"
    "                         spreadsheet, as the report window's export does\n"
    "  -h, --help             this text\n"
    "\n"
    "On a terminal, the pages made so far are shown on stderr while the PDF is\n"
    "generated. Messages of the report window and database errors go to\n"
    "stderr. Exit status: 0 done, 1 the report did not run (a message says\n"
    "why), 2 wrong options.\n"
    "\n"
    "Trace: QT_LOGGING_RULES=korva.data.snapshot.info=true writes \"korva report:\n"
    "read snapshot begun\" to stderr when a PDF run's read snapshot begins (from\n"
    "there on it no longer sees other sessions' writes).\n";

namespace {

// Every rejection in this file goes through here, so each one arrives as a UsageError carrying the
// message.
[[noreturn]] void fail(const QString &message)
{
    throw UsageError(message.toStdString());
}

// Reads a filter code. It is returned as a double because a 10-digit code such as 9999999999 is
// beyond the range of int, while a double holds every integer of that size exactly.
double code(const QString &option, const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString t = text.trimmed();
    // A minus sign followed by digits, for example "-5", gets its own message. Anything else that
    // is not all digits, such as "+3" or "1.5", fails the next test.
    if (t.startsWith(u'-') && digits.match(t.mid(1)).hasMatch())
        fail(QStringLiteral("--%1 %2: codes are 0 or more").arg(option, text));
    if (!digits.match(t).hasMatch())
        fail(QStringLiteral("--%1 '%2' is not a code (a whole number, 0 for all)")
                 .arg(option, text));
    // The length is counted in characters after trimming, so "00000000001" (11 characters) is
    // rejected even though its value is 1.
    if (t.size() > 10)
        fail(QStringLiteral("--%1 %2: a code has at most 10 digits").arg(option, text));
    return t.toDouble();
}

QDate date(const QString &option, const QString &text)
{
    // Both tests are needed. The pattern demands two-digit day and month, so "1/2/2024" fails.
    // isValid rejects a day that does not exist, such as 31/02/2024.
    static const QRegularExpression shape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!shape.match(text).hasMatch() || !d.isValid())
        fail(QStringLiteral("--%1 '%2' is not a date DD/MM/YYYY").arg(option, text));
    return d;
}

}  // namespace

ReportOptions parseReportOptions(const QStringList &args)
{
    QCommandLineParser parser;
    // An option built with a value name takes a value, so "--db" with nothing after it is a parse
    // error.
    auto valued = [](const char *name, const char *value) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(value));
    };
    const QCommandLineOption db = valued("db", "FILE"), empresa = valued("empresa", "N"),
                             de = valued("de", "DATE"), ate = valued("ate", "DATE"),
                             regiao = valued("regiao", "N"), equipe = valued("equipe", "N"),
                             agente = valued("agente", "N"), cliente = valued("cliente", "N"),
                             categoria = valued("categoria", "N"),
                             objetos = valued("objetos-custo", "LIST"),
                             user = valued("user", "NAME"), language = valued("language", "N"),
                             pdf = valued("pdf", "FILE"), csv = valued("csv", "FILE"),
                             xlsx = valued("xlsx", "FILE");
    // These take no value; help answers to both -h and --help.
    const QCommandLineOption semFilhos(QStringLiteral("sem-filhos")),
        quebra(QStringLiteral("quebra-cliente")), sintetico(QStringLiteral("sintetico")),
        help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({db, empresa, de, ate, regiao, equipe, agente, cliente, categoria, objetos,
                       user, language, pdf, csv, xlsx, semFilhos, quebra, sintetico, help});
    // QCommandLineParser::parse treats the first element as the program name and skips it, so a
    // name is put in front of the command's arguments.
    if (!parser.parse(QStringList{QStringLiteral("korva-report")} + args))
        fail(parser.errorText());
    ReportOptions o;
    // Help wins over every other check, so `--help` works without the required options. An unknown
    // option still fails in the parse above.
    if (parser.isSet(help)) {
        o.help = true;
        return o;
    }
    if (!parser.positionalArguments().isEmpty())
        fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // QCommandLineParser::value returns the last of repeated values, so repeats are refused here
    // rather than silently taking the last one.
    for (const QCommandLineOption *single :
         {&db, &empresa, &de, &ate, &regiao, &equipe, &agente, &cliente, &categoria, &objetos,
          &user, &language, &pdf, &csv, &xlsx})
        if (parser.values(*single).size() > 1)
            fail(QStringLiteral("--%1 is given more than once").arg(single->names().first()));
    // Only these four must be given; every other code stays 0, meaning all.
    for (const QCommandLineOption *required : {&db, &empresa, &de, &ate})
        if (!parser.isSet(*required))
            fail(QStringLiteral("--%1 is required").arg(required->names().first()));
    // Exactly one output kind: none or two of them are both refused.
    if (int(parser.isSet(pdf)) + int(parser.isSet(csv)) + int(parser.isSet(xlsx)) != 1)
        fail(QStringLiteral("give one of --pdf FILE, --csv FILE and --xlsx FILE"));

    o.db = parser.value(db);
    // Catches "--db=" or an empty string given as the value.
    if (o.db.isEmpty())
        fail(QStringLiteral("--db needs a file name"));
    o.empresa = code(QStringLiteral("empresa"), parser.value(empresa));
    o.de = date(QStringLiteral("de"), parser.value(de));
    o.ate = date(QStringLiteral("ate"), parser.value(ate));
    // Pairs each optional code with its field, so a code is converted only when it was given.
    const struct {
        const QCommandLineOption *option;
        double *target;
    } codes[] = {
        {&regiao, &o.regiao}, {&equipe, &o.equipe}, {&agente, &o.agente}, {&cliente, &o.cliente}};
    for (const auto &c : codes)
        if (parser.isSet(*c.option))
            *c.target = code(c.option->names().first(), parser.value(*c.option));
    // Giving --categoria always turns on outrasCategorias, even with the value 0, which then
    // stands for every category.
    if (parser.isSet(categoria)) {
        o.outrasCategorias = true;
        o.categoria = code(QStringLiteral("categoria"), parser.value(categoria));
    }
    // The list is split on commas only: "12, 15" keeps " 15", and "12,,15" keeps an empty entry
    // between the two codes.
    if (parser.isSet(objetos))
        o.objetosCusto = parser.value(objetos).split(u',');
    o.semFilhos = parser.isSet(semFilhos);
    o.quebraCliente = parser.isSet(quebra);
    o.sintetico = parser.isSet(sintetico);
    if (parser.isSet(user)) {
        o.user = parser.value(user);
        // A letter followed by up to 29 letters, digits, _, $ or #, so 1 to 30 characters in all.
        // The check runs before uppercasing, so "korva_1" passes and is stored as "KORVA_1".
        if (!QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"))
                 .match(o.user)
                 .hasMatch())
            fail(QStringLiteral("--user '%1' is not a database user name").arg(o.user));
        o.user = o.user.toUpper();
    }
    if (parser.isSet(language)) {
        const QString l = parser.value(language);
        // Compared as exact text, so " 1" and "01" are refused.
        if (l != QLatin1String("1") && l != QLatin1String("2") && l != QLatin1String("3"))
            fail(QStringLiteral("--language '%1': 1 Portuguese, 2 Spanish or 3 English").arg(l));
        o.language = l.toInt();
    }
    o.pdf = parser.value(pdf);
    o.csv = parser.value(csv);
    // The exactly-one test above only looks at which options were set, so an empty file name is
    // caught here, separately for each output.
    if (parser.isSet(pdf) && o.pdf.isEmpty())
        fail(QStringLiteral("--pdf needs a file name"));
    if (parser.isSet(csv) && o.csv.isEmpty())
        fail(QStringLiteral("--csv needs a file name"));
    o.xlsx = parser.value(xlsx);
    if (parser.isSet(xlsx) && o.xlsx.isEmpty())
        fail(QStringLiteral("--xlsx needs a file name"));
    return o;
}

}  // namespace korva::apps
