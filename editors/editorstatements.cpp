/*
 * Builds the SQL each editor runs: for each of six tables, a load query selecting one row by key,
 * a FromRow reader turning that row into the table's record by column position, and an insert and
 * an update built from a record. The positions read in each FromRow follow the select list of the
 * matching load query, so a change to one needs the other. Texts go in through SQLText, dates
 * through SQLDateLiteral and keys and numbers through IntToText; each update's Where clause takes
 * the key passed in, not one held in the record.
 */
#include "editorstatements.h"

#include "valuetext.h"
#include "wholenumber.h"

#include <climits>

namespace {

// A text column of a loaded row; a missing value is an empty text, so that saving keeps it empty.
std::string TextAt(const ResultTable& row, int column)
{
    const CellValue value = GetCellValue(0, column, row);
    return value.isNull() ? std::string() : GetCellText(0, column, row);
}

// Keys and other whole numbers are read through their text; whatever TextToInt gives for a null or
// non-numeric cell is what the record gets.
int KeyAt(const ResultTable& row, int column) { return TextToInt(GetCellText(0, column, row)); }

// Equipment type flags are written as 1 or 0.
std::string Flag(bool on) { return on ? "1" : "0"; }

} // namespace

// Person ------------------------------------------------------------------------------------

std::string PersonLoadQuery(int key)
{
    // Columns: 0 Person_ID, 1 Employee_Number, 2 First_Name, 3 Last_Name, 4 Gender, 5 Date_Joined,
    // 6 Date_Left, 7 Department_ID, 8 Email_Address; PersonFromRow reads 1 to 8.
    return std::string("SELECT Person.Person_ID, Person.Employee_Number, Person.First_Name, Person.Last_Name, "
                       "Person.Gender, ") +
           " Person.Date_Joined, Person.Date_Left, Department_ID, Email_Address " + " FROM Person " +
           " Where Person_ID =  " + IntToText(key);
}

PersonRecord PersonFromRow(const ResultTable& row)
{
    // The two dates are kept as cell values, not texts, and handed to SQLDateLiteral unchanged
    // when saved.
    return {TextAt(row, 1),          TextAt(row, 2),          TextAt(row, 3), TextAt(row, 4),
            GetCellValue(0, 5, row), GetCellValue(0, 6, row), KeyAt(row, 7),  TextAt(row, 8)};
}

std::string PersonInsert(const PersonRecord& p)
{
    std::string statement = std::string("Insert Into Person( Employee_Number, First_Name, Last_Name, Gender, "
                                        "Date_Joined, Date_Left, Department_ID, Email_Address )") +
                            " Values (";
    // Each of the four texts adds a space, its SQLText and a comma, in the column order above, so
    // the dates follow the gender directly.
    for (const std::string* text : {&p.employeeNumber, &p.firstName, &p.lastName, &p.gender})
        statement += " " + SQLText(*text) + ",";
    return statement + SQLDateLiteral(p.dateJoined) + "," + SQLDateLiteral(p.dateLeft) + "," + " " +
           IntToText(p.departmentKey) + "," + " " + SQLText(p.email) + ")";
}

std::string PersonUpdate(const PersonRecord& p, int key)
{
    return std::string("Update Person ") + " Set" + " Employee_Number = " + SQLText(p.employeeNumber) + "," +
           " First_Name = " + SQLText(p.firstName) + "," + " Last_Name = " + SQLText(p.lastName) + "," +
           " Gender = " + SQLText(p.gender) + "," + "Date_Joined = " + SQLDateLiteral(p.dateJoined) + "," +
           "Date_Left = " + SQLDateLiteral(p.dateLeft) + "," + " Department_ID = " + IntToText(p.departmentKey) + "," +
           " Email_Address = " + SQLText(p.email) + " Where Person_ID =  " + IntToText(key);
}

// Department --------------------------------------------------------------------------------

