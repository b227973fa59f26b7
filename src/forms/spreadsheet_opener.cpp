#include "forms/internal/spreadsheet_opener.h"

#include "platform/ui/language.h"
#include "platform/ui/prompter.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace korva::forms {

namespace {
// How long a viewer may take to hand the file on before it counts as running.
constexpr int kViewerWaitMs = 5000;
}  // namespace

QString spreadsheetUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

bool startSpreadsheetViewer(const QString &program, const QString &url)
{
    auto *p = new QProcess;
    p->setProgram(program);
    p->setArguments({url});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted()) {
        delete p;
        return false;
    }
    if (!p->waitForFinished(kViewerWaitMs)) {
        // Still running: it is the viewer itself. It goes on without us and
        // the object goes when it ends.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
    }
    const bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    delete p;
    return ok;
}

void warnNoSpreadsheetViewer(QWidget *parent)
{
    ui::prompter().message(
        {ui::MessageKind::Warning,
         ui::inLanguage("Não foi possível iniciar o Microsoft Excel ou o "
                        "OpenOffice.\r\nVerifique se algum destes softwares "
                        "estão instalado!",
                        "No se pudo iniciar Microsoft Excel ni OpenOffice."
                        "\r\nVerifique si alguno de estos programas está "
                        "instalado.",
                        "Neither Microsoft Excel nor OpenOffice could be "
                        "started.\r\nCheck that one of them is installed."),
         ui::Button::Ok, ui::Button::None,
         ui::inLanguage(".:: Advertência ::.", ".:: Advertencia ::.", ".:: Warning ::.")},
        parent);
}

}  // namespace korva::forms
