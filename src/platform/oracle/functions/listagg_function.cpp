/*
 * ORA_LISTAGG keeps, for each row it is given, the non-empty text value together with that row's
 * sort keys. The final call stable-sorts those rows by the keys and joins the values with the
 * delimiter. The delimiter and each key's flags come from the first row stepped. The collected
 * state is a heap object reached through a pointer in SQLite's aggregate context, and listaggFinal
 * deletes it. Keys compare the way SQLite orders values, and the sort comparator handles where
 * NULL keys go.
 */
#include "platform/oracle/functions/internal/listagg_function.h"

#include "platform/oracle/functions/function_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace korva::oracle {
namespace {

// One sort key of one row, as SQLite orders values: numbers, then texts
// and blobs by their bytes.
struct Key {
    // type holds the SQLite fundamental type, and only the field for that type is filled; texts
    // and blobs both keep their raw bytes in bytes.
    int type = SQLITE_NULL;
    double real = 0;
    sqlite3_int64 integer = 0;
    std::string bytes;
};

struct Row {
    std::string value;
    std::vector<Key> keys;
};

struct ListaggState {
    std::string delimiter;
    // Holds one flag word per key, kListaggDescending and/or kListaggNullsFirst, read from the odd
    // argument positions.
    std::vector<int> how;
    std::vector<Row> rows;
};

// Copies the value out, because an sqlite3_value is only valid during the step call. Text is read
// through sqlite3_value_blob so that its bytes are taken as stored, with no encoding conversion.
Key keyOf(sqlite3_value *v)
{
    Key k;
    k.type = sqlite3_value_type(v);
    if (k.type == SQLITE_INTEGER)
        k.integer = sqlite3_value_int64(v);
    else if (k.type == SQLITE_FLOAT)
        k.real = sqlite3_value_double(v);
    else if (k.type != SQLITE_NULL)
        k.bytes.assign(static_cast<const char *>(sqlite3_value_blob(v)),
                       static_cast<std::size_t>(sqlite3_value_bytes(v)));
    return k;
}

bool numeric(const Key &k)
{
    return k.type == SQLITE_INTEGER || k.type == SQLITE_FLOAT;
}

// <0, 0, >0 as a sorts before, with or after b, ascending; both not NULL.
int compare(const Key &a, const Key &b)
{
    // Two integers compare exactly, so large 64-bit keys that would round to the same double still
    // order correctly; a mixed integer/real pair compares as doubles. Numbers sort before texts,
    // and texts before blobs. When one key's bytes are a prefix of the other's, the shorter key
    // sorts first: "ab" < "abc".
    if (numeric(a) && numeric(b)) {
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        const double x = a.type == SQLITE_INTEGER ? static_cast<double>(a.integer) : a.real;
        const double y = b.type == SQLITE_INTEGER ? static_cast<double>(b.integer) : b.real;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (numeric(a) != numeric(b))
        return numeric(a) ? -1 : 1;
    if (a.type != b.type)
        return a.type == SQLITE_TEXT ? -1 : 1;
    const int c =
        std::memcmp(a.bytes.data(), b.bytes.data(), std::min(a.bytes.size(), b.bytes.size()));
    if (c != 0)
        return c;
    return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
}

// sqlite3_aggregate_context hands out zeroed raw memory, so it can only hold a pointer to a heap
// ListaggState, not the object itself. With create false it allocates nothing and returns nullptr
// when no row was ever stepped.
ListaggState *stateOf(sqlite3_context *ctx, bool create)
{
    auto **slot = static_cast<ListaggState **>(
        sqlite3_aggregate_context(ctx, create ? sizeof(ListaggState *) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new ListaggState;
    return *slot;
}

void listaggStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        ListaggState *st = stateOf(ctx, true);
        if (!st)
            return sqlite3_result_error_nomem(ctx);
        // The first row fixes the delimiter and the flags. A NULL delimiter leaves it empty, so
        // the values are joined with nothing between them.
        if (st->how.empty()) {
            if (const unsigned char *d = sqlite3_value_text(argv[1]))
                st->delimiter = reinterpret_cast<const char *>(d);
            for (int i = 3; i < argc; i += 2)
                st->how.push_back(sqlite3_value_int(argv[i]));
        }
        const unsigned char *text = sqlite3_value_text(argv[0]);
        if (!text || !*text)
            return;  // NULL, and '' which is NULL in Oracle
        Row row{reinterpret_cast<const char *>(text), {}};
        // Keys sit at even argument positions from 2 and their flags at the odd positions after
        // them. Both loops count the same pairs, so every row's keys line up with how.
        for (int i = 2; i + 1 < argc; i += 2)
            row.keys.push_back(keyOf(argv[i]));
        st->rows.push_back(std::move(row));
    });
}

void listaggFinal(sqlite3_context *ctx)
{
    ListaggState *st = stateOf(ctx, false);
    guarded(ctx, [&] {
        if (!st || st->rows.empty())
            return sqlite3_result_null(ctx);
        const std::vector<int> &how = st->how;
        // A stable sort keeps arrival order for rows whose keys all tie. Two NULL keys tie.
        // Otherwise a NULL key goes first exactly when NULLS FIRST is set, whatever the direction.
        // Example with how = 3 (descending, nulls first) and keys 2, NULL, 5: the order is NULL,
        // 5, 2.
        std::stable_sort(st->rows.begin(), st->rows.end(), [&](const Row &a, const Row &b) {
            for (std::size_t i = 0; i < how.size(); ++i) {
                const Key &x = a.keys[i], &y = b.keys[i];
                const bool xNull = x.type == SQLITE_NULL, yNull = y.type == SQLITE_NULL;
                if (xNull || yNull) {
                    if (xNull == yNull)
                        continue;
                    return xNull == ((how[i] & kListaggNullsFirst) != 0);
                }
                const int c = compare(x, y);
                if (c != 0)
                    return (how[i] & kListaggDescending) ? c > 0 : c < 0;
            }
            return false;
        });
        std::string out;
        for (std::size_t i = 0; i < st->rows.size(); ++i) {
            if (i > 0)
                out += st->delimiter;
            out += st->rows[i].value;
        }
        // SQLITE_TRANSIENT makes SQLite copy the text, because out is destroyed when the lambda
        // returns.
        sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
    });
    // This runs outside guarded, so the state is freed even when the body above raised an error.
    if (auto **slot = static_cast<ListaggState **>(sqlite3_aggregate_context(ctx, 0))) {
        delete *slot;
        *slot = nullptr;
    }
}

}  // namespace

int registerListaggFunction(sqlite3 *db)
{
    // -1 accepts any argument count. There is no user data, because LISTAGG does not read session
    // settings.
    return sqlite3_create_function_v2(db, "ORA_LISTAGG", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, nullptr, listaggStep, listaggFinal, nullptr);
}

}  // namespace korva::oracle