std::string DepartmentLoadQuery(int key)
{
    // DepartmentFromRow reads Description (column 2) then Department_Code (column 1), the order
    // DepartmentRecord's members are initialised in.
    return std::string("Select Department_ID, Department_Code, [Description] From Department ") +
           " Where Department_ID = " + IntToText(key);
}

DepartmentRecord DepartmentFromRow(const ResultTable& row) { return {TextAt(row, 2), TextAt(row, 1)}; }

std::string DepartmentInsert(const DepartmentRecord& d)
{
    // Every department inserted gets Company_ID 1; an update leaves Company_ID as it was.
    return "Insert into [Department] ([Description], Department_Code, Company_ID) Values (" + SQLText(d.name) + "," +
           SQLText(d.code) + "," + "1)";
}

std::string DepartmentUpdate(const DepartmentRecord& d, int key)
{
    return std::string("Update [Department] Set ") + "[Description] = " + SQLText(d.name) + "," +
           "Department_Code = " + SQLText(d.code) + " Where  Department_ID = " + IntToText(key);
}

// Supplier ----------------------------------------------------------------------------------

std::string SupplierLoadQuery(int key)
{
    // Columns: 0 key, 1 Description, 2 Account_Number, 3 to 7 Address_1 to Address_5, 8 Post_Code,
    // 9 Contact, 10 to 12 Phone_Number_1 to 3, 13 to 15 Email_1 to 3, 16 Notes.
    return std::string("SELECT Supplier.Supplier_ID, Supplier.Description, ") + " Supplier.Account_Number,  " +
           " Supplier.Address_1, Supplier.Address_2, Supplier.Address_3, Supplier.Address_4, Supplier.Address_5, "
           "Supplier.Post_Code,  " +
           " Supplier.Contact, " + " Supplier.Phone_Number_1, Supplier.Phone_Number_2, Supplier.Phone_Number_3,  " +
           " Supplier.Email_1, Supplier.Email_2, Supplier.Email_3, Supplier.Notes" + " FROM Supplier " +
           " Where Supplier_ID = " + IntToText(key);
}

SupplierRecord SupplierFromRow(const ResultTable& row)
{
    SupplierRecord s;
    s.name = TextAt(row, 1);
    s.reference = TextAt(row, 2);
    // Address line i comes from column 3 + i, so address[0] is Address_1 at column 3 and
    // address[4] is Address_5 at column 7.
    for (int i = 0; i < 5; ++i)
        s.address[i] = TextAt(row, 3 + i);
    s.postCode = TextAt(row, 8);
    s.contact = TextAt(row, 9);
    // Only the first phone and email are read, from columns 10 and 13; the second and third, and
    // Notes, are selected but not kept, and saving writes only Phone_Number_1 and EMail_1.
    s.phone = TextAt(row, 10);
    s.email = TextAt(row, 13);
    return s;
}

std::string SupplierInsert(const SupplierRecord& s)
{
    std::string statement = std::string("Insert into  Supplier ( Description, Account_Number, ") +
                            " Address_1, Address_2, Address_3, Address_4, Address_5, Post_Code,  " +
                            " Phone_Number_1, Contact, EMail_1 ) Values (" + SQLText(s.name) + "," +
                            SQLText(s.reference);
    for (const std::string& line : s.address)
        statement += "," + SQLText(line);
    // Values follow the column list above, where Phone_Number_1 comes before Contact, so the phone
    // is appended before the contact.
    return statement + "," + SQLText(s.postCode) + "," + SQLText(s.phone) + "," + SQLText(s.contact) + "," +
           SQLText(s.email) + ")";
}

std::string SupplierUpdate(const SupplierRecord& s, int key)
{
    std::string statement = std::string("Update  Supplier Set ") + " Description = " + SQLText(s.name) + "," +
                            " Account_Number = " + SQLText(s.reference) + ",";
    for (int i = 0; i < 5; ++i)
        statement += " Address_" + std::to_string(i + 1) + " = " + SQLText(s.address[i]) + ",";
    return statement + " Post_Code = " + SQLText(s.postCode) + "," + " Phone_Number_1 = " + SQLText(s.phone) + "," +
           " Contact = " + SQLText(s.contact) + "," + " EMail_1 = " + SQLText(s.email) +
           " where Supplier_ID = " + IntToText(key);
}

