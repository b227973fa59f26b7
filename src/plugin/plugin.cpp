#include "plugin/internal/plugin.h"

#include "contracts/contracts.h"
#include "plugin/internal/lookup_dialog_slots.h"
#include "plugin/internal/report_form_slot.h"
#include "contracts/UDeDadosParaJSON.h"
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"
#include "platform/ui/qt_translation.h"
#include "platform/ui/prompter.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_Erro.h"
#include "session/session_queries.h"

#include <QApplication>

#include <memory>
#include <stdexcept>

namespace korva::plugin {

TLibraryApplication *Application = nullptr;
QPointer<QWidget> F_PesquisaGlobal;
QPointer<QWidget> F_PesquisaGlobal2;
QPointer<QWidget> F_PesquisaGlobal5;
QPointer<QWidget> F_PesquisaGlobal5Report;
QPointer<session::TF_Erro> F_Erro;
QPointer<session::TDataModule_Library> DataModule_Library;
QPointer<QDialog> F_RFaturamentoAgente;

namespace {

const char kForeignHandle[] = "Database handle owned by a different session";
const char kClockWarning[] = "Data/hora do servidor é muito diferente do computador local.";
constexpr qint64 kMaxClockDifferenceMs = 3LL * 60 * 60 * 1000;  // 0.125 day

QPointer<QWidget> &lookupGlobal(LookupSlot slot)
{
    switch (slot) {
    case LookupSlot::PesquisaGlobal:
        return F_PesquisaGlobal;
    case LookupSlot::PesquisaGlobal2:
        return F_PesquisaGlobal2;
    case LookupSlot::PesquisaGlobal5:
        return F_PesquisaGlobal5;
    case LookupSlot::PesquisaGlobal5Report:
        break;
    }
    return F_PesquisaGlobal5Report;
}

// Clears the global, then frees the object.
template <class T>
void freeGlobal(QPointer<T> &global)
{
    T *object = global.data();
    global = nullptr;
    if (!object)
        return;
    if (auto *window = qobject_cast<QWidget *>(object); window && Application)
        Application->release(window);
    else
        delete object;
}

class InconsistencyWindowAdapter : public session::InconsistencyWindow {
public:
    InconsistencyWindowAdapter() : form_(new forms::TF_ProcessarContabilizacaoInconsistencia) {}
    ~InconsistencyWindowAdapter() override { delete form_.data(); }
    void reopen() override { form_->reopen(); }
    int rowCount() const override { return form_->rowCount(); }
    void showModal() override { ui::prompter().execModal(*form_); }

private:
    QPointer<forms::TF_ProcessarContabilizacaoInconsistencia> form_;
};

void createGlobals();

}  // namespace

TLibraryApplication::TLibraryApplication()
{
    setObjectName(QStringLiteral("Application"));
}

TLibraryApplication::~TLibraryApplication()
{
    const std::vector<QPointer<QWidget>> windows = std::move(windows_);
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
}

void TLibraryApplication::own(QWidget *window)
{
    std::erase_if(windows_, [](const QPointer<QWidget> &w) { return w.isNull(); });
    windows_.emplace_back(window);
}

void TLibraryApplication::release(QWidget *window)
{
    std::erase_if(windows_,
                  [window](const QPointer<QWidget> &w) { return w.isNull() || w == window; });
    delete window;
}

int TLibraryApplication::ownedWindowCount() const
{
    int n = 0;
    for (const QPointer<QWidget> &w : windows_)
        n += w.isNull() ? 0 : 1;
    return n;
}

bool loaded()
{
    return Application != nullptr;
}

void load()
{
    if (Application)
        return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error(
            "The host process has no QApplication: the library cannot create its windows");
    // Module initialisations first: the service contracts and the column
    // mapping lists of the bank-slip service.
    contracts::registerAll();
    contracts::UDeDadosParaJSON::initialize();

    Application = new TLibraryApplication;
    createGlobals();
}

namespace {

void createGlobals()
{
    const auto factories = lookupDialogFactories();
    for (size_t i = 0; i < kLookupSlots.size(); ++i) {
        if (!factories[i])
            continue;
        QWidget *dialog = factories[i]();
        dialog->setObjectName(QString::fromLatin1(lookupSlotName(kLookupSlots[i])));
        Application->own(dialog);
        lookupGlobal(kLookupSlots[i]) = dialog;
    }
    auto *erro = new session::TF_Erro;
    erro->setInconsistencyWindowFactory(
        [] { return std::make_unique<InconsistencyWindowAdapter>(); });
    Application->own(erro);
    F_Erro = erro;
    DataModule_Library = new session::TDataModule_Library(Application);

    // The session's formats, whatever the machine's locale.
    ui::setFormatSettings(ui::FormatSettings{});
}

}  // namespace

void unload()
{
    // Without a QApplication the process is ending: the plug-in is linked
    // nodelete, so dlclose leaves it mapped and its finalisation runs at
    // exit, after the host's application object was destroyed. Nothing is
    // touched then.
    if (!QCoreApplication::instance())
        return;
    LibExit();
    delete Application;  // report forms left open by modeless calls
    Application = nullptr;
    contracts::UDeDadosParaJSON::finalize();
    contracts::unregisterAll();
}

void DBSync(const KorvaHostHandle *handle)
{
    if (!Application)
        throw std::runtime_error("The library is not loaded");
    // dlclose leaves the plug-in mapped (linked nodelete), so a host that
    // loads it again after LibExit finds it released: set it up again.
    if (!DataModule_Library)
        createGlobals();
    // 1. The application's windows exist as soon as there is a QApplication.
    // 2. From now on every exception escaping an event handler goes to F_Erro.
    ui::setExceptionHandler([](const std::exception &e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
    });
    data::TDatabase *db = DataModule_Library->Database1;
    // 3. Closes the attached datasets and the database (an adopted
    //    connection is released, never closed).
    db->close();
    // A null handle would leave the library to open a connection of its own
    // with design-time parameters in the middle of the host's session.
    if (!handle)
        throw data::DatabaseError(QString::fromLatin1(kForeignHandle));
    db->setHandle(handle);                                   // 4
    const QString params = session::LeParametrosSessao();    // 5
    db->setHandle(nullptr);                                  // 6
    db->setParams(params.split(u'\n', Qt::SkipEmptyParts));  // 7
    db->setHandle(handle);                                   // 8
    const int language = languageFromParameter(db->paramValue(QStringLiteral("LANGUAGE")));
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);  // 9
    // Qt's own dialogs (save, print) and texts in the same language.
    ui::useQtTranslation(language);
}

