#include "licences.h"

#include "cado.h"
#include "softwarestatements.h"

#include <climits>
#include <cstdlib>

ListConfig SoftwareListConfig()
{
    ListConfig config;
    config.listCode = listcode::kSupplier;
    config.tableName = "Supplier";
    config.editor = EditorNumber::Supplier;
    config.checkBoxes = true;
    config.query = SoftwareLicenceListQuery();
    return config;
}

bool ReadLicenceCount(const std::string& text, int& count)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long value = std::atoll(digits.c_str());
    if (value > INT_MAX)
        return false;
    count = static_cast<int>(value);
    return true;
}

LicenceSave SaveLicenceCount(CADO& connection, int titleId, const std::string& typed)
{
    int count = 0;
    if (!ReadLicenceCount(typed, count))
        return LicenceSave::NotAWholeNumber;
    ResultTable identity;
    return connection.ExecuteSQLGetID(LicenceCountStatement(titleId, count), identity) == 1 ? LicenceSave::Saved
                                                                                            : LicenceSave::Failed;
}
