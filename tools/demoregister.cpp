/*
 * Writes a demo asset register into a SQLite file laid out by WriteRegisterSchema. DemoWriter
 * fills it in one transaction and a fixed order: club name, departments, people, suppliers,
 * equipment types, software, then assets with their certificates, maintenance visits and installed
 * software. Later rows refer to earlier ones by positional IDs, so this order and the tables in
 * demodata.cpp must agree. Values come from a fixed-seed generator, and dates are counted from a
 * given or current day, so the same day and count give the same register.
 */
#include "demoregister.h"

#include "demodata.h"
#include "jetdate.h"
#include "registerfile.h"
#include "sqliteerror.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

const char kDemoClubName[] = "Riverside Sports Club";

namespace {

using namespace demo;

const char* const kComputerModels[] = {"Dell OptiPlex 7010", "HP EliteDesk 800 G6", "Lenovo ThinkCentre M70q",
                                       "Apple iMac 24"};
const char* const kNotes[] = {"Serviced every spring", "Keep away from the pool edge", "Spare key in the office safe",
                              "Bought with the lottery grant", "Members' favourite: check belts weekly"};
const char* const kApprovals[] = {"Approved",   "Approved", "Approved", "Approved",  "Approved", "Approved",
                                  "Unapproved", "Audit",    "Audit",    "Free Ware", "Internal"};
// Assets draw a person ID from 2 to 49.
constexpr int kPeople = 48;
// Every certificate names this supplier, whatever supplier the asset itself has.
constexpr int kTestingSupplier = 3; // SafeCheck Testing Services, after the seeded "Unassigned"

// A small fixed-seed generator, so that the same count gives the same register.
class Random {
public:
    // Each call adds a fixed step to the state and mixes the result with shifts and
    // multiplications. The sequence depends only on the number of earlier draws, so adding or
    // moving one draw changes every later value.
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1)); }
    // chance(20) is true for draws 1 to 20 of 100.
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    uint64_t state_ = 0x7A3B1E5D2C4F6A8Bull;
};

