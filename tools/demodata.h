#pragma once
// The names the demo register is made of.

namespace demo {

struct Department {
    const char* name;
    const char* code;
    const char* host; // the start of its computers' network names
};

struct EquipmentType {
    const char* name;
    bool networked, computer, electrical, safety;
    int testDays; // how long a safety test stays valid; 0 for equipment that is not tested
    int priceLow, priceHigh;
    const char* models[4];
};

struct Supplier {
    const char* name;
    const char* account;
    const char* town;
    const char* contact;
};

extern const Department kDepartments[];
extern const int kDepartmentCount;
extern const EquipmentType kTypes[];
extern const int kTypeCount;
extern const Supplier kSuppliers[];
extern const int kSupplierCount;
extern const char* const kFirstNames[];
extern const int kFirstNameCount;
extern const char* const kLastNames[];
extern const int kLastNameCount;
extern const char* const kSoftware[];
extern const int kSoftwareCount;
extern const char* const kStreets[];
extern const int kStreetCount;

} // namespace demo
