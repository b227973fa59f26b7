#pragma once
// The billing report window on a small demo database, shown and active, with
// its own word-search dialog, a scripted prompter and the application's
// exception handler recording what reaches it. Helpers type with real keys
// and drive the lookup dialog from the prompter's modal script.
#include "../../support/demo_database.h"
#include "../../support/grab.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/NumEdit.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/scripted_prompter.h"
#include "billing/form/U_RFaturamentoAgente.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korva::billing::testing {

// Statements on "Data_Base" (tests/support/demo_database.h).
using ::korva::testing::scalar;

// The demo file, built on first use and removed when the program ends.
const QString &demoFile();

class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window as the database user `user` whose session company is
    // `empresa`.
    void openForm(const char *user = "KORVA", int empresa = 1);
    // Gives the window back the activation a closed lookup took.
    void activate();

    // Clicks into a field and types keys into it (the text as keys; a line
    // break as Enter).
    void typeInto(QWidget *field, const QString &keys);
    // Enter: the focus moves on and the field's exit handling runs.
    void leave(QWidget *field);

    // What one lookup saw: its statement as received and the keys of the
    // rows it listed (column `keyColumn`, 0-based), before it chose.
    struct LookupSeen {
        bool opened = false;
        QStringList statement;
        QList<QVariant> keys;
    };
    // Queues the next lookup: it records what it shows, then chooses the row
    // whose column `keyColumn` holds `choose` with a double click, or
    // cancels with Escape when `choose` is null.
    void scriptLookup(LookupSeen &seen, int keyColumn, const QVariant &choose);
    // F3 in `field` with a lookup scripted as above; returns what it saw.
    LookupSeen f3(QWidget *field, int keyColumn, const QVariant &choose = {});

    // When set, the next scripted lookup is saved as this picture (see
    // saveGrab) once its rows are there.
    QString grabNextLookup;

    std::unique_ptr<data::TDatabase> database;
    ui::ScriptedPrompterScope prompter;
    std::unique_ptr<lookup::TF_PesquisaGlobal5> dialog;
    std::unique_ptr<TF_RFaturamentoAgente> form;
    QStringList errors;
};

}  // namespace korva::billing::testing

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
