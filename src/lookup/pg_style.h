#pragma once
// Whether a lookup dialog offers its search panel.

namespace korva::lookup {

enum pgStyle { pgSingle, pgWordSearch };

}  // namespace korva::lookup
