#pragma once
// The main window's controls (form 103): each named once, by its number. A control's objectName
// is its name here, and code and tests find it by that name (see controlid.h).

#include <QObject>

namespace ctl {
Q_NAMESPACE
enum Control : int {
    // The asset's fields.
    Department = 1001,
    Description = 1002,
    AssetTag = 1003,
    SerialNumber = 1004,
    Employee = 1005,
    PurchaseValue = 1007,
    Notes = 1008,
    Supplier = 1011,
    DatePurchased = 1016,
    CurrentValue = 1020,
    EquipmentType = 1021,
    Status = 1025,
    TestValid = 1029,
    LastDepreciation = 1114,
    LastTest = 1121,
    NetNameLabel = 1044,
    NetNameSearch = 1065,
    // Their labels.
    DescriptionLabel = 1055,
    AssetTagLabel = 1056,
    SerialNumberLabel = 1063,
    DepartmentLabel = 1057,
    EmployeeLabel = 1058,
    SupplierLabel = 1061,
    EquipmentTypeLabel = 1062,
    StatusLabel = 1098,
    DatePurchasedLabel = 1059,
    PurchaseValueLabel = 1060,
    CurrentValueLabel = 1010,
    LastDepreciationLabel = 1009,
    LastTestLabel = 1027,
    TestValidLabel = 1094,
    DaysLabel = 1067,
    GroupManagersLabel = 1070,
    NotesLabel = 1071,
    // Position in the set.
    PositionText = 1113,
    PositionBar = 1015,
    AuditProgress = 1045,
    // The form's buttons.
    First = 23,
    Previous = 27,
    Next = 28,
    Last = 29,
    New = 20,
    Del = 21,
    Accept = 22,
    Cancel = 24,
    Find = 1017,
    DueTest = 1118,
    CertExp = 1031,
    // The "..." buttons beside the choices.
    DepartmentDots = 1012,
    EmployeeDots = 1013,
    SupplierDots = 1014,
    TypeDots = 1022,
    StatusDots = 1123,
    GroupManagerDots = 1090,
    // Lists and the other windows.
    AssetList = 1050,
    Certificates = 1141,
    Maintenance = 1091,
    AuditSoftware = 1101,
    // Where a scanner (or the user) types a tag; Enter shows that asset.
    GoToTag = 1203,
    // Shown when another user saved the shown asset: shows it as stored.
    Reload = 1204,
    // Kept hidden; reached from the background menu.
    AuditAll = 1144,
    SoftwareList = 1152,
    NetFindAll = 1130,
    SyncSage = 1051,
    PrintAudit = 1048,
    Depreciate = 1127,
    // The title band's counts of the due lists; a click runs that list.
    OverdueCount = 1201,
    DueSoonCount = 1202,
    // The window.
    Exit = 2,
    Help = 57670,
    CloseBox = 1054,
    MinimizeBox = 1053,
};
Q_ENUM_NS(Control)
} // namespace ctl

// What the form's Navigate does, by the number the form's buttons have always used.
enum class FormAction {
    First = 1,
    Previous = 2,
    Next = 3,
    Last = 4,
    New = 5,
    Del = 6,
    Find = 7,
    ShowAgain = 10,
    Overdue = 11,
    DueSoon = 12,
};
