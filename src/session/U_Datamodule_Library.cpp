/*
 * Builds the library's data module. The constructor configures Database1 from the connection
 * settings, routes grid texts through cxLocalizer and loads the localizer file from the host
 * folder. When Database1 connects by itself, Database1AfterConnect sets the role, the NLS
 * parameters and the company, and SetEmpresa can change the company later. The destructor clears
 * the grid text source, because the constructor bound it to this object.
 */
#include "session/U_Datamodule_Library.h"

#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/temp_query.h"
#include "platform/grid/grid_styles.h"
#include "platform/grid/grid_texts.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/language.h"

#include <QDir>
#include <QFileInfo>

namespace korva::session {

namespace {

const char kSetEmpresa[] = "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;";

}  // namespace

double defaultCompany(const QString &text)
{
    QString t = text.trimmed();
    const QChar separator = ui::formatSettings().decimalSeparator;
    // Under a comma separator a dot rejects the text instead of being read as a decimal point:
    // "1.5" gives 1, while "1,5" becomes "1.5" and gives 1.5.
    if (separator != u'.') {
        if (t.contains(u'.'))
            return 1;
        t.replace(separator, u'.');
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Empty or non-numeric text falls back to company 1.
    return ok ? value : 1;
}

// Delegates to the other constructor, loading the settings from the same folder it stores, which
// is the executable's folder when the argument is empty.
TDataModule_Library::TDataModule_Library(QObject *owner, const QString &hostDirectory)
    : TDataModule_Library(ConnectionSettings::load(
                              hostDirectory.isEmpty() ? hostExecutableDirectory() : hostDirectory),
                          owner, hostDirectory)
{
}

TDataModule_Library::TDataModule_Library(const ConnectionSettings &settings, QObject *owner,
                                         const QString &hostDirectory)
    : QObject(owner), siLangDispatcher_Main(&ui::languageDispatcher()),
      Database1(new data::TDatabase(this)), Main_StyleRepository(&grid::mainStyleRepository()),
      settings_(settings),
      hostDirectory_(hostDirectory.isEmpty() ? hostExecutableDirectory() : hostDirectory)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    // The module starts in Portuguese; a later call to setActiveLanguage can switch the language.
    siLangDispatcher_Main->setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setDriverName(settings_.driver);
    Database1->setParams(designTimeParams(settings_));
    // The callback captures this; Database1 is a child of this object and is deleted with it.
    Database1->setAfterConnect([this](data::TDatabase &) { Database1AfterConnect(); });
    // The grids show the localizer's texts (its built-in ones until it is active).
    grid::setTextSource([this](const QString &name, const QString &builtIn) {
        // Every grid text request goes through the localizer, which returns builtIn while it is
        // inactive.
        return cxLocalizer.text(name, builtIn);
    });
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Clears the callback that captures this, so the grids no longer call into a destroyed module.
    grid::setTextSource({});
}

void TDataModule_Library::DataModuleCreate()
{
    const QString file = QDir(hostDirectory_).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(file))
        return;
    cxLocalizer.LoadFromFile(file);
    // The second language of the file. A file that defines fewer keeps the
    // built-in texts; only an unreadable or unparseable file is an error.
    if (cxLocalizer.languages().size() < 2)
        return;
    // Index 1 is the file's second language.
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect()
{
    // The password is checked before it is written into the statement, so
    // that no setting can change what the statement does; the message names
    // the setting, never its value.
    if (!isPlainRolePassword(settings_.rolePassword))
        throw data::DatabaseError(QStringLiteral(
            "The KORVA_USER role password setting is missing or not a plain Oracle password"));
    data::TempQuery q;
    // The password goes into the SQL text rather than into a bound parameter, which is why it is
    // checked above.
    q->setSql({QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + settings_.rolePassword});
    q->execSQL();
    q->setSql({QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")});
    q->execSQL();
    q->setSql({QString::fromLatin1(kSetEmpresa)});
    // Without a DEFAULT COMPANY parameter, company 1 is set, the same fallback defaultCompany uses
    // for unreadable text.
    q->paramByName(QStringLiteral("empresa"))
        .setAsFloat(Database1->hasParam(QStringLiteral("DEFAULT COMPANY"))
                        ? defaultCompany(Database1->paramValue(QStringLiteral("DEFAULT COMPANY")))
                        : 1);
    q->execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    data::TempQuery q;
    // Uses the same statement as the after-connect step and passes the code as a bound float
    // parameter.
    q->setSql({QString::fromLatin1(kSetEmpresa)});
    q->paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q->execSQL();
}

}  // namespace korva::session
