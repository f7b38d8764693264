/*
 * Builds the licence list's configuration and turns a typed licence count into a stored one.
 * ReadLicenceCount accepts only a whole number from 0 to INT_MAX, and SaveLicenceCount sends the
 * statement only after that read succeeds.
 */
#include "licences.h"

#include "cado.h"
#include "softwarestatements.h"
#include "wholenumber.h"

#include <climits>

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
    const std::optional<int> value = ReadWholeNumber(text, 0, INT_MAX);
    // On a failed read, `count` keeps whatever the caller passed in, so a bad text never
    // overwrites the caller's value.
    count = value.value_or(count);
    return value.has_value();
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
