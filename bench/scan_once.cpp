// Open + read every field of every row of a table, timed from opening the file, as the
// comparison with python3-dbfread (bench/dbfread_scan.py) is timed: the table opened through the
// data set, every field of every row read as text (memos through the .dbt), then closed.
// Prints the time of each of REPEATS runs.
//
// Usage: scan_once TABLE.dbf [REPEATS]
#include "platform/data/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        qsizetype chars = 0;
        int rows = 0;
        {
            Dataset ds;
            ds.setFilePath(path);
            ds.open();
            ds.disableControls();
            ds.first();
            while (!ds.atEnd()) {
                ++rows;
                for (int f = 0; f < ds.fieldCount(); ++f)
                    chars += ds.value(f).size();
                ds.next();
            }
        }
        std::printf("zelvora full scan  %7d rows  %10.1f ms  (%lld characters)\n", rows,
                    static_cast<double>(t.nsecsElapsed()) / 1e6, static_cast<long long>(chars));
    }
    return 0;
}
