#pragma once
// The report's statements whose rows the demo is built to exercise: the four
// billing texts, the titles of the period and the titles of one client on one
// load list, as the report holds them.
#include "demo_db.h"

#include <QDate>

#include <array>
#include <string>

namespace korva::erpdb::testing {

inline constexpr std::array<const char *, 6> kReportTextNames = {"Q_RelatorioSemQuebra",
                                                                 "Q_RelatorioComQuebra",
                                                                 "Q_RelatorioSemQuebraPermissao",
                                                                 "Q_RelatorioComQuebraPermissao",
                                                                 "Q_Titulo",
                                                                 "Q_Vencimentos"};

// The titles of one client on one load list; the others take the report's
// filters.
inline bool isPerClientText(const std::string &name)
{
    return name == "Q_Vencimentos";
}

// Every filter of the report at "all", over the 180 days before base (the
// demo's period).
Binds unfilteredReportBinds(const QDate &base);

// The text of one of kReportTextNames. Throws std::runtime_error when it
// cannot be read.
std::string reportText(const std::string &name);

}  // namespace korva::erpdb::testing
