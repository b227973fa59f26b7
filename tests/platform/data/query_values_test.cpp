// Parameters of every kind, '' as NULL, and typed values read back.
#include "data_fixture.h"

#include "platform/data/read_transaction.h"
#include "platform/data/sql_params.h"

#include "../../support/case_name.h"

#include <QSize>

#include <ctime>

namespace korva::data::testing {
namespace {

// Each test starts with an empty table T whose columns cover the kinds bound below: an unsized
// NUMBER, a NUMBER(10), a VARCHAR2 and two DATE columns.
class QueryValues : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        exec(QStringLiteral(
            "CREATE TABLE T (F NUMBER, I NUMBER(10), S VARCHAR2(40), D DATE, DT DATE)"));
    }
};

// Names come back in the order first seen, and a repeat in another case is dropped: ":a" after
// ":A" keeps only "A". Quoted text, quoted identifiers, line and block comments and the ":=" of an
// assignment give no names, and a doubled quote stays inside its literal. Digits alone, as ":1",
// are names too.
TEST(ScanParamNames, FindsEachNameOnceOutsideLiteralsAndComments)
{
    const struct {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"SELECT :A, :b FROM T WHERE X = :a", {"A", "b"}},
        {"SELECT ':NOT' FROM T WHERE \"Col:X\" = :1 AND Y = :2", {"1", "2"}},
        {"SELECT 1 -- :COMMENT\nFROM T /* :BLOCK\n :MORE */ WHERE Z = :Z_1", {"Z_1"}},
        {"BEGIN V := 1; P(:EMPRESA); END;", {"EMPRESA"}},
        {"SELECT 'it''s :X' FROM T", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scanParamNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

// Parameter lookup ignores case ("f" finds :F), and so does the database name given to the reader.
// A float is stored as real, an integer as integer and a string as text. A date is stored as
// "YYYY-MM-DD HH:MM:SS" text, so a plain date gets 00:00:00. Reading back turns an integer into a
// LongLong and date text in a DATE column into a QDateTime.
TEST_F(QueryValues, EveryKindBindsAsTheDatabaseStoresIt)
{
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("INSERT INTO T (F, I, S, D, DT)"),
              QStringLiteral("VALUES (:F, :I, :S, :D, :DT)")});
    q.paramByName(QStringLiteral("f")).setAsFloat(1.5);
    q.paramByName(QStringLiteral("I")).setAsInteger(42);
    q.paramByName(QStringLiteral("S")).setAsString(QStringLiteral("Razão"));
    q.paramByName(QStringLiteral("D")).setAsDate(QDate(2024, 3, 5));
    q.paramByName(QStringLiteral("DT"))
        .setAsDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    q.execSQL();
    EXPECT_EQ(q.rowsAffected(), 1);

    EXPECT_EQ(raw("SELECT typeof(F) || ',' || typeof(I) || ',' || typeof(S) FROM T").toString(),
              QStringLiteral("real,integer,text"));
    EXPECT_EQ(raw("SELECT D FROM T").toString(), QStringLiteral("2024-03-05 00:00:00"));
    EXPECT_EQ(raw("SELECT DT FROM T").toString(), QStringLiteral("2024-12-31 23:59:58"));

    TQuery r;
    r.setDatabaseName(QStringLiteral("DATA_BASE"));
    r.setSql({QStringLiteral("SELECT F, I, S, D, DT FROM T")});
    r.open();
    EXPECT_EQ(r.fieldByName(QStringLiteral("F")).value(), QVariant(1.5));
    EXPECT_EQ(r.fieldByName(QStringLiteral("I")).value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.fieldByName(QStringLiteral("I")).asInteger(), 42);
    EXPECT_EQ(r.fieldByName(QStringLiteral("S")).asString(), QStringLiteral("Razão"));
    EXPECT_EQ(r.fieldByName(QStringLiteral("D")).value(),
              QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(r.fieldByName(QStringLiteral("DT")).asDateTime(),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
}

// Four routes to NULL: a cleared value, a null QVariant typed afterwards, an empty string and an
// invalid QDate. All four must bind NULL, and a NULL string field reads as an empty QString.
TEST_F(QueryValues, EmptyStringClearedAndNullValuesBindNull)
{
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("INSERT INTO T (F, I, S, D) VALUES (:F, :I, :S, :D)"));
    q.paramByName(QStringLiteral("F")).setAsFloat(2);
    q.paramByName(QStringLiteral("F")).clear();  // kind stays, value null
    q.paramByName(QStringLiteral("I")).setValue(QVariant());
    q.paramByName(QStringLiteral("I")).setDataType(FieldType::Integer);
    q.paramByName(QStringLiteral("S")).setAsString(QString(""));
    q.paramByName(QStringLiteral("D")).setAsDate(QDate());
    q.execSQL();
    EXPECT_EQ(
        raw("SELECT count(*) FROM T WHERE F IS NULL AND I IS NULL AND S IS NULL AND D IS NULL")
            .toInt(),
        1);

    TQuery r;
    r.setDatabaseName(QStringLiteral("Data_Base"));
    r.setSqlText(QStringLiteral("SELECT S FROM T"));
    r.open();
    EXPECT_TRUE(r.fieldByName(QStringLiteral("S")).isNull());
    EXPECT_EQ(r.fieldByName(QStringLiteral("S")).asString(), QString());
}

// The process's time zone for a scope (TZ, read again by the C library).
class TimeZoneScope {
public:
    // Saves whether TZ was set and its old value before replacing it. tzset makes the C library's
    // local-time conversions use the new zone at once.
    explicit TimeZoneScope(const char *zone)
        : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts TZ back as it was, or unsets it if it had no value, then calls tzset again so later
    // tests see the original zone.
    ~TimeZoneScope()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Copying is refused because two copies would each restore TZ on destruction.
    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

private:
    bool had_;
    QByteArray old_;
};

// A date parameter must become plain text that does not pass through local time. A leap day, a
// year below 1000 padded to four digits and the largest four-digit year are checked under UTC. The
// last São Paulo case is the evening before daylight saving ended, when the hour from 23:00 came
// around twice.
TEST(SqliteBindValue, DatesBindAsTheirTextInAnyTimeZone)
{
    const struct {
        const char *zone;
        QDate date;
        QTime time;  // a date-time parameter when valid, else a date
        const char *text;
    } cases[] = {
        {"UTC", QDate(2024, 2, 29), QTime(), "2024-02-29 00:00:00"},
        {"UTC", QDate(5, 3, 15), QTime(), "0005-03-15 00:00:00"},
        {"UTC", QDate(9999, 12, 31), QTime(), "9999-12-31 00:00:00"},
        // daylight-saving time began at midnight: 00:00 never happened there
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(), "2018-11-04 00:00:00"},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(1, 30), "2018-11-04 01:30:00"},
        {"America/Sao_Paulo", QDate(2019, 2, 16), QTime(23, 59, 59), "2019-02-16 23:59:59"},
    };
    for (const auto &c : cases) {
        // Created inside the loop, so each case sets its zone and restores it before the next one.
        const TimeZoneScope zone(c.zone);
        TParam p(QStringLiteral("D"));
        if (c.time.isValid())
            p.setAsDateTime(QDateTime(c.date, c.time));
        else
            p.setAsDate(c.date);
        const QVariant bound = sqliteBindValue(p);
        EXPECT_EQ(bound.typeId(), QMetaType::QString) << c.zone << " " << c.text;
        EXPECT_EQ(bound.toString().toStdString(), c.text) << c.zone;
    }
}

