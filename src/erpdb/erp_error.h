#pragma once
// Failures of the ERP stand-in. The message is the text a caller shows or
// hands to korva.pkg_erro.mensagem_erro; it never carries a secret.
#include <stdexcept>
#include <string>

namespace korva::erpdb {

class ErpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korva::erpdb
