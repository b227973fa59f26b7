// korva contracts: prints what the SOAP registries hold after the contract
// modules have registered, so a contract can be checked without a debugger.
#include "commands.h"

#include "contracts/contract_report.h"
#include "contracts/contracts.h"

#include <cstdio>

namespace korva::apps {

namespace {

const char kUsage[] = "usage: korva contracts [--summary] [--calls] [MODULE]\n"
                      "\n"
                      "Registers the service contract modules and prints what the interface and\n"
                      "type registries hold: every module, or only MODULE.\n"
                      "\n"
                      "  --summary  one line per module in registration order:\n"
                      "             MODULE interfaces=N operations=N complex=N arrays=N enums=N\n"
                      "             (complex types without their element classes)\n"
                      "  --calls    the module's registration calls, in order\n"
                      "  --help     this text\n";

// Writes the text to stdout as UTF-8 and adds no newline, so each caller appends its own '\n'.
void print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

}  // namespace

// Both flags may be given, but each module prints only one form: --summary wins over --calls, and
// the description is printed when neither is set. Exit code 0 on success or help, 2 on a bad
// argument or an unknown module.
int runContracts(const QStringList &args)
{
    bool summary = false;
    bool calls = false;
    QString module;
    for (const QString &a : args) {
        // Help is answered as soon as it is met. An argument error before it has already returned
        // 2, so "x y --help" fails instead of printing help.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--summary")) {
            summary = true;
        } else if (a == QLatin1String("--calls")) {
            calls = true;
        } else if (a.startsWith(u'-') || !module.isEmpty()) {
            std::fprintf(stderr, "korva contracts: unexpected argument '%s'\n%s", qPrintable(a),
                         kUsage);
            return 2;
        } else {
            module = a;
        }
    }
    // The name is checked against units() before registerAll runs, so an unknown module is
    // reported, with the list of known names, without registering anything.
    if (!module.isEmpty() && !contracts::unit(module)) {
        QStringList names;
        for (const soap::RegistrationUnit *u : contracts::units())
            names << QString::fromUtf8(u->name);
        std::fprintf(stderr, "korva contracts: unknown module '%s'; modules: %s\n",
                     qPrintable(module), qPrintable(names.join(QStringLiteral(", "))));
        return 2;
    }

    contracts::registerAll();
    for (const soap::RegistrationUnit *u : contracts::units()) {
        const QString name = QString::fromUtf8(u->name);
        // With a module named, the loop still walks every unit in registration order but prints
        // only the one whose name matches exactly.
        if (!module.isEmpty() && name != module)
            continue;
        if (summary) {
            const contracts::UnitCounts c = contracts::countsOf(name);
            print(QStringLiteral("%1 interfaces=%2 operations=%3 complex=%4 arrays=%5 enums=%6\n")
                      .arg(name)
                      .arg(c.interfaces)
                      .arg(c.operations)
                      .arg(c.complex)
                      .arg(c.arrays)
                      .arg(c.enums));
        } else if (calls) {
            print(contracts::registrationCalls(name).join(u'\n') + u'\n');
        } else {
            print(contracts::describeUnit(name) + u'\n');
        }
    }
    return 0;
}

}  // namespace korva::apps
