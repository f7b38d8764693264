#pragma once
// The windows write their statements in the Jet dialect; this turns one into a statement that
// SQLite, or a PostgreSQL server (the register on a server), runs with the same meaning. It works on tokens, so nothing
// inside a string literal or a [bracketed] name is ever changed.
//
//   #07/Mar/2004 14:30:00#        -> '2004-03-07 14:30:00' (other Jet date forms too)
//   "Notes", "say ""hi"""         -> 'Notes', 'say "hi"' (a text, as Jet reads it, never a name)
//   First_Name + ' ' + Last_Name  -> First_Name || ' ' || Last_Name (a + beside a text literal)
//   a & b                         -> a || b
//   @@Identity                    -> last_insert_rowid()
//   True, False                   -> -1, 0
//   Update Asset Asset Set        -> Update Asset AS Asset Set
//   x Between a And b             -> x Between min(a, b) And max(a, b) (Jet accepts either order)
//   Asset.Last_Test < #1/3/2025#  -> StoredDate(Asset.Last_Test) < '2025-01-03 00:00:00' (a name
//                                    compared with a date literal: see storeddate.h)
//   -- and /*                     -> - - and / * (Jet has no comments; nothing can be hidden)
//
// For a server the same reading gives PostgreSQL's forms: a date literal is TIMESTAMP '...' (the
// server's columns are timestamps, so no StoredDate), [Name] is "name" (the server's names are
// folded to lower case), @@Identity is Last_Identity() (serverschema.h), and a Between's bounds take LEAST and
// GREATEST.

#include <string>
#include <string_view>

enum class JetTarget { Sqlite, Server };

// Returns false, with a description in the words the database would use, when the statement
// holds a malformed date literal or an unterminated literal or name.
bool TranslateJetSql(std::string_view jet, std::string& sql, std::string& error, JetTarget target = JetTarget::Sqlite);

// Reads the text between the # signs of a Jet date literal into ISO form.
bool ParseJetDateLiteral(std::string_view content, std::string& iso);