int languageFromParameter(const QString &value)
{
    bool ok = false;
    const int language = value.trimmed().toInt(&ok);
    if (!ok || language < ui::LanguageDispatcher::Portuguese
        || language > ui::LanguageDispatcher::English)
        return ui::LanguageDispatcher::Portuguese;
    return language;
}

void Ex_F_RFaturamentoAgente(bool modal)
{
    if (!Application)
        throw std::runtime_error("The library is not loaded or was released by LibExit");
    QDialog *form = createReportForm();
    Application->own(form);
    F_RFaturamentoAgente = form;
    ExibeRelatorio(form, modal);
}

Clocks defaultClocks()
{
    return {[] { return session::DataServidor(); }, [] { return QDateTime::currentDateTime(); }};
}

bool clocksAgree(const QDateTime &server, const QDateTime &local)
{
    const qint64 difference = server.toMSecsSinceEpoch() - local.toMSecsSinceEpoch();
    return difference <= kMaxClockDifferenceMs && difference >= -kMaxClockDifferenceMs;
}

void ExibeRelatorio(QDialog *form, bool modal, const Clocks &clocks)
{
    struct DestroyWhenModal {
        QDialog *form;
        bool modal;
        ~DestroyWhenModal()
        {
            if (!modal)
                return;
            if (Application)
                Application->release(form);
            else
                delete form;
        }
    } destroy{form, modal};

    const QDateTime server = clocks.server();
    const QDateTime local = clocks.local();
    if (!modal) {
        form->show();
        return;
    }
    if (!clocksAgree(server, local)) {
        ui::messageDlg(QString::fromUtf8(kClockWarning), ui::MessageKind::Warning, ui::Button::Ok);
        return;
    }
    ui::prompter().execModal(*form);
}

void LibExit()
{
    // No library code may run after LibExit, the exception handler included.
    ui::setExceptionHandler(nullptr);
    ui::dropQtTranslation();
    for (LookupSlot slot : kLookupSlots)
        freeGlobal(lookupGlobal(slot));
    freeGlobal(F_Erro);
    freeGlobal(DataModule_Library);
}

}  // namespace korva::plugin
