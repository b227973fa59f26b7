#pragma once
// A query on "Data_Base" that lives for one statement: it is closed and
// freed when the helper goes out of scope, whichever way the scope is left.
//
//   TempQuery q;
//   q->setSql({"SELECT SYSDATE \"Data\" FROM DUAL"});
//   q->open();
//   return q->fieldByName("Data").asDateTime();
#include "platform/data/query.h"

namespace korva::data {

inline constexpr const char *kDefaultAlias = "Data_Base";

class TempQuery {
public:
    explicit TempQuery(const QString &alias = QString::fromLatin1(kDefaultAlias));
    TempQuery(const TempQuery &) = delete;
    TempQuery &operator=(const TempQuery &) = delete;

    TQuery *operator->() { return &query_; }
    TQuery &operator*() { return query_; }
    TQuery &query() { return query_; }

private:
    TQuery query_;
};

}  // namespace korva::data
