#include "commands.h"

#include <cstdio>

namespace korva::apps {

int runDemoDb(const QStringList &)
{
    std::fprintf(stderr, "korva: this command is not built yet\n");
    return 2;
}

}  // namespace korva::apps
