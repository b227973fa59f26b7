#pragma once
// The plug-in's life: load-time set-up, the three entry points behind the
// exports, and release. Everything runs on the host's user-interface thread.
//
//   load()            module registrations (service contracts, column
//                     mapping), the global objects in their order, short
//                     date format "dd/mm/yyyy"
//   DBSync(handle)    adopts the host's connection, takes the host session's
//                     parameters and language, installs F_Erro.Translate as
//                     the application's exception handler
//   Ex_F_RFaturamentoAgente(modal)   creates a report form and shows it
//   LibExit()         frees the global objects in creation order
//   unload()          frees what the application object still owns (report
//                     forms opened modelessly) and undoes the registrations
#include "platform/data/host_handle.h"

#include <QDateTime>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace korva::session {
class TDataModule_Library;
class TF_Erro;
}

namespace korva::plugin {

// The library's application object: owner of the global objects and of the
// report forms. Non-widget objects are its children; widgets (top-level
// windows cannot have a non-widget parent) are tracked and deleted with it.
class TLibraryApplication : public QObject {
    Q_OBJECT
public:
    TLibraryApplication();
    ~TLibraryApplication() override;
    // Takes ownership of a top-level window.
    void own(QWidget *window);
    // Deletes a window it owns now.
    void release(QWidget *window);
    int ownedWindowCount() const;

private:
    std::vector<QPointer<QWidget>> windows_;
};

// Global objects, named as the objects; null before load and after LibExit.
extern TLibraryApplication *Application;
extern QPointer<QWidget> F_PesquisaGlobal;
extern QPointer<QWidget> F_PesquisaGlobal2;
extern QPointer<QWidget> F_PesquisaGlobal5;
extern QPointer<QWidget> F_PesquisaGlobal5Report;
extern QPointer<session::TF_Erro> F_Erro;
extern QPointer<session::TDataModule_Library> DataModule_Library;
extern QPointer<QDialog> F_RFaturamentoAgente;

// Throws std::runtime_error when the process has no QApplication (the
// library's windows need one).
void load();
void unload();
bool loaded();

void DBSync(const KorvaHostHandle *handle);
void Ex_F_RFaturamentoAgente(bool modal);
void LibExit();

// Where ExibeRelatorio reads the two clocks; the server's by default is
// DataServidor(), the local one the system clock.
struct Clocks {
    std::function<QDateTime()> server;
    std::function<QDateTime()> local;
};
Clocks defaultClocks();

// Shows a report form: modeless at once; modal only when the clocks differ
// by at most three hours, and then the form is destroyed after it closed
// (in both cases).
void ExibeRelatorio(QDialog *form, bool modal, const Clocks &clocks = defaultClocks());

// Whether two clocks agree for a modal report: at most 0.125 day apart.
bool clocksAgree(const QDateTime &server, const QDateTime &local);

// LANGUAGE of the parameter list as a language number: 1 when missing, not
// a number or outside 1..3.
int languageFromParameter(const QString &value);

}  // namespace korva::plugin
