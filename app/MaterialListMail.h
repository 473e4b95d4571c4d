// The material list of the open job by e-mail ("Wyślij" in the main window): the checks and
// question, the body and the send, as plain functions over the jobs register's table and the
// job's own table, so that any caller (and a test) can drive them.
#pragma once
#include "platform/data/Dataset.h"

#include <QString>
#include <QStringList>

// Empty when `address` may be sent to; otherwise the message to show
// ("Brak adreau e-mail." or "Sprawdź poprawność adresu e-mail.").
QString materialListAddressProblem(const QString& address);
// The question before sending; `sendStatus` "Wysłane" gives the question about sending again.
QString materialListQuestion(const QString& jobName, const QString& address, const QString& sendStatus);
QString materialListSubject(const QString& jobName);

// The body lines: the style block, heading, the header row, one row per row of `job` as it is
// shown (its filter applies; its current row is kept), the totals row, the signature and the
// footer. Every field text is HTML-escaped.
QStringList buildMaterialListMailBody(Dataset& job, const QString& jobName, const QString& netTotal,
                                      const QString& grossTotal);

// The jobs register row of the job whose table is `jobTablePath` (its bookmark), looked up
// among all rows that are not deleted whatever the register's filter; -1 when there is none.
Dataset::Bookmark findJobRow(const Dataset& jobs, const QString& jobTablePath);

// "Wyślij": finds the open job's own register row, then the document mail path
// (platform/widgets/DocumentMail.h): checks its address, asks, builds the body and sends it with the
// send status in that row's `_stat_send`. Nothing happens when `job`
// is not open. A job without a register row is reported with a message.
void sendMaterialListMail(Dataset& jobs, Dataset& job, const QString& netTotal, const QString& grossTotal);
