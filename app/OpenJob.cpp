/*
 * Keeps the rules for the jobs register rows and for the open job: the table path, editability,
 * the field values of a started job, and the writes that start and finish one. OpenedJob::open
 * loads the material table, take() then records the register row, and isAt compares that row with
 * the register's current row.
 */
#include "app/OpenJob.h"

#include "core/Catalogue.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"

QString jobTablePath(const QString& client, const QString& job)
{
    return programPath(catalogue::jobTable(client, job));
}

bool jobEditable(const QString& status)
{
    // Only "Rozpoczęta" allows editing; "Zakończona" and any other text do not.
    return status == jobstatus::kStarted;
}

FieldValues startedJobValues(const QString& client, const QString& job, const QString& email, const QString& date)
{
    return {{QStringLiteral("_data_rozp"), date},  {QStringLiteral("_status"), jobstatus::kStarted},
            {QStringLiteral("_naz_klien"), client}, {QStringLiteral("_naz_rob"), job},
            {QStringLiteral("_mail_kli"), email},   {QStringLiteral("_stat_send"), jobstatus::kNotSent}};
}

void appendStartedJob(Dataset& jobs, const QString& client, const QString& job, const QString& email,
                      const QString& date)
{
    const FieldValues values = startedJobValues(client, job, email, date);
    // The true flag makes this an appended row; writeFinishedJob passes false to change the
    // current row instead.
    jobs.writeRow(true, [&] {
        for (const auto& [field, value] : values)
            jobs.setValue(field, value);
    });
}

void writeFinishedJob(Dataset& jobs, const QString& date)
{
    jobs.writeRow(false, [&] {
        jobs.setValue("_data_zako", date);
        jobs.setValue("_status", jobstatus::kFinished);
    });
}

void OpenedJob::open(Dataset& materials, const QString& path, const QString& client, const QString& job)
{
    materials.close();
    materials.setFilePath(path);
    const TableLayout layout = layouts::jobMaterialTable();
    openTableChecked(materials, &layout);
    name = client + QLatin1Char(' ') + job;
}

void OpenedJob::take(const Dataset& jobs)
{
    row = jobs.bookmark();
    editable = jobEditable(jobs.value("_status"));
}

bool OpenedJob::isAt(const Dataset& materials, const Dataset& jobs) const
{
    // A closed table or an empty register never counts as the open job's row, even when row still
    // holds an earlier bookmark.
    return materials.active() && jobs.active() && !jobs.isEmpty() && row == jobs.bookmark();
}
