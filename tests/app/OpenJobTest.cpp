// The open job on bare tables: no window is created.
#include "app/OpenJob.h"

#include "masterdata/RegisterTestUtil.h"
#include "platform/data/ProgramDir.h"
#include "platform/data/TableStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OpenJob, RowEditabilityAndFileFollowTheRegister)
{
    QTemporaryDir dir;
    setProgramDir(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("datafile"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    createTableFile(dir.filePath(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"), layouts::jobs());
    createTableFile(dir.filePath(QStringLiteral("data")), QStringLiteral("ALFA KUCHNIA.dbf"), layouts::jobMaterialTable());
    Dataset jobs;
    jobs.setFilePath(tablePath(catalogue::Table::Jobs));
    jobs.open();
    appendStartedJob(jobs, QStringLiteral("ALFA"), QStringLiteral("KUCHNIA"), QStringLiteral("a@b.pl"),
                     QStringLiteral("01.02.2026"));
    // Registered with an empty mail field and a second name made of unusual characters.
    appendStartedJob(jobs, QStringLiteral("BETA"), QStringLiteral("<<<;=ŻÓŁW"), QString(), QStringLiteral("02.02.2026"));
    // Acts on the last appended row: row 1 becomes finished with its start date kept, and the
    // register still has two rows.
    writeFinishedJob(jobs, QStringLiteral("03.02.2026"));

    const QJsonArray rows = tableRows(jobs.filePath());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()["_status"].toString(), jobstatus::kStarted);
    EXPECT_EQ(rows[0].toObject()["_stat_send"].toString(), jobstatus::kNotSent);
    EXPECT_EQ(rows[0].toObject()["_mail_kli"].toString(), "a@b.pl");
    EXPECT_EQ(rows[1].toObject()["_status"].toString(), jobstatus::kFinished);
    EXPECT_EQ(rows[1].toObject()["_data_rozp"].toString(), "02.02.2026");
    EXPECT_EQ(rows[1].toObject()["_data_zako"].toString(), "03.02.2026");

    EXPECT_EQ(jobTablePath(QStringLiteral("ALFA"), QStringLiteral("KUCHNIA")),
              QDir::fromNativeSeparators(dir.path()) + QStringLiteral("/data/ALFA KUCHNIA.dbf"));

    Dataset materials;
    OpenedJob job;
    // Before a job is opened, isAt is false.
    EXPECT_FALSE(job.isAt(materials, jobs));
    jobs.first();
    job.open(materials, jobTablePath(QStringLiteral("ALFA"), QStringLiteral("KUCHNIA")), QStringLiteral("ALFA"),
             QStringLiteral("KUCHNIA"));
    // Takes the name and editability from the register's current row, the first one, which was
    // started.
    job.take(jobs);
    EXPECT_EQ(job.name, "ALFA KUCHNIA");
    EXPECT_TRUE(job.editable);
    EXPECT_TRUE(materials.active());
    EXPECT_TRUE(job.isAt(materials, jobs));
    jobs.last();
    // isAt compares the register's current row with the open job, so moving the register makes it
    // false while the table stays open.
    EXPECT_FALSE(job.isAt(materials, jobs));  // the register moved on; the job stays open
    EXPECT_TRUE(materials.active());
    // Taken again from the last row, the finished one, so the job becomes read-only.
    job.take(jobs);
    EXPECT_FALSE(job.editable);  // a finished job
    materials.close();
    // With the material table closed, isAt is false even though the register did not move.
    EXPECT_FALSE(job.isAt(materials, jobs));
}
