#pragma once
// The options of `korva report`, read and checked before anything opens.
#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace korva::apps {

// A wrong or missing option; the message names it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportOptions {
    bool help = false;
    QString db;
    double empresa = 0;
    QDate de, ate;
    double regiao = 0, equipe = 0, agente = 0, cliente = 0;
    bool outrasCategorias = false;
    double categoria = 0;
    QStringList objetosCusto;  // as given, one memo line each
    bool semFilhos = false;
    bool quebraCliente = false;
    bool sintetico = false;
    QString user = QStringLiteral("KORVA");
    int language = 1;
    QString pdf;
    QString csv;
    QString xlsx;

    // The file the report writes, whichever output was chosen.
    QString output() const { return !pdf.isEmpty() ? pdf : !csv.isEmpty() ? csv : xlsx; }
};

// Throws UsageError.
ReportOptions parseReportOptions(const QStringList &args);

extern const char kReportHelp[];

}  // namespace korva::apps
