#pragma once
// Puts the stand-in behind the data layer (platform/data): every SQLite
// connection the data layer prepares gets the ERP's package functions and
// its own session tables (schema.h), and
// "SET ROLE name IDENTIFIED BY password" is checked against the role
// password digest stored in the database (a SQLite file's, or a server's
// that holds the stand-in) (wrong: "ORA-01979: missing or
// invalid password for role 'KORVA_USER'"). For the host, the korva
// commands and tests; the plug-in's own code never calls it.
namespace korva::erpdb {

// Idempotent: a second call changes nothing (it puts the SET ROLE hook back
// when something removed it).
void installDataLayerHooks();

}  // namespace korva::erpdb
