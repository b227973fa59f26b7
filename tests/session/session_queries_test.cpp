#include "session_fixture.h"

#include "platform/data/database_error.h"
#include "platform/ui/format_settings.h"
#include "session/session_queries.h"

#include <QDateTime>

namespace korva::testing {
namespace {

using namespace korva::session;

using SessionHelpers = SessionOnEitherBackend<>;

INSTANTIATE_TEST_SUITE_P(Backends, SessionHelpers,
                         ::testing::ValuesIn(erpdb::testing::kBothBackends),
                         erpdb::testing::ByBackend());

TEST_P(SessionHelpers, RazaoSocialEmpresa)
{
    EXPECT_EQ(RazaoSocialEmpresa(2), QStringLiteral("FRIGORíFICO áVILA LTDA"));  // only a-z raised
    // Code 99 matches no company, which gives a null QString rather than an error.
    EXPECT_EQ(RazaoSocialEmpresa(99), QString());
}

TEST_F(SessionTest, RazaoSocialEmpresaOfZeroOrLessNeedsNoDatabase)
{
    // a database that cannot open proves that no query runs
    module->Database1->setParams({QStringLiteral("DATABASE NAME=")});
    // Codes zero and below return "<Todas>" before any query, so they pass with the broken
    // parameters; code 1 shows that a real lookup does reach the database.
    EXPECT_EQ(RazaoSocialEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(RazaoSocialEmpresa(-5), QStringLiteral("<Todas>"));
    EXPECT_THROW(RazaoSocialEmpresa(1), data::DatabaseError);
}

TEST_P(SessionHelpers, LogotipoEmpresa)
{
    // LogotipoEmpresa takes no code: it loads the logo of the company set on the module.
    module->SetEmpresa(1);
    const std::optional<QImage> logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(240, 80));  // the demo's logos

    module->SetEmpresa(3);  // LOGOTIPO null
    EXPECT_FALSE(LogotipoEmpresa().has_value());

    module->SetEmpresa(50);  // no company row
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

// Bytes that are no picture give nothing and no error. (On the file: the
// server's dialect has no conversion of Oracle's hexadecimal text to a BLOB.)
TEST_F(SessionTest, LogotipoEmpresaOfBytesThatAreNoPicture)
{
    exec(QStringLiteral("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = '0102' WHERE CODIGO_EMPRESA = 2"));
    module->SetEmpresa(2);
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

TEST_P(SessionHelpers, UserAndServerClock)
{
    EXPECT_EQ(UsuarioAtual(), QStringLiteral("KORVA"));
    const QDateTime server = DataServidor();
    // Within 5 seconds either way of the local clock.
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(SessionHelpers, BuscaValor)
{
    const QString table = QStringLiteral("KORVA_FIS.EMPRESA");
    const QString column = QStringLiteral("RAZAO_SOCIAL");
    const QString key = QStringLiteral("CODIGO_EMPRESA");
    // An empty fourth argument adds no condition, so key 1 yields the name the demo fixture wrote.
    EXPECT_EQ(BuscaValor(table, column, key, QString(), 1).toString(),
              QStringLiteral("Carnes do Vale S.A."));
    EXPECT_FALSE(BuscaValor(table, column, key, QString(), 77).isValid());
    // Company 1 has a logo, so this extra condition removes its row and the result is invalid, as
    // for the missing key 77.
    EXPECT_FALSE(BuscaValor(table, column, key, QStringLiteral("LOGOTIPO IS NULL"), 1).isValid());
    EXPECT_EQ(BuscaValor(table, QStringLiteral("FANTASIA"), key, QString(), 1),
              QVariant());  // null column
}

TEST_P(SessionHelpers, EmpresaAtualIsAnInteger)
{
    module->SetEmpresa(2);
    // The type id is checked, so a value that arrives as a 64-bit integer or as text fails even
    // when it holds 2.
    EXPECT_EQ(EmpresaAtual().metaType().id(), QMetaType::Int);
}

// One kind given to InsereClausulaIn: value goes in, and stored is what its column must read back.
struct ClauseCase {
    const char *name;
    QVariant value;
    const char *column;  // nullptr: rejected
    QVariant stored;
};

using ClauseInTest = SessionOnEitherBackend<std::tuple<erpdb::testing::Backend, ClauseCase>>;

TEST_P(ClauseInTest, WritesTheColumnOfTheKind)
{
    // With a comma as decimal separator, the stored 2.75 and 12.3456 show the insert does not
    // follow the number format.
    ui::FormatSettings saved = ui::formatSettings();
    ui::FormatSettings comma = saved;
    comma.decimalSeparator = u',';
    ui::setFormatSettings(comma);
    const ClauseCase &c = std::get<1>(GetParam());
    // A rejected kind must throw InvalidDataType and leave no row behind.
    if (!c.column) {
        try {
            InsereClausulaIn(1, c.value);
            ADD_FAILURE() << "accepted";
        } catch (const InvalidDataType &e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN")).toInt(), 0);
    } else {
        // Only the first row is read, so this insert must be the table's only row; the null check
        // proves it filled a column.
        InsereClausulaIn(1, c.value);
        const QString column = QString::fromLatin1(c.column);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM KORVA.CLAUSULA_IN")),
            c.stored);
        EXPECT_EQ(
            scalar(
                QStringLiteral(
                    "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE NUMERO IS NULL AND DATA IS NULL"
                    " AND CARACTER IS NULL"))
                .toInt(),
            0);
    }
    ui::setFormatSettings(saved);
}

// int, short and uchar read back as qint64, and a date as a date-time at midnight. The null
// QString is refused although QString is an accepted kind, so nullness counts as well as type.
const ClauseCase kClauses[] = {
    ClauseCase{"int", QVariant(42), "NUMERO", QVariant(qint64(42))},
    ClauseCase{"short", QVariant::fromValue<short>(-3), "NUMERO", QVariant(qint64(-3))},
    ClauseCase{"byte", QVariant::fromValue<uchar>(200), "NUMERO", QVariant(qint64(200))},
    ClauseCase{"double", QVariant(2.75), "NUMERO", QVariant(2.75)},
    ClauseCase{"float", QVariant::fromValue(0.5f), "NUMERO", QVariant(0.5)},
    ClauseCase{"currency", QVariant::fromValue(Currency::fromDouble(12.3456)), "NUMERO",
               QVariant(12.3456)},
    ClauseCase{"date", QVariant(QDate(2024, 2, 29)), "DATA",
               QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)))},
    ClauseCase{"date_time", QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10))), "DATA",
               QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10)))},
    ClauseCase{"text", QVariant(QStringLiteral("Maçã")), "CARACTER",
               QVariant(QStringLiteral("Maçã"))},
    ClauseCase{"ansi_text", QVariant(QByteArray("abc")), "CARACTER",
               QVariant(QStringLiteral("abc"))},
    ClauseCase{"bool", QVariant(true), nullptr, {}},
    ClauseCase{"int64", QVariant(qint64(5)), nullptr, {}},
    ClauseCase{"uint", QVariant(5u), nullptr, {}},
    ClauseCase{"null", QVariant(), nullptr, {}},
    ClauseCase{"null_text", QVariant(QMetaType::fromType<QString>()), nullptr, {}},
    ClauseCase{"list", QVariant(QVariantList{1, 2}), nullptr, {}}};

