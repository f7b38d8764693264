#pragma once
// The queries that fill the drop-down lists of related records. Each selects the row's key first
// and the entry's text second.

#include <string>

std::string StatusLookupQuery();
std::string DepartmentLookupQuery();
// Also reads the last name: an employee's entry is "First Last", so that people who share a
// first name can be told apart.
std::string PersonLookupQuery();
std::string SupplierLookupQuery();
std::string TypeLookupQuery();
// The certificates of one asset when `assetKey` is above 0, else of every asset.
std::string CertificateLookupQuery(int assetKey);
