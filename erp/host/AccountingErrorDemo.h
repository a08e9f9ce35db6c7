#pragma once

namespace db {
class Database;
}

// Development aid: the database's test routine gathers an accounting inconsistency in the host's
// session (the one the plug-in adopted) and raises the accounting error (CTB_ONLINE); the error is
// then handed to the plug-in's application object by name, as if one of its windows had raised it,
// so the plug-in's accounting path can be seen. False when no plug-in application is there to take
// it; other failures of the call travel on.
bool raiseAccountingErrorInPlugin(db::Database &hostDatabase);
