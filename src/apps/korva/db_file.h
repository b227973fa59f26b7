#pragma once
// Checks the commands make on the files they are given, before opening them.
#include <QString>

namespace korva::apps {

// An existing, readable SQLite database file (an empty file passes: SQLite
// takes it as an empty database). Throws std::runtime_error naming the fault.
void checkDatabaseFile(const QString &file);

// A file that can be written: its folder exists and takes a new file, and
// it is not a folder itself. Throws std::runtime_error naming the fault.
void checkOutputFile(const QString &file);

}  // namespace korva::apps
