#pragma once
// An error raised inside an Oracle function, carrying Oracle's message text
// ("ORA-01722: invalid number"); the SQL function wrappers hand it to
// sqlite3_result_error unchanged.
#include <stdexcept>
#include <string>

namespace korva::oracle {

class OracleError : public std::runtime_error {
public:
    explicit OracleError(const std::string &message) : std::runtime_error(message) {}
};

}  // namespace korva::oracle
