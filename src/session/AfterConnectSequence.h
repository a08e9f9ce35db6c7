#pragma once

#include <QString>

namespace db {
class Database;
}

namespace session {

// What the plug-in runs on every connection its database component opens by itself, in order, each
// through a query on that component:
//   SET ROLE ORVEL_USER IDENTIFIED BY <role password>
//   BEGIN ORVEL.SET_NLS_PARAMETERS; END;
//   BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;   -- DEFAULT COMPANY as a float, 1 when missing
//                                                       -- or not a number (current format settings)
// A role password that is not a letter followed by letters, digits and '_' is refused before anything is sent,
// so it can never change the statement. Throws db::DatabaseError; a failing step stops the sequence.
void runAfterConnectSequence(db::Database &database, const QString &rolePassword);

// A role password that can go into SET ROLE as it is: a letter, then letters, digits or '_'.
bool isPlainRolePassword(const QString &password);

} // namespace session
