// The main window on a large register, against the bare queries it runs:
//  1. start-up: from creating the window to its first asset shown, against the same seven
//     queries (the five lookup lists, the current set, the first asset) as plain step loops;
//  2. a ">" step, against the asset query it runs.
// Usage: bench_register [assets]   (default 100000). Runs offscreen; prints best-of-five times.

#include "demoregister.h"
#include "failure.h"
#include "messagebox.h"
#include "tamberlydlg.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <string>

namespace {

double BestSeconds(int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

void StepThrough(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(statement, c);
    sqlite3_finalize(statement);
}

const std::string kAssetQuery =
    "SELECT Asset.Asset_ID, Asset.Company_Asset_ID, Asset.Department_ID,Asset.Person_ID, Asset.Description, "
    "Asset.Serial_Number,Asset.Date_Purchased, Asset.Purchase_Value, Asset.Current_Value, Asset.Last_Devalue, "
    "Asset.Supplier_ID, Asset.Asset_Type_ID, Asset.Notes, Asset.Net_Name, Asset.Last_Test, Asset.Test_Valid_Period, "
    "Asset.Asset_Status_ID, Asset.Group_Manager_ID FROM Asset WHERE (((Asset.Asset_ID)=";

// Opened as the data layer opens its connections, so that both sides read the file alike.
sqlite3* OpenPlain(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=268435456;", nullptr,
                 nullptr, nullptr);
    return db;
}

void BareStartUp(const std::string& path, int firstAsset)
{
    sqlite3* db = OpenPlain(path);
    for (const char* lookup :
         {"SELECT Department_ID, Description, Department_Code FROM Department",
          "SELECT Person_ID, First_Name, Last_Name, Employee_Number FROM Person",
          "SELECT Supplier_ID, Description FROM Supplier", "SELECT Asset_Type_ID, Description FROM Asset_Type",
          "SELECT Asset_Status_ID, Description FROM Asset_Status order by Asset_Status_ID"})
        StepThrough(db, lookup);
    StepThrough(db, "Select * from Asset order by description");
    StepThrough(db, kAssetQuery + std::to_string(firstAsset) + "))");
    sqlite3_close_v2(db);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/VELMOR.adb";
    std::string error;
    if (!CreateDemoRegister(path, {assets, "2026-12-16"}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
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
    auto* next = dlg.ControlAs<QPushButton>(28);
    const int steps = 200;
    const double step = BestSeconds(5, [&] {
                            for (int i = 0; i < steps; ++i)
                                next->click();
                        }) / steps;
    sqlite3* db = OpenPlain(path);
    const double bareStep = BestSeconds(5, [&] {
                                for (int i = 0; i < steps; ++i)
                                    StepThrough(db, kAssetQuery + std::to_string(1 + i * 37 % assets) + "))");
                            }) / steps;
    sqlite3_close_v2(db);
    std::printf("one \">\" step: window %.3f ms, bare asset query %.3f ms, ratio %.2f\n", step * 1000,
                bareStep * 1000, step / bareStep);
    return 0;
}
