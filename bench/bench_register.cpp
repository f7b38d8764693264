// The main window on a large register, against the bare queries it runs:
//  1. start-up: from creating the window to its first asset shown, against the same nine
//     queries (the five lookup lists, the current set, the first asset, the title band's two due
//     counts) as plain step loops;
//  2. a ">" step, against the asset query it runs.
// Usage: bench_register [assets]   (default 100000). Runs offscreen; times both sides in turns
// (five rounds) and prints the best times and the median ratio, and the most memory the process
// held while the window started.

#include "assetrecord.h"
#include "benchtools.h"
#include "datepicker.h"
#include "failure.h"
#include "lookupqueries.h"
#include "messagebox.h"
#include "selections.h"
#include "tamberlydlg.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

namespace {

void BareStartUp(const std::string& path, int firstAsset)
{
    sqlite3* db = OpenPlain(path);
    for (const std::string& lookup :
         {DepartmentLookupQuery(), PersonLookupQuery(), SupplierLookupQuery(), TypeLookupQuery(), StatusLookupQuery()})
        StepThrough(db, lookup);
    StepThrough(db, kAllAssetsQuery);
    StepThrough(db, AssetQuery(firstAsset));
    const double now = DayCountFromDateTime(QDateTime::currentDateTime());
    StepThrough(db, SelectionCountQuery(OverdueCondition(now)));
    StepThrough(db, SelectionCountQuery(DueSoonCondition(now)));
    sqlite3_close_v2(db);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    int assets = 0;
    const std::string path = MakeBenchRegister(dir.path().toStdString(), argc, argv, 100000, assets);
    if (path.empty())
        return 1;
    QDir::setCurrent(dir.path());
    SetMessageHandler([](const MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.toUtf8().constData());
        return QMessageBox::Ok;
    });

    int firstAsset = 0;
    {
        CTamberlyDlg dlg;
        dlg.EnsureInitialised();
        firstAsset = dlg.CurrentAssetID();
    }
    std::printf("main window, %d assets\n", assets);
    const auto window = [] {
        CTamberlyDlg dlg;
        dlg.EnsureInitialised();
    };
    const auto bare = [&] { BareStartUp(path, firstAsset); };
    const MemoryPeak startUpMemory = PeakMemoryOf(window);
    PrintComparison("start-up to the first asset, window against the bare queries", Interleaved(5, window, bare));
    PrintMemoryPeak("memory of the process while the window started", startUpMemory);
    PrintLeftOut("holding the rows (the current set's keys, the lookup lists as drop-down entries) "
                 "and building and showing the window");

    CTamberlyDlg dlg;
    dlg.EnsureInitialised();
    auto* next = dlg.ControlAs<QPushButton>(ctl::Next);
    const int steps = 200;
    sqlite3* db = OpenPlain(path);
    const Comparison step = Interleaved(
        5,
        [&] {
            for (int i = 0; i < steps; ++i)
                next->click();
        },
        [&] {
            for (int i = 0; i < steps; ++i)
                StepThrough(db, AssetQuery(1 + i * 37 % assets));
        });
    sqlite3_close_v2(db);
    PrintComparison("200 \">\" steps, window against the bare asset query", step);
    PrintLeftOut("showing the asset in the form's boxes");
    return 0;
}
