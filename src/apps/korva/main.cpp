// korva: the command-line face of the library (see README.md).
#include "commands.h"

#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

// One sub-command: the name typed after korva, the function that runs it, and its line in the
// usage text.
struct Command {
    const char *name;
    int (*run)(const QStringList &);
    const char *summary;
};

// The order here is the order in which usage lists the commands; a name is matched only as typed,
// with no prefixes.
const Command kCommands[] = {
    {"host", korva::apps::runHost,
     "the ERP host stand-in: opens the database and loads the plug-in"},
    {"report", korva::apps::runReport,
     "runs the billing report headless (arrives with the report form)"},
    {"sql", korva::apps::runSql, "runs Oracle statements from stdin on a stand-in database"},
    {"demo-db", korva::apps::runDemoDb, "creates and seeds a demo database"},
    {"contracts", korva::apps::runContracts, "prints the registered service contracts"},
};

void usage(FILE *out)
{
    std::fprintf(out, "usage: korva COMMAND [ARGS...]\n\ncommands:\n");
    for (const Command &c : kCommands)
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "\nkorva COMMAND --help describes one command.\n");
}

}  // namespace

// With no command, the usage text goes to stderr and the exit status is 2, the same as for an
// unknown command.
int main(int argc, char **argv)
{
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    // Help is recognised only as the first argument; after a command name it reaches that command
    // in its own argument list.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        usage(stdout);
        return 0;
    }
    QStringList args;
    // The command's arguments start after its name and are decoded from the local 8-bit encoding.
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (const Command &c : kCommands) {
        if (!std::strcmp(argv[1], c.name)) {
            // Each command builds the Qt application object it needs, with
            // the original argc/argv for Qt's own options.
            return c.run(args);
        }
    }
    std::fprintf(stderr, "korva: unknown command '%s' (try korva --help)\n", argv[1]);
    return 2;
}
