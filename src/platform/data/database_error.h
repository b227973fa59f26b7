#pragma once
// The one exception type of the data-access layer. Its text is the
// database's own message (for SQLite: the message an ORA_ function raised,
// or the Oracle message a constraint failure maps to). It never carries a
// bound value or a password.
#include <QString>

#include <stdexcept>

namespace korva::data {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message);
    QString message() const { return message_; }

private:
    QString message_;
};

}  // namespace korva::data
