#pragma once
// What each editor adds and changes, as plain records, and the statements that load and save
// them. An editor window reads its controls into its record and runs what these functions build;
// the tests call the same functions.

#include "cellvalue.h"
#include "resulttable.h"

#include <optional>
#include <string>

// A record's k...Size constants: the characters its text columns hold, so what an editor's box takes.

struct PersonRecord {
    static constexpr int kNumberSize = 20, kNameSize = 50, kGenderSize = 20, kEmailSize = 100;
    std::string employeeNumber;
    std::string firstName;
    std::string lastName;
    std::string gender;
    CellValue dateJoined; // date-times; Null for no date
    CellValue dateLeft;
    int departmentKey = -1;
    std::string email;
};

struct DepartmentRecord {
    static constexpr int kNameSize = 50, kCodeSize = 20;
    std::string name;
    std::string code;
};

struct SupplierRecord {
    static constexpr int kNameSize = 100, kReferenceSize = 20, kAddressSize = 50, kPostCodeSize = 20, kContactSize = 50,
                         kPhoneSize = 30, kEmailSize = 100;
    std::string name;
    std::string reference;
    std::string address[5];
    std::string postCode;
    std::string contact;
    std::string phone;
    std::string email;
};

struct EquipmentTypeRecord {
    static constexpr int kDescriptionSize = 50;
    std::string description;
    bool networked = false;
    bool computer = false;
    bool electrical = false;
    bool safety = false;
};

struct CertificateRecord {
    static constexpr int kDescriptionSize = 100, kNumberSize = 50;
    std::string description;
    std::string number;
    CellValue date;
    int validationPeriod = 0;
    int supplierKey = -1;
    int assetKey = 0;
    std::string notes;
};

struct MaintenanceRecord {
    static constexpr int kDescriptionSize = 100;
    std::string description;
    std::string notes;
    int supplierKey = -1;
    bool testFailed = false;
    int certificateKey = 0;
    CellValue sentAway;
    CellValue returned;
    int assetKey = 0;
};

// Each editor: the query that loads a record (its key first), the record read from the query's
// row (texts missing from the row read as ""), and the insert and update statements.
std::string PersonLoadQuery(int key);
PersonRecord PersonFromRow(const ResultTable& row);
std::string PersonInsert(const PersonRecord& person);
std::string PersonUpdate(const PersonRecord& person, int key);

std::string DepartmentLoadQuery(int key);
DepartmentRecord DepartmentFromRow(const ResultTable& row);
std::string DepartmentInsert(const DepartmentRecord& department);
std::string DepartmentUpdate(const DepartmentRecord& department, int key);

std::string SupplierLoadQuery(int key);
SupplierRecord SupplierFromRow(const ResultTable& row);
std::string SupplierInsert(const SupplierRecord& supplier);
std::string SupplierUpdate(const SupplierRecord& supplier, int key);

std::string EquipmentTypeLoadQuery(int key);
EquipmentTypeRecord EquipmentTypeFromRow(const ResultTable& row);
std::string EquipmentTypeInsert(const EquipmentTypeRecord& type);
std::string EquipmentTypeUpdate(const EquipmentTypeRecord& type, int key);

std::string CertificateLoadQuery(int key);
CertificateRecord CertificateFromRow(const ResultTable& row);
std::string CertificateInsert(const CertificateRecord& certificate);
std::string CertificateUpdate(const CertificateRecord& certificate, int key);
// The validation period as typed: a whole number, spaces around it ignored; nothing otherwise.
std::optional<int> ValidationPeriodFromText(const std::string& typed);

// A visit of another asset than `assetKey` is not found.
std::string MaintenanceLoadQuery(int key, int assetKey);
MaintenanceRecord MaintenanceFromRow(const ResultTable& row);
std::string MaintenanceInsert(const MaintenanceRecord& visit);
std::string MaintenanceUpdate(const MaintenanceRecord& visit, int key);
