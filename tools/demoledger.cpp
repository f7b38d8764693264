/*
 * Creates the accounts company that lies beside a demo register. It reads the register's assets
 * and builds a ledger from a sample of them, a reference with changed case, and six assets only
 * the accounts side has. It then stores the login settings in the register, and only afterwards
 * creates the company with the same random password. An existing company stops it before anything
 * is read or written.
 */
#include "demoledger.h"

#include "cado.h"
#include "companyfolder.h"
#include "connectiontext.h"
#include "files.h"
#include "settingsstore.h"
#include "valuetext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <random>

namespace {

constexpr char kAccountsFolder[] = "Accounts";
constexpr char kCompanyFolder[] = "Riverside";
constexpr char kUser[] = "manager";
// Keys 1, 11, 21 … 391 qualify: 40 assets, when the register has that many.
constexpr int kMatchedBelow = 400; // every tenth asset below this key is in the ledger
// Key 7 is not among the sampled keys, so it appears once, with its reference lowered.
constexpr int kCaseOnlyAsset = 7;

// Assets the club bought through the accounts office that the register has not heard of yet, in
// kLedgerFields order after ASSET_REF and ASSET_CAT.
const char* const kNewAssets[][10] = {
    {"24500", "14 March 2022", "WF22KXR", "18375", "200", "Minibus - Ford Transit 17 seat", "", "31 March 2025", "E004",
     "COU005"},
    {"6800", "02 September 2021", "DK-88231", "4080", "130", "Scoreboard - Daktronics LED", "", "31 March 2025", "E012",
     "SOU010"},
    {"11250", "20 June 2023", "SP-2023-114", "9000", "200", "Clubhouse roof solar panels", "", "31 March 2025", "E001",
     "NIT003"},
    {"1890", "11 April 2020", "IND-4471", "756", "140", "Boat trailer - Indespension", "", "31 March 2025", "E020",
     "RIV009"},
    {"3400", "30 January 2024", "AR-9930", "2720", "400", "Pitch roller - Auto Roller", "", "31 March 2025", "E030",
     "GRE008"},
    {"2150", "05 May 2022", "HZ-IM45-7781", "1290", "300", "Ice machine - Hoshizaki IM-45", "", "31 March 2025", "E040",
     "CAT006"},
};

// Takes keys below 400 in key order. The inner joins drop any asset lacking a department, person
// or supplier row. LedgerRow reads the columns by these positions.
const std::string kRegisterAssets =
    "SELECT Asset.Asset_ID, Asset.Company_Asset_ID, Asset.Purchase_Value, Asset.Date_Purchased, Asset.Serial_Number, "
    "Asset.Current_Value, Department.Department_Code, Asset.[Description], Asset.Net_Name, Asset.Last_Devalue, "
    "Person.Employee_Number, Supplier.Account_Number FROM ((Asset INNER JOIN Department ON Asset.Department_ID = "
    "Department.Department_ID) INNER JOIN Person ON Asset.Person_ID = Person.Person_ID) INNER JOIN Supplier ON "
    "Asset.Supplier_ID = Supplier.Supplier_ID WHERE Asset.Asset_ID < " +
    std::to_string(kMatchedBelow) + " ORDER BY Asset.Asset_ID";

// Fixed notation with two decimals: 1234.5 gives "1234.50".
std::string Amount(double value)
{
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A ledger row from a register row: the accountant has depreciated it a tenth further.
std::vector<std::string> LedgerRow(const ResultTable& rows, int row, const std::string& reference)
{
    // Register cells that read "NULL" become empty ledger fields.
    const auto text = [&](int column) {
        const std::string t = GetCellText(row, column, rows);
        return t == "NULL" ? std::string() : t;
    };
    // Nine tenths of the current value, rounded to pence: 200.00 becomes 180.00, and 33.33 becomes
    // 30.00 (2999.7 rounds to 3000).
    const double value = std::round(TextToNumber(text(5)) * 90) / 100;
    // After the reference and category "1" come the query's columns 2 to 11, with column 5
    // replaced by the lowered value.
    return {reference, "1",      Amount(TextToNumber(text(2))),
            text(3),   text(4),  Amount(value),
            text(6),   text(7),  text(8),
            text(9),   text(10), text(11)};
}

bool ReadLedgerRows(const std::string& registerPath, CsvTable& ledger, std::string& error)
{
    CADO connection;
    // Only a result of 1 counts as a successful open.
    if (connection.SetConnection(ConnectionTextFor(registerPath)) != 1) {
        error = "Cannot open the register " + registerPath + ".";
        return false;
    }
    ColumnTable columns;
    ResultTable rows;
    // A negative count is a failed query; zero rows still give a ledger of the six new assets
    // alone.
    const int count = connection.GetADOData(kRegisterAssets, columns, rows);
    if (count < 0) {
        error = "Cannot read the assets of " + registerPath + ".";
        return false;
    }
    for (int row = 0; row < count; ++row) {
        const int key = TextToInt(GetCellText(row, 0, rows));
        if (key % 10 == 1 && key < kMatchedBelow)
            ledger.rows.push_back(LedgerRow(rows, row, GetCellText(row, 1, rows)));
        if (key == kCaseOnlyAsset)
            ledger.rows.push_back(LedgerRow(rows, row, Lowered(GetCellText(row, 1, rows))));
    }
    for (size_t i = 0; i < std::size(kNewAssets); ++i) {
        // References run ACC-0001 to ACC-0006, with category "1", followed by the ten fixed
        // fields.
        std::vector<std::string> record = {"ACC-000" + std::to_string(i + 1), "1"};
        record.insert(record.end(), std::begin(kNewAssets[i]), std::end(kNewAssets[i]));
        ledger.rows.push_back(std::move(record));
    }
    return true;
}

std::string RandomPassword()
{
    // The letters leave out I, O, l, 0 and 1. sizeof counts the closing zero, so the highest index
    // drawn is sizeof - 2.
    static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string password;
    // 24 picks from 57 letters.
    for (int i = 0; i < 24; ++i)
        password += kLetters[pick(device)];
    return password;
}

bool WriteSettings(const std::string& registerPath, const std::string& password, std::string& error)
{
    SettingsStore store;
    // Stops at the first setting that fails, and the earlier ones stay stored; only 1 counts as
    // success.
    const bool written = store.Connect(ConnectionTextFor(registerPath)) == 1 &&
                         store.SetSetting("SageLogin", kUser) == 1 && store.SetSetting("SagePassword", password) == 1 &&
                         store.SetSetting("SageCompanyPath", kAccountsFolder) == 1;
    if (!written)
        error = "Cannot store the accounts settings in " + registerPath + ".";
    return written;
}

} // namespace

std::string DemoAccountsFolder(const std::string& registerPath)
{
    return FolderOf(registerPath) + "/" + kAccountsFolder;
}

bool AccountsCompanyBeside(const std::string& registerPath)
{
    // A company counts as present when its company file opens for reading; a folder without that
    // file does not count.
    return CanOpenForReading(DemoAccountsFolder(registerPath) + "/" + kCompanyFile);
}

bool CreateDemoLedger(const std::string& registerPath, std::string& error)
{
    const std::string folder = DemoAccountsFolder(registerPath);
    // Checked before the register is read, so a refused run leaves its settings untouched.
    if (AccountsCompanyBeside(registerPath)) {
        error = "The folder " + folder + " already holds an accounts company; it was left as it is.";
        return false;
    }
    CsvTable ledger;
    ledger.header.assign(std::begin(kLedgerFields), std::end(kLedgerFields));
    if (!ReadLedgerRows(registerPath, ledger, error))
        return false;
    // The settings first: a company is only written for a register that can reach it.
    const std::string password = RandomPassword();
    // The password lives only in this call: the register gets it through the settings, the company
    // through its user list.
    return WriteSettings(registerPath, password, error) &&
           CreateCompany(folder, kCompanyFolder, {{kUser, password}}, ledger, error);
}
