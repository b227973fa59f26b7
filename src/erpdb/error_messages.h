#pragma once
// The rules of korva.pkg_erro.mensagem_erro: a raw database error message in,
// the text shown to the user (Portuguese, one or more lines) out. Oracle
// messages are recognised by their code, and the stand-in's own SQLite
// messages for the same faults by their wording. A message no rule knows
// comes back unchanged.
#include <QString>

namespace korva::erpdb {

QString mensagemErro(const QString &rawMessage);

}  // namespace korva::erpdb
