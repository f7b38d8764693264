-- The register database. Texts compare without regard to case, as the windows expect;
-- yes/no columns hold -1 and 0; date-times are "YYYY-MM-DD HH:MM:SS" texts; keys are never reused.
-- It is a register of the newest version (registerversion.h), which its maker stamps.

-- The file says it is a register ("TAMB"), from version 2 on.
PRAGMA application_id = 1413565762;

CREATE TABLE Company (
    Company_ID      INTEGER PRIMARY KEY,
    Company_Name    TEXT(100) COLLATE NOCASE
);

CREATE TABLE Asset_Status (
    Asset_Status_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Description     TEXT(50) COLLATE NOCASE
);

CREATE TABLE Asset_Type (
    Asset_Type_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
    Description     TEXT(50) COLLATE NOCASE,
    Is_Networked    YESNO NOT NULL DEFAULT 0,
    Is_Computer     YESNO NOT NULL DEFAULT 0,
    Is_Electrical   YESNO NOT NULL DEFAULT 0,
    Is_Safety       YESNO NOT NULL DEFAULT 0,
    Depreciation_ID INTEGER DEFAULT 0
);

CREATE TABLE Department (
    Department_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
    Description     TEXT(50) COLLATE NOCASE,
    Department_Code TEXT(20) COLLATE NOCASE,
    Company_ID      INTEGER
);

CREATE TABLE Person (
    Person_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Employee_Number TEXT(20) COLLATE NOCASE,
    First_Name      TEXT(50) COLLATE NOCASE,
    Last_Name       TEXT(50) COLLATE NOCASE,
    Gender          TEXT(20) COLLATE NOCASE,
    Date_Joined     DATETIME,
    Date_Left       DATETIME,
    Department_ID   INTEGER,
    Email_Address   TEXT(100) COLLATE NOCASE
);

CREATE TABLE Supplier (
    Supplier_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
    Description     TEXT(100) COLLATE NOCASE,
    Account_Number  TEXT(20) COLLATE NOCASE,
    Address_1       TEXT(50) COLLATE NOCASE,
    Address_2       TEXT(50) COLLATE NOCASE,
    Address_3       TEXT(50) COLLATE NOCASE,
    Address_4       TEXT(50) COLLATE NOCASE,
    Address_5       TEXT(50) COLLATE NOCASE,
    Post_Code       TEXT(20) COLLATE NOCASE,
    Contact         TEXT(50) COLLATE NOCASE,
    Phone_Number_1  TEXT(30) COLLATE NOCASE,
    Phone_Number_2  TEXT(30) COLLATE NOCASE,
    Phone_Number_3  TEXT(30) COLLATE NOCASE,
    Email_1         TEXT(100) COLLATE NOCASE,
    Email_2         TEXT(100) COLLATE NOCASE,
    Email_3         TEXT(100) COLLATE NOCASE,
    Notes           TEXT COLLATE NOCASE
);

CREATE TABLE Asset (
    Asset_ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Company_Asset_ID  TEXT(20) COLLATE NOCASE,
    Description       TEXT(100) COLLATE NOCASE,
    Serial_Number     TEXT(50) COLLATE NOCASE,
    Department_ID     INTEGER,
    Person_ID         INTEGER,
    Supplier_ID       INTEGER,
    Asset_Type_ID     INTEGER,
    Asset_Status_ID   INTEGER,
    Date_Purchased    DATETIME,
    Purchase_Value    CURRENCY DEFAULT 0,
    Current_Value     CURRENCY DEFAULT 0,
    Last_Devalue      DATETIME,
    Last_Test         DATETIME,
    Test_Valid_Period INTEGER DEFAULT 0,
    Notes             TEXT COLLATE NOCASE,
    Net_Name          TEXT(50) COLLATE NOCASE,
    IP_Address        TEXT(50) COLLATE NOCASE,
    Last_Audit        DATETIME,
    Group_Manager_ID  INTEGER DEFAULT 0,
    Domain            TEXT(50) COLLATE NOCASE
);

CREATE TABLE Certificate (
    Certificate_ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    Description                   TEXT(100) COLLATE NOCASE,
    Certificate_Number            TEXT(50) COLLATE NOCASE,
    Certificate_Date              DATETIME,
    Certificate_Validation_Period INTEGER DEFAULT 0,
    Supplier_ID                   INTEGER,
    Asset_ID                      INTEGER,
    Note                          TEXT COLLATE NOCASE
);

CREATE TABLE Maintenance (
    Maintenance_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
    Asset_ID          INTEGER,
    Description       TEXT(100) COLLATE NOCASE,
    Notes             TEXT COLLATE NOCASE,
    Supplier_ID       INTEGER,
    Test_Failed       YESNO NOT NULL DEFAULT 0,
    Certificate_ID    INTEGER DEFAULT 0,
    Equipment_To_Test DATETIME,
    Equipment_Tested  DATETIME
);

CREATE TABLE Master_Software (
    Master_Software_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Description        TEXT(255) COLLATE NOCASE,
    Number_Licences    INTEGER DEFAULT 0
);

CREATE TABLE Installed_Software_XRef (
    Asset_ID           INTEGER,
    Master_Software_ID INTEGER,
    Approved           TEXT(20) COLLATE NOCASE,
    Description        TEXT(255) COLLATE NOCASE,
    Located_Date       DATETIME,
    Approved_Date      DATETIME,
    License_Number     TEXT(50) COLLATE NOCASE
);

CREATE TABLE Settings (
    Setting TEXT(50) COLLATE NOCASE,
    Value   TEXT(255)
);

