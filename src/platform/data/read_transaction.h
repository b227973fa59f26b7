#pragma once
// ReadTransaction: one read snapshot on a database's connection for as long
// as the object lives, so every statement run meanwhile reads the database
// as it was when the object was made, and none starts (and ends) a
// transaction of its own. Other sessions commit meanwhile; it does not see
// their writes.
//
// SQLite: a savepoint (so it nests inside a transaction already open on the
// connection) whose read begins at once; files are in write-ahead-log mode
// (connection_setup.h), so it only holds back the log's checkpoint.
// PostgreSQL: a read-only REPEATABLE READ transaction; inside a transaction
// already open on the connection it adds nothing (the statements read in
// that one). Other dialects: nothing.
//
// Keep it for one run of statements, never across user interaction.
//
// The Qt logging category "korva.data.snapshot" (info) says when a
// snapshot begins, for whoever must know that from outside the process.
#include <QPointer>

struct sqlite3;
struct pg_conn;

namespace korva::data {

class TDatabase;

class ReadTransaction {
public:
    // Opens the database when it is closed. Throws DatabaseError.
    explicit ReadTransaction(TDatabase &db);
    // Ends the snapshot, unless the connection went away meanwhile.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    QPointer<TDatabase> db_;
    sqlite3 *handle_ = nullptr;
    pg_conn *server_ = nullptr;
};

}  // namespace korva::data
