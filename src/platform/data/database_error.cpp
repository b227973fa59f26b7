/*
 * Keeps the message both as UTF-8 what() text and as a QString.
 */
#include "platform/data/database_error.h"

namespace korva::data {

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

}  // namespace korva::data