-- What the register and the accounts ledger last agreed on, per asset tag (version 3): the
-- exchanged fields as both sides held them after the last synchronisation ('' for none; amounts
-- in ten-thousandths, dates YYYY-MM-DD). A field that differs from it changed on that side.
CREATE TABLE Accounts_Agreed (
    Company_Asset_ID TEXT(20) COLLATE NOCASE PRIMARY KEY,
    Cost_Price       TEXT,
    Purchase_Date    TEXT,
    Serial_Number    TEXT,
    Dep_To_Date      TEXT,
    Dept_Number      TEXT,
    Details_1        TEXT,
    Details_3        TEXT,
    Employee         TEXT,
    Purchase_Ref     TEXT
);

-- A yes/no column holds -1 for yes whatever non-zero number a statement writes into it.
CREATE TRIGGER Asset_Type_YesNo_Insert AFTER INSERT ON Asset_Type
WHEN NEW.Is_Networked NOT IN (0, -1) OR NEW.Is_Computer NOT IN (0, -1)
  OR NEW.Is_Electrical NOT IN (0, -1) OR NEW.Is_Safety NOT IN (0, -1)
BEGIN
    UPDATE Asset_Type SET Is_Networked = -(Is_Networked <> 0), Is_Computer = -(Is_Computer <> 0),
        Is_Electrical = -(Is_Electrical <> 0), Is_Safety = -(Is_Safety <> 0)
    WHERE Asset_Type_ID = NEW.Asset_Type_ID;
END;

CREATE TRIGGER Asset_Type_YesNo_Update AFTER UPDATE OF Is_Networked, Is_Computer, Is_Electrical, Is_Safety ON Asset_Type
WHEN NEW.Is_Networked NOT IN (0, -1) OR NEW.Is_Computer NOT IN (0, -1)
  OR NEW.Is_Electrical NOT IN (0, -1) OR NEW.Is_Safety NOT IN (0, -1)
BEGIN
    UPDATE Asset_Type SET Is_Networked = -(Is_Networked <> 0), Is_Computer = -(Is_Computer <> 0),
        Is_Electrical = -(Is_Electrical <> 0), Is_Safety = -(Is_Safety <> 0)
    WHERE Asset_Type_ID = NEW.Asset_Type_ID;
END;

CREATE TRIGGER Maintenance_YesNo_Insert AFTER INSERT ON Maintenance
WHEN NEW.Test_Failed NOT IN (0, -1)
BEGIN
    UPDATE Maintenance SET Test_Failed = -(Test_Failed <> 0) WHERE Maintenance_ID = NEW.Maintenance_ID;
END;

CREATE TRIGGER Maintenance_YesNo_Update AFTER UPDATE OF Test_Failed ON Maintenance
WHEN NEW.Test_Failed NOT IN (0, -1)
BEGIN
    UPDATE Maintenance SET Test_Failed = -(Test_Failed <> 0) WHERE Maintenance_ID = NEW.Maintenance_ID;
END;

-- The columns the windows look up by text or key.
CREATE INDEX Asset_Company_Asset_ID ON Asset (Company_Asset_ID);
CREATE INDEX Asset_Description ON Asset (Description);
CREATE INDEX Asset_Net_Name ON Asset (Net_Name);
CREATE INDEX Master_Software_Description ON Master_Software (Description);
CREATE INDEX Installed_Software_Asset_Title ON Installed_Software_XRef (Asset_ID, Master_Software_ID);
CREATE INDEX Installed_Software_Title ON Installed_Software_XRef (Master_Software_ID);
CREATE INDEX Certificate_Asset ON Certificate (Asset_ID);
CREATE INDEX Maintenance_Asset ON Maintenance (Asset_ID);
CREATE INDEX Settings_Setting ON Settings (Setting);

-- What the program expects to find: the company, the statuses (3 is given to computers found
-- on the network), and the first department, person, supplier and equipment type, which such
-- computers receive.
INSERT INTO Company (Company_ID, Company_Name) VALUES (1, 'Our Club');

INSERT INTO Asset_Status (Asset_Status_ID, Description) VALUES (1, 'In Use');
INSERT INTO Asset_Status (Asset_Status_ID, Description) VALUES (2, 'In Store');
INSERT INTO Asset_Status (Asset_Status_ID, Description) VALUES (3, 'Found on Network');
INSERT INTO Asset_Status (Asset_Status_ID, Description) VALUES (4, 'Under Repair');
INSERT INTO Asset_Status (Asset_Status_ID, Description) VALUES (5, 'Disposed');

INSERT INTO Department (Department_ID, Description, Department_Code, Company_ID) VALUES (1, 'Unassigned', '', 1);
INSERT INTO Person (Person_ID, Employee_Number, First_Name, Last_Name, Gender, Department_ID, Email_Address)
    VALUES (1, '', 'Unassigned', '', '', 1, '');
INSERT INTO Supplier (Supplier_ID, Description, Account_Number) VALUES (1, 'Unassigned', '');
INSERT INTO Asset_Type (Asset_Type_ID, Description, Is_Networked, Is_Computer, Is_Electrical, Is_Safety)
    VALUES (1, 'Computer', -1, -1, -1, 0);

INSERT INTO Settings (Setting, Value) VALUES ('SageLogin', '');
INSERT INTO Settings (Setting, Value) VALUES ('SagePassword', '');
INSERT INTO Settings (Setting, Value) VALUES ('SageCompany', NULL);
INSERT INTO Settings (Setting, Value) VALUES ('SageCompanyPath', '');
