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
    return status == jobstatus::kStarted;
}

void appendStartedJob(Dataset& jobs, const QString& client, const QString& job, const QString& email,
                      const QString& date)
{
    jobs.writeRow(true, [&] {
        jobs.setValue("_data_rozp", date);
        jobs.setValue("_status", jobstatus::kStarted);
        jobs.setValue("_naz_klien", client);
        jobs.setValue("_naz_rob", job);
        jobs.setValue("_mail_kli", email);
        jobs.setValue("_stat_send", jobstatus::kNotSent);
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
    const TableLayout layout = layouts::JobMaterialTable();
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
    return materials.active() && jobs.active() && !jobs.isEmpty() && row == jobs.bookmark();
}
