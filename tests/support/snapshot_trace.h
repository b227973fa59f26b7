#pragma once
// A `korva report` process that says on stderr when its read snapshot
// begins (the trace category korva.data.snapshot), and waiting for that:
// from then on a write of another session is one the run must not see.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korva::testing {

inline void startTracingSnapshot(QProcess &p, const QString &program, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korva.data.snapshot.info=true"));
    p.setProcessEnvironment(env);
    p.start(program, args);
}

// Reads the process's stderr into `err` until the snapshot began; false
// when the process ended or a minute passed first.
inline bool waitForSnapshot(QProcess &p, QByteArray &err)
{
    QElapsedTimer waited;
    waited.start();
    while (!err.contains("korva report: read snapshot begun\n")) {
        if (p.state() == QProcess::NotRunning || waited.elapsed() > 60000)
            return false;
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
    }
    return true;
}

}  // namespace korva::testing
