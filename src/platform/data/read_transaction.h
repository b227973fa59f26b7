#pragma once
// ReadTransaction: one read transaction on a database's SQLite connection for
// as long as the object lives, so every statement run meanwhile reads the
// same snapshot and none starts (and ends) a transaction of its own. It is a
// savepoint, so it nests inside a transaction already open on the
// connection; it writes nothing itself. On other dialects it does nothing.
//
// While it lives, other connections cannot commit writes to the file
// (rollback journal): hold it for one run of statements, never across user
// interaction.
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
