#pragma once
// Online accounting posting of the stand-in (KORVA_FIS.PKG_CONTABIL.CTB_ONLINE)
// and the inconsistency package the library's error dialog calls.
//
// CTB_ONLINE posts the outgoing invoices (status N or A) of a company that are
// not posted yet. An invoice whose order category has no cost object, or
// whose total is missing or not positive, cannot be posted: then nothing is
// posted, one pending error per fault is left for the session's user in
// KORVA_FIS.PENDENCIA_CONTABILIZACAO, and the call fails with a message that
// names CTB_ONLINE. grava_inconsistencia copies the user's pending errors to
// KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; zera_inconsistencia discards them.
#include <string>

struct sqlite3;

namespace korva::erpdb {

// Returns the number of invoices posted; throws ErpError on inconsistencies.
// company <= 0 posts every company.
int postAccounting(sqlite3 *db, const std::string &user, long long company);

void recordInconsistencies(sqlite3 *db, const std::string &user);
void clearPendingErrors(sqlite3 *db, const std::string &user);

}  // namespace korva::erpdb
