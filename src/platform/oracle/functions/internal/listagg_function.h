#pragma once
// ORA_LISTAGG, the aggregate behind LISTAGG ... WITHIN GROUP (ORDER BY ...)
// on SQLite, whose own group_concat cannot order its values.
struct sqlite3;

namespace korva::oracle {

// ORA_LISTAGG(value, delimiter, key1, how1, key2, how2, ...): the non-NULL
// values (texts) joined by the delimiter (none when NULL) in the order of
// the keys; NULL when there is no value. Each `how` is a whole number:
// kListaggDescending | kListaggNullsFirst. Keys compare as SQLite orders
// values (numbers by value, texts by their bytes); ties keep the order the
// rows came in. Returns SQLITE_OK or the SQLite error code.
inline constexpr int kListaggDescending = 1;
inline constexpr int kListaggNullsFirst = 2;
int registerListaggFunction(sqlite3 *db);

}  // namespace korva::oracle
