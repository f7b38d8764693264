/*
 * Holds the fixed tables the demo register is generated from: departments, equipment types with
 * their test periods, price ranges and models, suppliers, first and last names, software titles
 * and streets. Each table's count is worked out from its size, so adding a row needs no other
 * edit. The generator in demoregister.cpp inserts rows in table order and refers to them by
 * position, so reordering rows changes which department, supplier or type generated records point
 * to.
 */
#include "demodata.h"

namespace demo {

// The host field starts each named computer's network name, as in GYM-PC0001. The generator takes
// department IDs as 2 upward, one per row here.
const Department kDepartments[] = {
    {"Gym", "100", "GYM"},       {"Swimming Pool", "110", "POOL"},      {"Tennis", "120", "TENNIS"},
    {"Football", "130", "FOOTY"}, {"Rowing", "140", "ROWING"},         {"Club Office", "200", "OFFICE"},
    {"Bar and Catering", "300", "BAR"}, {"Grounds", "400", "GROUNDS"}, {"Youth Section", "500", "YOUTH"},
};
// People and assets spread over new rows without further change, since both index up to this
// count.
const int kDepartmentCount = sizeof kDepartments / sizeof kDepartments[0];

// After the name come: networked, computer, electrical, safety, days a test stays valid, lowest
// and highest whole price, then four models. Every row has a test period above zero, so every
// asset of these types gets a last test and a certificate. Only rows with both networked and
// computer set (Laptop and Till) get network names and software. All four models must be filled,
// since positions 0 to 3 are drawn.
const EquipmentType kTypes[] = {
    {"Laptop", true, true, true, false, 365, 450, 1400, {"Lenovo ThinkPad E14", "Dell Latitude 5440", "HP ProBook 450", "Acer TravelMate P2"}},
    {"Printer", true, false, true, false, 365, 120, 900, {"Brother HL-L2350DW", "HP LaserJet Pro M404", "Epson EcoTank ET-2850", "Canon i-SENSYS MF443"}},
    {"Network Switch", true, false, true, false, 365, 60, 700, {"Netgear GS308", "TP-Link TL-SG1016", "Cisco CBS250-24T", "Ubiquiti USW-Lite-8"}},
    {"Treadmill", false, false, true, true, 180, 1800, 6500, {"Life Fitness T5", "Technogym Run 600", "Matrix T50", "Precor TRM 445"}},
    {"Rowing Machine", false, false, false, true, 180, 700, 1300, {"Concept2 Model D", "WaterRower Club", "Concept2 Model E", "Hydrow Wave"}},
    {"Exercise Bike", false, false, true, true, 180, 500, 2600, {"Wattbike Atom", "Keiser M3i", "Schwinn 800IC", "Technogym Bike Excite"}},
    {"Weights Bench", false, false, false, true, 365, 150, 900, {"Jordan Flat Bench", "Hammer Strength Adjustable", "Escape Deck", "Rogue Monster Utility"}},
    {"Pool Pump", false, false, true, true, 90, 900, 4200, {"Pentair WhisperFlo", "Hayward Super Pump", "Certikin PH", "Speck Badu 90"}},
    {"Defibrillator", false, false, true, true, 90, 900, 1600, {"Zoll AED Plus", "Philips HeartStart HS1", "Cardiac Science G5", "Mindray BeneHeart C2"}},
    {"Fire Extinguisher", false, false, false, true, 365, 30, 120, {"2kg CO2", "6 litre foam", "9 litre water", "6kg dry powder"}},
    {"Kettle", false, false, true, false, 365, 15, 60, {"Russell Hobbs 20460", "Swan SK14610", "Burco 10 litre", "Morphy Richards Accents"}},
    {"Fridge", false, false, true, false, 365, 200, 1100, {"Polar Bottle Cooler", "Beko UR4584", "Liebherr FKv 4143", "Gram K 410"}},
    {"Floodlight", false, false, true, true, 365, 300, 2500, {"Philips ClearFlood", "Thorn Areaflood Pro", "Abacus Challenger", "Musco Light-Structure"}},
    {"Lawn Mower", false, false, false, true, 365, 400, 9000, {"Honda HRX 537", "Dennis G860", "Toro ProStripe 560", "Ransomes Super Certes"}},
    {"Rowing Boat", false, false, false, true, 365, 2500, 18000, {"Empacher single scull", "Filippi coxless four", "Janousek double", "Hudson eight"}},
    {"Ball Machine", false, false, true, false, 365, 300, 2200, {"Lobster Elite Two", "Spinfire Pro 2", "Tennis Tutor Plus", "Slinger Bag"}},
    {"PA System", false, false, true, false, 365, 250, 1800, {"Bose S1 Pro", "Yamaha Stagepas 400", "JBL EON710", "Mipro MA-505"}},
    {"Till", true, true, true, false, 365, 350, 1500, {"Epos Now Complete", "Casio SE-S100", "Sharp XE-A217", "Square Register"}},
};
// Types are drawn from 0 to this count, with 0 standing for the seeded Computer, so row i here
// becomes type ID i + 2.
const int kTypeCount = sizeof kTypes / sizeof kTypes[0];

// Order matters: kTestingSupplier in demoregister.cpp is 3, which its comment ties to the second
// row, after a seeded supplier. A row's position also sets its unit number, postcode and phone;
// the account codes are what the ledger carries as supplier references.
const Supplier kSuppliers[] = {
    {"Fitness Supplies Ltd", "FIT001", "Leeds", "Mandy Clarke"},
    {"SafeCheck Testing Services", "SAF002", "Bradford", "Dev Patel"},
    {"Northern IT Solutions", "NIT003", "Harrogate", "Gareth O'Neil"},
    {"AquaPlant Engineering", "AQU004", "Wakefield", "Sue Hendry"},
    {"Courtside Sports", "COU005", "York", "Tom Fairweather"},
    {"Catering Equipment Direct", "CAT006", "Huddersfield", "Jo Brennan"},
    {"Fireguard Protection", "FIR007", "Halifax", "Ian McLeod"},
    {"Greenkeeper Machinery", "GRE008", "Selby", "Anne Whitaker"},
    {"River Boats & Oars", "RIV009", "Knaresborough", "Peter Lund"},
    {"Sound & Light Hire", "SOU010", "Ripon", "Kim Okafor"},
};
const int kSupplierCount = sizeof kSuppliers / sizeof kSuppliers[0];

// Person i takes name i modulo this count, and odd positions are stored as Female and even ones as
// Male. Moving a name therefore changes a person's recorded gender.
const char* const kFirstNames[] = {"James", "Sarah", "Mohammed", "Emma", "Liam", "Aisha", "Oliver", "Chloe",
                                   "Harry", "Priya", "Jack", "Sophie", "Noah", "Grace", "Ethan", "Megan",
                                   "Daniel", "Hannah", "Samuel", "Zara", "Lewis", "Ellie", "Ryan", "Niamh"};
const int kFirstNameCount = sizeof kFirstNames / sizeof kFirstNames[0];

// Person i takes last name (7i + i/24) mod 24. Because 7 and 24 share no factor, and the second 24
// people are shifted by one, all 48 people get different full names.
const char* const kLastNames[] = {"Smith", "Jones", "Khan", "Taylor", "Brown", "O'Brien", "Wilson", "Evans",
                                  "Thomas", "Roberts", "Walker", "Wright", "Patel", "Hughes", "Green", "Hall",
                                  "Wood", "Clarke", "Jackson", "Turner", "Hill", "Moore", "O'Neil", "Ward"};
const int kLastNameCount = sizeof kLastNames / sizeof kLastNames[0];

// A title's position, counted from 1, is its Master_Software ID, which the installed-software
// stepping relies on.
const char* const kSoftware[] = {
    "Microsoft 365 Apps for business", "Mozilla Firefox", "Google Chrome", "Adobe Acrobat Reader",
    "7-Zip 23.01", "VLC media player", "LibreOffice 7.6", "Sage 50 Accounts",
    "ClubHub Membership", "Zoom Workplace", "Microsoft Teams", "Notepad++",
    "Windows Defender", "TeamViewer", "Dropbox", "Spotify",
};
const int kSoftwareCount = sizeof kSoftware / sizeof kSoftware[0];

// Supplier i gets street i modulo eight, so the ninth and tenth suppliers reuse the first two
// streets.
const char* const kStreets[] = {"Mill Lane", "Station Road", "Riverside Way", "Church Street", "Park View",
                                "High Street", "Canal Wharf", "Victoria Road"};
const int kStreetCount = sizeof kStreets / sizeof kStreets[0];

} // namespace demo
