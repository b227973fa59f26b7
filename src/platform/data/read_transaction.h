#pragma once
// ReadTransaction: one read transaction on a database's SQLite connection for
// as long as the object lives, so every statement run meanwhile reads the
// same snapshot and none starts (and ends) a transaction of its own. It is a
// savepoint, so it nests inside a transaction already open on the
// connection; it writes nothing itself. On other dialects it does nothing.
//
// Files are in write-ahead-log mode (connection_setup.h): while it lives,
// other sessions still commit their writes, and it keeps seeing the state
// of its first read. It only holds back the log's checkpoint, so keep it for
// one run of statements, never across user interaction.
#include <QPointer>

struct sqlite3;

namespace korva::data {

class TDatabase;

class ReadTransaction {
public:
    // Opens the database when it is closed. Throws DatabaseError.
    explicit ReadTransaction(TDatabase &db);
    // Ends the savepoint, unless the connection went away meanwhile.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    QPointer<TDatabase> db_;
    sqlite3 *handle_ = nullptr;
};

}  // namespace korva::data