// Names a test by the case name, '_' and the backend name, so one kind on one backend can be run
// alone.
INSTANTIATE_TEST_SUITE_P(Kinds, ClauseInTest,
                         ::testing::Combine(::testing::ValuesIn(erpdb::testing::kBothBackends),
                                            ::testing::ValuesIn(kClauses)),
                         [](const auto &info) {
                             return std::string(std::get<1>(info.param).name) + '_'
                                    + erpdb::testing::backendName(std::get<0>(info.param));
                         });

TEST_P(SessionHelpers, LimpaClausulaInRemovesOnlyItsKey)
{
    // Clearing key 1 must delete both of its rows and leave the key 2 row with NUMERO 20.
    InsereClausulaIn(1, 10);
    InsereClausulaIn(1, 11);
    InsereClausulaIn(2, 20);
    LimpaClausulaIn(1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1")).toInt(),
        0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2")).toInt(), 20);
}

TEST_P(SessionHelpers, LeParametrosSessaoConsumesTheHostRows)
{
    exec(QStringLiteral(
        "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('OTHER', 'x', 0)"));
    EXPECT_EQ(LeParametrosSessao(), QString());  // no "*BDE*" rows
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")).toInt(), 1);

    // Inserted out of n_value order, the rows come back sorted by n_value as name without the
    // prefix, '=' and c_value; NULL gives nothing after '='.
    exec(QStringLiteral(
        "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 2)"));
    exec(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) "
                        "VALUES ('*BDE*USER NAME', 'ANA', 1)"));
    exec(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) "
                        "VALUES ('*BDE*SCHEMA CACHE DIR', NULL, 3)"));
    EXPECT_EQ(LeParametrosSessao(),
              QStringLiteral("USER NAME=ANA\nLANGUAGE=3\nSCHEMA CACHE DIR=\n"));
    EXPECT_EQ(LeParametrosSessao(), QString());  // consumed
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM korva.korva_session")).toString(),
              QStringLiteral("OTHER"));
}

}  // namespace
}  // namespace korva::testing