// Equipment type ----------------------------------------------------------------------------

std::string EquipmentTypeLoadQuery(int key)
{
    // Depreciation_ID is selected as column 6, but EquipmentTypeFromRow reads only columns 1 to 5
    // and neither statement writes it.
    return std::string(" SELECT Asset_Type.Asset_Type_ID, Asset_Type.Description, ") +
           " Asset_Type.Is_Networked, Asset_Type.Is_Computer, Asset_Type.Is_Electrical,  " +
           " Asset_Type.Is_Safety,  " + " Asset_Type.Depreciation_ID " + " FROM Asset_Type " +
           " Where Asset_Type_ID = " + IntToText(key);
}

EquipmentTypeRecord EquipmentTypeFromRow(const ResultTable& row)
{
    // A flag is true only when GetCellFlag gives exactly 1.
    return {TextAt(row, 1), GetCellFlag(0, 2, row) == 1, GetCellFlag(0, 3, row) == 1, GetCellFlag(0, 4, row) == 1,
            GetCellFlag(0, 5, row) == 1};
}

std::string EquipmentTypeInsert(const EquipmentTypeRecord& t)
{
    return " Insert Into  Asset_Type (  Description,  Is_Networked, Is_Computer, Is_Electrical,  Is_Safety) values (" +
           SQLText(t.description) + "," + Flag(t.networked) + "," + Flag(t.computer) + "," + Flag(t.electrical) + "," +
           Flag(t.safety) + ")";
}

std::string EquipmentTypeUpdate(const EquipmentTypeRecord& t, int key)
{
    return std::string(" Update Asset_Type Set") + " Description = " + SQLText(t.description) + "," +
           " Is_Networked = " + Flag(t.networked) + "," + " Is_Computer = " + Flag(t.computer) + "," +
           " Is_Electrical = " + Flag(t.electrical) + "," + " Is_Safety = " + Flag(t.safety) +
           " Where Asset_Type_ID = " + IntToText(key);
}

// Certificate -------------------------------------------------------------------------------

std::string CertificateLoadQuery(int key)
{
    // Columns: 0 key, 1 Description, 2 Certificate_Number, 3 Certificate_Date, 4
    // Certificate_Validation_Period, 5 Supplier_ID, 6 Note; Asset_ID is not selected, so
    // CertificateFromRow never sets assetKey.
    return std::string("SELECT Certificate.Certificate_ID,  ") + " Certificate.Description,  " +
           " Certificate.Certificate_Number,  " + " Certificate.Certificate_Date,  " +
           " Certificate.Certificate_Validation_Period,  " + " Certificate.Supplier_ID,  " + " Certificate.[Note] " +
           " FROM Certificate " + " WHERE Certificate.Certificate_ID = " + IntToText(key);
}

CertificateRecord CertificateFromRow(const ResultTable& row)
{
    CertificateRecord c;
    c.description = TextAt(row, 1);
    c.number = TextAt(row, 2);
    c.date = GetCellValue(0, 3, row);
    c.validationPeriod = KeyAt(row, 4);
    c.supplierKey = KeyAt(row, 5);
    c.notes = TextAt(row, 6);
    return c;
}

std::string CertificateInsert(const CertificateRecord& c)
{
    // Asset_ID is written from c.assetKey by both insert and update, so it must be set before
    // either is built.
    return "Insert into [Certificate] ([Description], Certificate_Number, Certificate_Date, "
           "Certificate_Validation_Period, Supplier_ID, Asset_ID, [Note]) Values (" +
           SQLText(c.description) + "," + SQLText(c.number) + "," + SQLDateLiteral(c.date) + "," +
           IntToText(c.validationPeriod) + "," + IntToText(c.supplierKey) + "," + IntToText(c.assetKey) + "," +
           SQLText(c.notes) + ")";
}

