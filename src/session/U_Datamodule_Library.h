#pragma once
// TDataModule_Library: the library's one data module. Database1 is the
// database every query runs through (alias "Data_Base"); siLangDispatcher_Main
// is the language switch every translatable form follows (1 Portuguese,
// 2 Spanish, 3 English); cxLocalizer holds the grid controls' texts, which
// every DataGrid shows while the module lives.
#include "session/connection_settings.h"
#include "session/grid_localizer.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

namespace korva::data {
class TDatabase;
}
namespace korva::ui {
class LanguageDispatcher;
}
namespace korva::grid {
class TcxStyleRepository;
}

namespace korva::session {

// A list of same-sized pictures. The module's three lists are declared for
// the forms that would use them; nothing in the library does, so they stay
// empty.
struct TImageList {
    QSize size;
    QList<QImage> images;
};

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // hostDirectory: where "traducaodevexpress.ini" and the settings file
    // are looked for (the host executable's folder unless given).
    explicit TDataModule_Library(QObject *owner = nullptr,
                                 const QString &hostDirectory = QString());
    // With explicit settings (tests, tools).
    TDataModule_Library(const ConnectionSettings &settings, QObject *owner,
                        const QString &hostDirectory);
    ~TDataModule_Library() override;

    ui::LanguageDispatcher *siLangDispatcher_Main;
    data::TDatabase *Database1;
    TImageList imageListVeiculos{QSize(256, 150), {}};
    TImageList ImageListCheckListVeiculos{QSize(256, 150), {}};
    TImageList ImageListPneus{QSize(48, 70), {}};
    TcxLocalizer cxLocalizer;
    // The grids' styles cxStyle1..cxStyle23 and sheets Default, Default2 (the
    // process's repository, which every DataGrid draws with).
    const grid::TcxStyleRepository *Main_StyleRepository;

    // Makes the company current in the database session.
    void SetEmpresa(double codigo_empresa);

    // Prepares a connection that Database1 opened by itself: application
    // role, session formats, default company. Not run on an adopted handle.
    void Database1AfterConnect();

private:
    void DataModuleCreate();

    ConnectionSettings settings_;
    QString hostDirectory_;
};

// DEFAULT COMPANY as a number under the run-time decimal separator; 1 when
// the text is empty or not a number.
double defaultCompany(const QString &text);

}  // namespace korva::session
