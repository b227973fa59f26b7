#pragma once
// Oracle's single-row functions that every printer knows by name: how many
// arguments each takes, the type each argument is read as and the type of
// its result. A call with another number of arguments is refused
// (ORA-00909) before any backend sees it.
#include "platform/oracle/translator/internal/expression_types.h"

#include <array>
#include <cstddef>
#include <string>

namespace korva::oracle {

struct BuiltinFunction {
    const char *name;
    std::size_t low;
    std::size_t high;
    // The type each argument converts to, as Oracle converts implicitly
    // (Unknown: taken as it comes, the function decides when it runs).
    std::array<KnownType, 7> arguments;
    // Unknown when it depends on the arguments (ROUND of a date is a date).
    KnownType result;
};

inline constexpr std::size_t kAnyNumberOfArguments = 255;

// The function named `name` (upper case), or null.
const BuiltinFunction *builtinFunction(const std::string &name);

// The function a call names (null for any other call); a call with a number
// of arguments the function does not take is refused at its name.
const BuiltinFunction *builtinCall(const ast::Expr &call);

}  // namespace korva::oracle
