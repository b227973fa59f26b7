#pragma once
// What the translator knows of an expression's Oracle type before the
// statement runs, and how a comparison must convert its operands so that
// SQLite compares the way Oracle does (a text against a number becomes a
// number, DECODE compares in the type of its first search value, ...).
#include "platform/oracle/translator/internal/ast.h"

#include <functional>
#include <string>

namespace korva::oracle {

enum class KnownType {
    Number,   // a numeric literal, arithmetic on numbers, a numeric function
    Text,     // a string literal, ||, a character function
    Date,     // SYSDATE, TO_DATE, ADD_MONTHS, ...
    Null,     // NULL or ''
    Column,   // a column of unknown type (SQLite applies its declared type's affinity)
    Unknown,  // a bind, a subquery, a routine: known only when it runs
};

// The type of a column reference when the caller knows it (from the
// schema, or a subquery's select list): Number, Text, or Column when not.
using ColumnTyper = std::function<KnownType(const ast::Expr &column)>;

KnownType knownType(const ast::Expr &e, const ColumnTyper &columns = {});

// The type of a column declared `declared` ("NUMBER(10,2)", "VARCHAR2(40)",
// "DATE"): Number, Text or Date; Column for blobs and anything else.
KnownType declaredKnownType(const std::string &declared);

inline bool isConcrete(KnownType t)
{
    return t == KnownType::Number || t == KnownType::Text || t == KnownType::Date;
}

// How `a <op> b` is printed: as it stands, with one side converted to a
// number by ORA_TO_NUMBER or to a date by ORA_AS_DATE, or through ORA_CMP,
// which decides at run time.
enum class Comparison {
    AsWritten,
    LeftToNumber,
    RightToNumber,
    LeftToDate,
    RightToDate,
    AtRunTime
};

// The type `a` (left) or `b` (right) is converted to by a comparison, or
// Unknown when that side stays as written.
KnownType leftTarget(Comparison c);
KnownType rightTarget(Comparison c);

Comparison comparisonOf(KnownType a, KnownType b);

// A non-empty string literal that is a whole number under any session
// ('12', '-7'), printed as a SQLite number literal; empty when it is none.
std::string numericLiteral(const std::string &text);

}  // namespace korva::oracle
