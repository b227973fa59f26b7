#pragma once
// Small facts of the database session that the library shares with the host,
// the host's connection parameters, and the scratch list KORVA.CLAUSULA_IN.
// Each function runs its statement on a temporary query over "Data_Base" and
// frees it on every path. Database errors reach the caller (DatabaseError),
// except in LogotipoEmpresa, which gives nothing instead.
#include "session/tagged_value.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace korva::session {

// InsereClausulaIn with a value of a kind the scratch list does not take.
class InvalidDataType : public std::runtime_error {
public:
    InvalidDataType();
};

// The company's legal name in capitals (only a-z are raised); "<Todas>" for
// a code of 0 or less, without a query; empty when there is no such company.
QString RazaoSocialEmpresa(double codigo);

// The current company's logo (a bitmap), or nothing when it has none or when
// reading it fails for any reason.
std::optional<QImage> LogotipoEmpresa();

// The Oracle user of the session.
QString UsuarioAtual();

// The first column of the first row of
//   SELECT coluna FROM tabela WHERE colunaChave = :1 [AND (condicao)]
// with :1 bound as the text of valorChave; a null QVariant when no row.
// The names are inserted as given: callers pass only fixed names of their
// own code, never user input.
QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QString &condicao, const QVariant &valorChave);

// The session's current company (an int inside the variant).
QVariant EmpresaAtual();

// The database server's clock.
QDateTime DataServidor();

// Removes the rows of one list of the scratch table.
void LimpaClausulaIn(int chave);

// Adds one value to a list of the scratch table, in the column its kind
// selects. Throws InvalidDataType ("Tipo de dado inválido!") before any
// statement when the kind is not accepted.
void InsereClausulaIn(int chave, const QVariant &valor);

// The host's connection parameters left in korva.korva_session ("*BDE*"
// rows, in n_value order), one "name=value" line each, every line ended by
// a line break; the rows read are deleted.
QString LeParametrosSessao();

}  // namespace korva::session
