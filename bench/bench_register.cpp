// The main window on a large register, against the bare queries it runs:
//  1. start-up: from creating the window to its first asset shown, against the same seven
//     queries (the five lookup lists, the current set, the first asset) as plain step loops;
//  2. a ">" step, against the asset query it runs.
// Usage: bench_register [assets]   (default 100000). Runs offscreen; prints best-of-five times.

#include "assetrecord.h"
#include "benchtools.h"
#include "failure.h"
#include "lookupqueries.h"
#include "messagebox.h"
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
    const double window = BestSeconds(5, [&] {
        CTamberlyDlg dlg;
        dlg.EnsureInitialised();
        firstAsset = dlg.CurrentAssetID();
    });
    const double bare = BestSeconds(5, [&] { BareStartUp(path, firstAsset); });
    std::printf("start-up to the first asset, %d assets: window %.1f ms, bare queries %.1f ms, ratio %.2f\n", assets,
                window * 1000, bare * 1000, window / bare);

    CTamberlyDlg dlg;
    dlg.EnsureInitialised();
    auto* next = dlg.ControlAs<QPushButton>(ctl::Next);
    const int steps = 200;
    const double step = BestSeconds(5,
                                    [&] {
                                        for (int i = 0; i < steps; ++i)
                                            next->click();
                                    }) /
                        steps;
    sqlite3* db = OpenPlain(path);
    const double bareStep = BestSeconds(5,
                                        [&] {
                                            for (int i = 0; i < steps; ++i)
                                                StepThrough(db, AssetQuery(1 + i * 37 % assets));
                                        }) /
                            steps;
    sqlite3_close_v2(db);
    std::printf("one \">\" step: window %.3f ms, bare asset query %.3f ms, ratio %.2f\n", step * 1000, bareStep * 1000,
                step / bareStep);
    return 0;
}
