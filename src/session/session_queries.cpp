/*
 * Runs one small statement per call on a temporary query. Covers the company's name and logo, the
 * session user, company and server clock, a one-column lookup, and adding to or clearing lists of
 * KORVA.CLAUSULA_IN keyed by an integer. Values are bound as parameters in their valueToText form,
 * while BuscaValor pastes its table and column names into the statement. InsereClausulaIn chooses
 * the target column through acceptedKind and columnForKind before any statement runs.
 */
#include "session/session_queries.h"

#include "platform/data/database_error.h"
#include "platform/data/temp_query.h"

#include <QByteArray>

namespace korva::session {

using data::TempQuery;

InvalidDataType::InvalidDataType() : std::runtime_error("Tipo de dado inválido!") {}

namespace {

// Upper-cases a to z only; every other character keeps its case.
QString upperAscii(QString text)
{
    // Unlike toUpper, non-ASCII letters keep their case: "ação" becomes "AçãO".
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

}  // namespace

QString RazaoSocialEmpresa(double codigo)
{
    // Codes of 0 or less return the fixed text without touching the database.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    TempQuery q;
    q->setSql({QStringLiteral(
        "select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    // The code is bound as a float, so a fractional code reaches the query unchanged.
    q->paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
    q->open();
    if (q->isEmpty())
        return {};
    return upperAscii(q->fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa()
{
    try {
        TempQuery q;
        q->setSql({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                   QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
        q->open();
        if (q->isEmpty())
            return std::nullopt;
        const data::TField &field = q->fieldByName(QStringLiteral("LOGOTIPO"));
        if (field.isNull())
            return std::nullopt;
        QImage picture;
        // Only BMP data is decoded; any other format yields nothing, just like a missing logo.
        if (!picture.loadFromData(field.value().toByteArray(), "BMP"))
            return std::nullopt;
        return picture;
    } catch (...) {
        return std::nullopt;
    }
}

QString UsuarioAtual()
{
    TempQuery q;
    q->setSql({QStringLiteral("select user \"USER\" from dual")});
    q->open();
    return q->fieldByName(QStringLiteral("USER")).asString();
}

QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QString &condicao, const QVariant &valorChave)
{
    TempQuery q;
    // Only the key value is a parameter, and it is always bound as text, whatever the key column's
    // type.
    q->setSql({QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela
               + QStringLiteral(" WHERE ") + colunaChave + QStringLiteral(" = :1")});
    // The condition is wrapped in parentheses so that an OR inside it stays within the AND.
    if (!condicao.isEmpty())
        q->addSql(QStringLiteral("AND (") + condicao + u')');
    q->paramByName(QStringLiteral("1")).setAsString(valueToText(valorChave));
    q->open();
    if (q->isEmpty())
        return {};
    // Only the first row's value is returned, even when several rows match.
    return q->fields(0).value();
}

QVariant EmpresaAtual()
{
    TempQuery q;
    q->setSql({QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")});
    q->open();
    // The value is narrowed to int before wrapping, so the variant always holds an int.
    return QVariant(static_cast<int>(q->fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QDateTime DataServidor()
{
    TempQuery q;
    q->setSql({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q->open();
    return q->fieldByName(QStringLiteral("Data")).asDateTime();
}

void LimpaClausulaIn(int chave)
{
    TempQuery q;
    q->setSql({QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave")});
    q->paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q->execSQL();
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    // The kind is checked first, so an unaccepted value throws before any query object exists.
    const std::optional<int> kind = acceptedKind(valor);
    if (!kind)
        throw InvalidDataType();
    QString column;
    switch (columnForKind(*kind)) {
    // Each choice closes the column list opened in the first SQL piece, e.g. Numero gives "( CHAVE
    // , NUMERO ) VALUES ( :CHAVE , :DADOS )".
    case ClauseColumn::Numero:
        column = QStringLiteral("NUMERO ) ");
        break;
    case ClauseColumn::Data:
        column = QStringLiteral("DATA )");
        break;
    case ClauseColumn::Caracter:
        column = QStringLiteral("CARACTER ) ");
        break;
    }
    TempQuery q;
    q->setSql({QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), column,
               QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q->paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // The value is bound as its valueToText form whatever the column, e.g. a date goes in as its
    // short-date text.
    q->paramByName(QStringLiteral("DADOS")).setAsString(valueToText(valor));
    q->execSQL();
}

QString LeParametrosSessao()
{
    QString text;
    {
        TempQuery q;
        q->setSql({QStringLiteral(
            "select * from korva.korva_session where name like '*BDE*%' order by n_value")});
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            QString name = q->fieldByName(QStringLiteral("name")).asString();
            // Removes every occurrence of the prefix, so "*BDE*USER NAME" becomes "USER NAME".
            name.remove(QStringLiteral("*BDE*"));
            text += name + u'=' + q->fieldByName(QStringLiteral("c_value")).asString() + u'\n';
        }
    }
    // The select query is released when its block ends, before this delete runs; the delete
    // removes every *BDE* row present at that moment, not only the rows that were read.
    TempQuery del;
    del->setSql({QStringLiteral("delete korva.korva_session where name like '*BDE*%'")});
    del->execSQL();
    return text;
}

}  // namespace korva::session
