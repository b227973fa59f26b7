#pragma once
// Peak resident memory of one `korva report` run as a process of its own,
// from a clean start: the child's ru_maxrss.
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace korva::bench {

// Runs `program report args…`; returns its peak resident memory in
// kilobytes, or -1 when it failed.
inline long peakKbOfKorvaReport(const char *program, const QStringList &args)
{
    std::vector<std::string> owned{program, "report"};
    for (const QString &a : args)
        owned.push_back(a.toStdString());
    std::vector<char *> argv;
    for (std::string &s : owned)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

}  // namespace korva::bench
