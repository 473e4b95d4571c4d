/*
 * Runs the three settling steps in a fixed order; each non-empty text goes to tell and is marked
 * shown only after tell returns.
 */
#include "masterdata/JournalRecovery.h"

#include "masterdata/OlderStockJournal.h"
#include "platform/data/ChangeJournal.h"

void recoverInterruptedChanges(const std::function<void(const QString&)>& tell)
{
    for (QString (*settle)() : {&changejournal::settleNotice, &recoverStockMove, &changejournal::settle}) {
        const QString told = settle();
        if (told.isEmpty())
            continue;
        tell(told);
        changejournal::noticeShown();
    }
}
