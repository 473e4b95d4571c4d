// The reader of the change journal in the form older versions wrote, settled at start.
#pragma once
#include <QString>

// The journal in the form older versions wrote ("[Ruch]": one move between the stock and
// another table), looked at in the files. When its other row was written, or the stock was
// never changed, the journal is simply removed. When the stock was changed but the other row
// not, the stock row gets its quantity from before the move back (through
// changejournal::undoAtStart, whose notice stays until changejournal::noticeShown()). A journal
// whose material, stock row or other row is not this folder's changes nothing, and says so. A
// table that cannot be opened keeps the journal for the next start (changejournal::waitForTable:
// the text names the table and what to do, as every change refused meanwhile does); the
// tables are never written then; a file that is not a journal of any form is removed. Returns
// the text that tells the user what was done (empty when there is nothing to tell, also when
// the journal is in this version's form).
QString recoverStockMove();
