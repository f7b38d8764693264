#pragma once
// The register on a PostgreSQL server: its schema, made from the same schema.sql as a register
// file's, and its version, kept in the Settings row "RegisterVersion".
//
// The server's forms of the file's column types: texts that compare without regard to case are
// citext, other texts varchar(n) or text, yes/no columns smallint (-1 and 0, kept so by a
// trigger), date-times timestamp(0), currency numeric(19,4), keys identity columns. DateAdd is a
// function of the database, as Jet has it.

#include <functional>
#include <string>

class ServerLink;

// The schema script for a server (many statements, plain PostgreSQL).
std::string ServerSchemaSql();

// The Settings row that holds a server register's version.
inline constexpr const char* kServerVersionSetting = "RegisterVersion";

// Writes what a new register holds beside the schema's own rows, inside the transaction that
// makes it. Returns false with `error` on failure.
using ServerFiller = std::function<bool(ServerLink& link, std::string& error)>;

// Whether the database that `target` names holds no tables, as a new register needs; false with
// `error` saying why not (it holds tables, or cannot be reached).
bool ServerDatabaseEmpty(const std::string& target, std::string& error);

// Makes the register, of the newest version, in the database that `target` names, which must
// hold no tables, and fills it by `fill` (when given); in one transaction, so that a failure
// leaves the database as it was. Returns false with `error` on failure.
bool BuildServerRegister(const std::string& target, const ServerFiller& fill, std::string& error);
bool CreateServerRegister(const std::string& target, std::string& error);

// The version of the register on the open connection; -1 with `error` when it holds no register.
int ServerRegisterVersion(ServerLink& link, std::string& error);

// Moves every identity key past the largest key its table holds (after rows were written with
// their keys given), as plain server SQL.
extern const char* const kAdvanceServerKeys;