std::string CertificateUpdate(const CertificateRecord& c, int key)
{
    return "Update [Certificate] Set [Description] = " + SQLText(c.description) +
           ", Certificate_Number = " + SQLText(c.number) + ", Certificate_Date = " + SQLDateLiteral(c.date) +
           ", Certificate_Validation_Period = " + IntToText(c.validationPeriod) +
           ", Supplier_ID = " + IntToText(c.supplierKey) + ", Asset_ID = " + IntToText(c.assetKey) +
           ", [Note] = " + SQLText(c.notes) + " Where Certificate_ID = " + IntToText(key);
}

std::optional<int> ValidationPeriodFromText(const std::string& typed)
{
    // The only bounds given are those of int itself, so zero and negative periods pass.
    return ReadWholeNumber(typed, INT_MIN, INT_MAX);
}

// Maintenance -------------------------------------------------------------------------------

std::string MaintenanceLoadQuery(int key, int assetKey)
{
    // The row must match both the maintenance key and the asset, so a key belonging to another
    // asset loads no row.
    return std::string("SELECT Maintenance.Maintenance_ID,  ") + " Maintenance.Asset_ID,  " +
           " Maintenance.Description,  " + " Maintenance.Notes,  " + " Maintenance.Supplier_ID,  " +
           " Maintenance.Test_Failed, " + " Maintenance.Certificate_ID, " + " Maintenance.Equipment_To_Test, " +
           " Maintenance.Equipment_Tested " + " FROM Maintenance " +
           " WHERE Maintenance.Maintenance_ID = " + IntToText(key) +
           " And  Maintenance.Asset_ID = " + IntToText(assetKey);
}

MaintenanceRecord MaintenanceFromRow(const ResultTable& row)
{
    MaintenanceRecord m;
    m.assetKey = KeyAt(row, 1);
    m.description = TextAt(row, 2);
    m.notes = TextAt(row, 3);
    m.supplierKey = KeyAt(row, 4);
    // Columns 7 and 8 (Equipment_To_Test, Equipment_Tested) stay cell values for SQLDateLiteral,
    // like the other dates.
    m.testFailed = GetCellFlag(0, 5, row) == 1;
    m.certificateKey = KeyAt(row, 6);
    m.sentAway = GetCellValue(0, 7, row);
    m.returned = GetCellValue(0, 8, row);
    return m;
}

std::string MaintenanceInsert(const MaintenanceRecord& m)
{
    // A failed test is written as -1 and any other as 0.
    return std::string("Insert into [Maintenance] ([Description], Notes, Test_Failed, Equipment_To_Test, "
                       "Equipment_Tested, ") +
           " Asset_ID, Certificate_ID, Supplier_ID) Values (" + SQLText(m.description) + "," + SQLText(m.notes) + "," +
           (m.testFailed ? "-1" : "0") + "," + " " + SQLDateLiteral(m.sentAway) + "," + " " +
           SQLDateLiteral(m.returned) + "," + IntToText(m.assetKey) + "," + IntToText(m.certificateKey) + "," +
           IntToText(m.supplierKey) + ")";
}

std::string MaintenanceUpdate(const MaintenanceRecord& m, int key)
{
    // The update sets every column but Asset_ID, which stays as inserted.
    return std::string("Update [Maintenance] Set ") + " [Description]=" + SQLText(m.description) + "," +
           " Notes=" + SQLText(m.notes) + "," + " Test_Failed=" + (m.testFailed ? "-1" : "0") + "," +
           " Equipment_To_Test=" + SQLDateLiteral(m.sentAway) + "," +
           " Equipment_Tested=" + SQLDateLiteral(m.returned) + "," + " Certificate_ID=" + IntToText(m.certificateKey) +
           "," + " Supplier_ID=" + IntToText(m.supplierKey) + " " + " Where Maintenance_ID =" + IntToText(key) + " ";
}