class Statement {
public:
    // A failed prepare leaves handle_ null; run() then reports failure at the first row.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle_, nullptr); }
    ~Statement() { sqlite3_finalize(handle_); }
    Statement& text(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes sqlite copy the text, so a temporary such as a Format result may
        // die right after the bind.
        sqlite3_bind_text(handle_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int i, long long v)
    {
        sqlite3_bind_int64(handle_, i, v);
        return *this;
    }
    Statement& real(int i, double v)
    {
        sqlite3_bind_double(handle_, i, v);
        return *this;
    }
    Statement& null(int i)
    {
        sqlite3_bind_null(handle_, i);
        return *this;
    }
    Statement& date(int i, double dayCount)
    {
        const auto t = DayCountToCivil(dayCount);
        // A day count that DayCountToCivil cannot turn into a date is stored as NULL.
        return t ? text(i, FormatIsoDateTime(*t)) : null(i);
    }
    // Runs the statement and readies it for the next row; false on failure.
    bool run()
    {
        // Reset and clear run even after a failure, so the same statement serves the next row with
        // no stale bindings. Only SQLITE_DONE counts, so a statement that yields rows reports
        // false.
        const int rc = handle_ ? sqlite3_step(handle_) : SQLITE_ERROR;
        sqlite3_reset(handle_);
        sqlite3_clear_bindings(handle_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* handle_ = nullptr;
};

// The pattern must take one long long as %lld; callers' int arguments are widened by the
// parameter. Output longer than 63 characters is cut off.
std::string Format(const char* pattern, long long n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

double Money(Random& rng, int low, int high)
{
    // Pence are .00 half the time, otherwise .50 or .99, so Money(rng, 100, 200) can give 150.99.
    static const int kPence[] = {0, 0, 50, 99};
    return rng.between(low, high) + kPence[rng.between(0, 3)] / 100.0;
}

bool TodayFrom(const std::string& text, double& today)
{
    // Empty means today's local date. A time of day in the text is dropped, so the result is
    // always a whole day count.
    if (text.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        today = *CivilToDayCount(CivilDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
        return true;
    }
    const auto t = ParseIsoDateTime(text);
    if (!t)
        return false;
    today = *CivilToDayCount(CivilDateTime{t->year, t->month, t->day});
    return true;
}

class DemoWriter {
public:
    // Owns neither the connection nor the transaction; FillDemoRegister opens, begins and commits
    // around write().
    DemoWriter(sqlite3* db, double today) : db_(db), today_(today) {}

    bool write(int assets)
    {
        // IncompleteDemo in demo.cpp recognises a demo register by this name on company 1.
        const std::string club =
            std::string("UPDATE Company SET Company_Name = '") + kDemoClubName + "' WHERE Company_ID = 1";
        // Stops at the first failure; this order fixes the IDs that later rows refer to.
        return exec(club.c_str()) && departments() && people() && suppliers() && types() && software() &&
               this->assets(assets);
    }

private:
    sqlite3* db_;
    double today_;
    Random rng_;
    // Counts named computers over the whole register, so the numbers run PC0001 upward across
    // departments.
    int computerCount_ = 0;

    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool departments()
    {
        Statement insert(db_, "INSERT INTO Department (Description, Department_Code, Company_ID) VALUES (?, ?, 1)");
        for (int i = 0; i < kDepartmentCount; ++i)
            if (!insert.text(1, kDepartments[i].name).text(2, kDepartments[i].code).run())
                return false;
        return true;
    }

    bool people()
    {
        Statement insert(db_, "INSERT INTO Person (Employee_Number, First_Name, Last_Name, Gender, Date_Joined, "
                              "Date_Left, Department_ID, Email_Address) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kPeople; ++i) {
            // Person i = 1 gets first name 1, last name 7 and employee number E002.
            const int first = i % kFirstNameCount;
            const std::string last = kLastNames[(i * 7 + i / kFirstNameCount) % kLastNameCount];
            std::string email = std::string(kFirstNames[first]) + "." + last + "@riversidesc.org.uk";
            // Apostrophes leave only the address; Last_Name keeps them.
            std::erase(email, '\'');
            insert.text(1, Format("E%03lld", i + 1)).text(2, kFirstNames[first]).text(3, last);
            // Joined 30 to 3650 days before today, with Date_Left 9999-12-31. Department IDs cycle
            // from 2, so every department gets staff.
            insert.text(4, first % 2 ? "Female" : "Male").date(5, today_ - rng_.between(30, 3650));
            insert.date(6, *CivilToDayCount(CivilDateTime{9999, 12, 31})).integer(7, 2 + i % kDepartmentCount);
            if (!insert.text(8, email).run())
                return false;
        }
        return true;
    }

    bool suppliers()
    {
        Statement insert(db_, "INSERT INTO Supplier (Description, Account_Number, Address_1, Address_2, Post_Code, "
                              "Contact, Phone_Number_1, Email_1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kSupplierCount; ++i) {
            const Supplier& s = kSuppliers[i];
            // Supplier i gets unit i + 3, postcode LS(10 + i) and phone suffix 100 + 37i on three
            // digits: i = 2 gives Unit 5, LS12 4QT and 0113 496 0174.
            insert.text(1, s.name)
                .text(2, s.account)
                .text(3, Format("Unit %lld, ", i + 3) + kStreets[i % kStreetCount]);
            insert.text(4, s.town).text(5, Format("LS%lld 4QT", 10 + i)).text(6, s.contact);
            if (!insert.text(7, Format("0113 496 0%03lld", 100 + i * 37))
                     .text(8, Format("accounts%lld@example.com", i + 1))
                     .run())
                return false;
        }
        return true;
    }

    bool types()
    {
        Statement insert(db_, "INSERT INTO Asset_Type (Description, Is_Networked, Is_Computer, Is_Electrical, "
                              "Is_Safety) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < kTypeCount; ++i) {
            const EquipmentType& t = kTypes[i];
            // Negating the bool stores true as -1 and false as 0.
            if (!insert.text(1, t.name)
                     .integer(2, -t.networked)
                     .integer(3, -t.computer)
                     .integer(4, -t.electrical)
                     .integer(5, -t.safety)
                     .run())
                return false;
        }
        return true;
    }

    bool software()
    {
        Statement insert(db_, "INSERT INTO Master_Software (Description, Number_Licences) VALUES (?, ?)");
        // Licence counts are multiples of five from 0 to 50.
        for (int i = 0; i < kSoftwareCount; ++i)
            if (!insert.text(1, kSoftware[i]).integer(2, rng_.between(0, 10) * 5).run())
                return false;
        return true;
    }

    bool assets(int count)
    {
        Statement asset(db_, "INSERT INTO Asset (Company_Asset_ID, Description, Serial_Number, Department_ID, "
                             "Person_ID, Supplier_ID, Asset_Type_ID, Asset_Status_ID, Date_Purchased, Purchase_Value, "
                             "Current_Value, Last_Devalue, Last_Test, Test_Valid_Period, Notes, Net_Name, "
                             "Group_Manager_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        Statement certificate(db_, "INSERT INTO Certificate (Description, Certificate_Number, Certificate_Date, "
                                   "Certificate_Validation_Period, Supplier_ID, Asset_ID, Note) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)");
        Statement visit(db_, "INSERT INTO Maintenance (Asset_ID, Description, Notes, Supplier_ID, Test_Failed, "
                             "Certificate_ID, Equipment_To_Test, Equipment_Tested) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        Statement installed(db_, "INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, "
                                 "Description, Located_Date) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < count; ++i)
            if (!oneAsset(i, asset, certificate, visit, installed))
                return false;
        return true;
    }

    // Type 0 is the seeded "Computer"; the others follow it in the table.
    bool oneAsset(int i, Statement& asset, Statement& certificate, Statement& visit, Statement& installed)
    {
        // The range has one more value than kTypes because 0 stands for the seeded Computer;
        // Asset_Type_ID is typeIndex + 1.
        const int typeIndex = rng_.between(0, kTypeCount);
        static const EquipmentType kComputer = {"Computer", true, true, true, false, 365, 400, 1500, {}};
        const EquipmentType& type = typeIndex == 0 ? kComputer : kTypes[typeIndex - 1];
        const char* model = typeIndex == 0 ? kComputerModels[rng_.between(0, 3)] : type.models[rng_.between(0, 3)];
        const int department = rng_.between(2, kDepartmentCount + 1);
        const int supplier = rng_.between(2, kSupplierCount + 1);
        // Status 1 at 85%; otherwise 2 at 55%, else 4 at 70%, else 5. Status 4 is treated as away
        // for repair below.
        const int status = rng_.chance(85) ? 1 : rng_.chance(55) ? 2 : rng_.chance(70) ? 4 : 5;
        const double purchased = today_ - rng_.between(30, 8 * 365);
        const double price = Money(rng_, type.priceLow, type.priceHigh);
        const double years = (today_ - purchased) / 365.0;
        // The value loses a fifth of the price per whole year held and never goes below zero:
        // 1000.00 bought 2.5 years ago is worth 600.00, and after five full years 0.00.
        const double value = std::round(std::max(0.0, price * (1 - 0.2 * std::floor(years))) * 100) / 100;

        asset.text(1, Format("RSC-%05lld", i + 1)).text(2, std::string(type.name) + " - " + model);
        // Serials are drawn independently, so two assets may share one.
        asset.text(3, Format("SN%07lld", static_cast<long long>(rng_.next() % 10000000)));
        asset.integer(4, department).integer(5, rng_.between(2, kPeople + 1)).integer(6, supplier);
        asset.integer(7, typeIndex + 1).integer(8, status).date(9, purchased).real(10, price).real(11, value);
        // The last devaluation falls within the past year but never before the purchase.
        asset.date(12, std::max(purchased, today_ - rng_.between(0, 364)));
        // lastTest stays 0 for untested types, and that 0 acts as the "was tested" flag below.
        double lastTest = 0;
        if (type.testDays > 0) {
            // One asset in seven is overdue, one in seven due within 60 days, the rest tested lately.
            const int bucket = i % 7;
            // `due` is when the next test falls, and the last test lies one period before it. With
            // 365 days, bucket 0 gives a last test 366 to 485 days ago. The floor of 61 keeps the
            // third range valid for short periods.
            const double due = bucket == 0   ? today_ - rng_.between(1, 120)
                               : bucket == 1 ? today_ + rng_.between(1, 60)
                                             : today_ + rng_.between(61, std::max(61, type.testDays - 1));
            lastTest = due - type.testDays;
            asset.date(13, lastTest).integer(14, type.testDays);
        } else {
            asset.null(13).integer(14, 0);
        }
        if (rng_.chance(20))
            asset.text(15, kNotes[rng_.between(0, 4)]);
        else
            asset.null(15);
        // A named computer in the first department that is the third named overall becomes
        // GYM-PC0003.
        const bool named = type.computer && type.networked;
        if (named)
            asset.text(16, kDepartments[department - 2].host + Format("-PC%04lld", ++computerCount_));
        else
            asset.null(16);
        if (!asset.run())
            return false;
        // The new row ID links the certificate, visit and software rows that follow.
        const long long assetId = sqlite3_last_insert_rowid(db_);

        long long certificateId = 0;
        if (lastTest != 0) {
            certificate.text(1, type.electrical ? "Portable appliance test" : "Safety inspection");
            // Asset 42 gets certificate C0000042; every certificate reads Passed.
            certificate.text(2, Format("C%07lld", assetId)).date(3, lastTest).integer(4, type.testDays);
            if (!certificate.integer(5, kTestingSupplier).integer(6, assetId).text(7, "Passed").run())
                return false;
            certificateId = sqlite3_last_insert_rowid(db_);
        }
        // Assets 0, 5, 10 … get one visit; status 4 makes it a repair rather than a service.
        if (i % 5 == 0 && !maintenance(assetId, certificateId, status == 4, lastTest, supplier, visit))
            return false;
        return !named || software(assetId, installed);
    }

    bool maintenance(long long assetId, long long certificateId, bool away, double lastTest, int supplier,
                     Statement& visit)
    {
        // Sent 1 to 6 days before the last test, or before a day 10 to 300 days ago when untested.
        const double sent = (lastTest != 0 ? lastTest : today_ - rng_.between(10, 300)) - rng_.between(1, 6);
        visit.integer(1, assetId).text(2, away ? "Repair: fault reported by a member" : "Annual service");
        // A repair has Test_Failed -1, no certificate and a tested date of 9999-12-31. A service
        // links the certificate (0 when there is none) and comes back 1 to 5 days after it was
        // sent.
        visit.text(3, away ? "Awaiting parts" : "No faults found").integer(4, supplier).integer(5, away ? -1 : 0);
        visit.integer(6, away ? 0 : certificateId).date(7, sent);
        visit.date(8, away ? *CivilToDayCount(CivilDateTime{9999, 12, 31}) : sent + rng_.between(1, 5));
        return visit.run();
    }

    bool software(long long assetId, Statement& installed)
    {
        // Titles step by three from a random start, wrapping round the 16 titles. Three and 16
        // share no factor, so no title repeats: start 14 gives IDs 15, 2, 5, 8.
        const int first = rng_.between(0, kSoftwareCount - 1);
        const int titles = rng_.between(5, 9);
        for (int k = 0; k < titles; ++k) {
            installed.integer(1, assetId).integer(2, 1 + (first + k * 3) % kSoftwareCount);
            // Six of the eleven approval texts are Approved; only each computer's first title gets
            // a description.
            installed.text(3, kApprovals[rng_.between(0, 10)]).text(4, k == 0 ? "Club licence" : "");
            if (!installed.date(5, today_ - rng_.between(1, 400)).run())
                return false;
        }
        return true;
    }
};

bool FillDemoRegister(const std::string& file, double today, int assets, std::string& error)
{
    sqlite3* db = nullptr;
    // One transaction: on any failure COMMIT is never reached, and closing the connection with the
    // transaction open discards every row written.
    const bool written = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                         DemoWriter(db, today).write(assets) &&
                         sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The text comes from the connection's last error; a failed open still leaves a handle to read
    // it from.
    if (!written)
        error = "Cannot fill the demo register: " + DatabaseErrorText(db, sqlite3_errcode(db));
    sqlite3_close_v2(db);
    return written;
}

// The day the demo's tests fall due around, from valid options; false with `error` otherwise.
bool DemoDay(const DemoOptions& options, double& today, std::string& error)
{
    // The day is checked before the count, so with both wrong only the date error is reported.
    if (!TodayFrom(options.today, today)) {
        error = "The day " + options.today + " is not a date of the form YYYY-MM-DD.";
        return false;
    }
    if (options.assets < 0) {
        error = "The number of assets cannot be negative.";
        return false;
    }
    return true;
}

} // namespace

bool CheckDemoOptions(const DemoOptions& options, std::string& error)
{
    // Validates only; the computed day is thrown away.
    double today = 0;
    return DemoDay(options, today, error);
}

bool WriteDemoRegister(const std::string& file, const DemoOptions& options, std::string& error)
{
    double today = 0;
    // Options are checked again because demo.cpp's fill steps call this directly.
    return DemoDay(options, today, error) && WriteRegisterSchema(file, error) &&
           FillDemoRegister(file, today, options.assets, error);
}

bool CreateDemoRegister(const std::string& path, const DemoOptions& options, std::string& error)
{
    if (!CheckDemoOptions(options, error))
        return false;
    // Writes the register alone, with nothing beside it, into whatever file BuildRegisterFile
    // passes.
    const auto fill = [&](const std::string& file, std::string& e) { return WriteDemoRegister(file, options, e); };
    return BuildRegisterFile(path, fill, error);
}