TEST_F(QueryValues, ParameterErrorsAndValuesKeptAcrossStatementChanges)
{
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT F FROM T WHERE I = :I"));
    try {
        q.paramByName(QStringLiteral("WordSearch"));
        FAIL() << "lookup of a missing parameter succeeded";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter 'WordSearch' not found"));
    }
    try {
        q.open();
        FAIL() << "opened with an unassigned parameter";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No value for parameter 'I'"));
    }
    EXPECT_EQ(db_->dataSetCount(), 0);

    q.paramByName(QStringLiteral("I")).setAsInteger(7);
    q.setSql({QStringLiteral("SELECT F FROM T"), QStringLiteral("WHERE I = :I OR S = :S")});
    ASSERT_EQ(q.params().count(), 2);
    EXPECT_EQ(q.paramByName(QStringLiteral("i")).value(), QVariant(qint64(7)));
    EXPECT_FALSE(q.paramByName(QStringLiteral("S")).isBound());

    try {
        // A value type that has no SQL binding, here a QSize, is refused when it is set, not later
        // when the statement runs.
        q.paramByName(QStringLiteral("S")).setValue(QVariant(QSize(1, 2)));
        FAIL() << "accepted a value type that does not bind";
    } catch (const DatabaseError &) {
    }
}

// Both S and D receive the same date-time text. Only the declared DATE column and the untyped MAX
// expression read it back as a QDateTime.
TEST_F(QueryValues, DateTextBecomesDateTimeOnlyInDateColumnsAndDateExpressions)
{
    TQuery ins;
    ins.setDatabaseName(QStringLiteral("Data_Base"));
    ins.setSqlText(QStringLiteral("INSERT INTO T (S, D) VALUES (:S, :D)"));
    ins.paramByName(QStringLiteral("S")).setAsString(QStringLiteral("2024-01-02 03:04:05"));
    ins.paramByName(QStringLiteral("D"))
        .setAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    ins.execSQL();

    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT S, D, MAX(D) M FROM T GROUP BY S, D"));
    q.open();
    const QVariant expected(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // a text column keeps its text, even when it looks like a date
    EXPECT_EQ(q.fieldByName(QStringLiteral("S")).value(),
              QVariant(QStringLiteral("2024-01-02 03:04:05")));
    EXPECT_EQ(q.fieldByName(QStringLiteral("D")).value(), expected);
    // an expression has no declared type: its date text reads as a date
    EXPECT_EQ(q.fieldByName(QStringLiteral("M")).value(), expected);
}

// The stored text is a date alone, with no time. A declared DATE column still reads it as
// midnight, but an expression only reads it as text. The last two reads of D repeat the first
// inside the same read transaction. They check that the earlier expression results have not
// changed the rule for that column.
TEST_F(QueryValues, DateTextsKeepTheirColumnRuleAcrossResultsOfOneTransaction)
{
    exec(QStringLiteral("INSERT INTO T (S, D) VALUES ('x', SYSDATE)"));
    raw(QStringLiteral("UPDATE T SET S = '2024-01-02', D = '2024-01-02'"));
    const QVariant date(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    const QVariant text(QStringLiteral("2024-01-02"));
    const ReadTransaction snapshot(*db_);
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // a declared DATE column takes a date alone; an expression does not
    const struct {
        const char *sql;
        // A reference is enough here, because date and text outlive the array.
        const QVariant &value;
    } reads[] = {
        {"SELECT D FROM T", date},        {"SELECT MAX(D) M FROM T", text},
        {"SELECT MAX(S) M FROM T", text}, {"SELECT D FROM T", date},
        {"SELECT D FROM T", date},
    };
    for (const auto &r : reads) {
        q.setSqlText(QString::fromLatin1(r.sql));
        q.open();
        EXPECT_EQ(q.fields(0).value(), r.value) << r.sql;
        q.close();
    }
}

// Every kind of column, and expressions typed by their first value.
class FieldTypes : public QueryValues {
protected:
    // K stays empty, and the LEFT JOIN on 1 = 0 still gives the one row of T with every K column
    // NULL. K's fields can therefore take their kind only from the declared type, while the
    // expressions have a first value to go by. GROUP BY makes MAX an aggregate over that row.
    void SetUp() override
    {
        QueryValues::SetUp();
        exec(QStringLiteral("CREATE TABLE K (N NUMBER, N9 NUMBER(9), N10 NUMBER(10), "
                            "N92 NUMBER(9,2), C CHAR(3), V VARCHAR2(9), TS TIMESTAMP)"));
        exec(QStringLiteral("INSERT INTO T (F, I, S, D) VALUES (1.5, 7, 'x', "
                            "TO_DATE('2024-01-02', 'YYYY-MM-DD'))"));
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral(
            "SELECT K.*, T.F, T.D, 2 * T.I E_INT, T.F + 1 E_FLOAT, 3000000000 E_BIG, "
            "MAX(T.D) E_DATE, T.S || 'y' E_TEXT, NULL E_NULL FROM T LEFT JOIN K ON 1 = 0 "
            "GROUP BY T.F, T.D, T.I, T.S"));
        q.open();
    }
    // The shared query is closed before the base fixture tears down.
    void TearDown() override
    {
        q.close();
        QueryValues::TearDown();
    }
    TQuery q;
};

// The label is both the field looked up and the name of the generated test.
struct FieldTypeCase {
    const char *label;  // the field
    FieldType type;
};

// NUMBER(9) reads as Integer while unsized NUMBER, NUMBER(10) and NUMBER(9,2) read as Float.
// 3000000000 does not fit in 32 bits and reads as Float. An expression that is only NULL falls
// back to String.
const FieldTypeCase kFieldTypes[] = {
    {"N", FieldType::Float},         {"N9", FieldType::Integer},    {"N10", FieldType::Float},
    {"N92", FieldType::Float},       {"C", FieldType::String},      {"V", FieldType::String},
    {"TS", FieldType::DateTime},     {"F", FieldType::Float},       {"D", FieldType::DateTime},
    {"E_INT", FieldType::Integer},   {"E_FLOAT", FieldType::Float}, {"E_BIG", FieldType::Float},
    {"E_DATE", FieldType::DateTime}, {"E_TEXT", FieldType::String}, {"E_NULL", FieldType::String},
};

// Each instance opens the FieldTypes query and checks one row of kFieldTypes.
class FieldTypeOf : public FieldTypes, public ::testing::WithParamInterface<FieldTypeCase> {};

TEST_P(FieldTypeOf, FollowsTheDeclaredTypeOrTheFirstValue)
{
    EXPECT_EQ(q.fieldByName(QString::fromLatin1(GetParam().label)).dataType(), GetParam().type);
}

// ByLabel names each instance after its label, so a failure shows the field.
INSTANTIATE_TEST_SUITE_P(Columns, FieldTypeOf, ::testing::ValuesIn(kFieldTypes),
                         korva::testing::ByLabel());

TEST_F(FieldTypes, DisplayLabelAndTextFollowTheField)
{
    TField &f = q.fieldByName(QStringLiteral("F"));
    EXPECT_EQ(f.displayLabel(), QStringLiteral("F"));
    f.setDisplayLabel(QStringLiteral("Valor Frete"));
    EXPECT_EQ(q.fields(f.index()).displayLabel(), QStringLiteral("Valor Frete"));
    EXPECT_EQ(f.displayText(), QStringLiteral("1.5"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("E_NULL")).displayText(), QString());
    // a new result starts from the names again
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("F")).displayLabel(), QStringLiteral("F"));
}

}  // namespace
}  // namespace korva::data::testing
