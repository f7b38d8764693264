// The inventory's walk over a computer's uninstall list, read from export files as `reg export`
// writes them (UTF-16).

#include "auditfixture.h"
#include "regfile.h"
#include "softwareinventory.h"

#include <gtest/gtest.h>

namespace {

// Builds the long names for the length limits below; a count of zero or less gives an empty
// string.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// How PC1 is prepared: exported, exported without the uninstall key, or not written at all.
enum class Computer { Exported, WithoutUninstallKey, Unreachable };

struct InventoryCase {
    const char* name;
    std::vector<UninstallEntry> entries;
    // Scan's expected return: the number of subkeys walked, named or not, or -1 when the list
    // cannot be read.
    int result;
    std::vector<std::string> names;
    Computer computer = Computer::Exported;
};

void PrintTo(const InventoryCase& c, std::ostream* os) { *os << c.name; }

class InventoryWalk : public ::testing::TestWithParam<InventoryCase> {
protected:
    AuditFixture fixture;
};

TEST_P(InventoryWalk, ListsTheDisplayNamesInSubkeyOrder)
{
    const InventoryCase& c = GetParam();
    if (c.computer == Computer::Exported)
        fixture.ExportEntries("PC1", c.entries);
    if (c.computer == Computer::WithoutUninstallKey) {
        MakeTestFolder(fixture.registry / "PC1");
        // Writes an export of another key only, so the uninstall list is missing.
        WriteTestFile(fixture.registry / "PC1/other.reg",
                      MakeRegistryExport({{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Marlowby", {{"DisplayName", "Marlowby"}}}}));
    }
    CSoftwareInventory inventory;
    // Ten subkeys with four names return 10 but list only the four names.
    EXPECT_EQ(inventory.Scan("PC1"), c.result);
    EXPECT_EQ(inventory.Names(), c.names);
    // Count always equals the number of names listed.
    EXPECT_EQ(inventory.Count(), static_cast<int>(c.names.size()));
}

const std::string k255 = Repeat("x", 255);
// 255 repetitions of a two-byte piece, which the case using it shows are counted as 255
// characters.
const std::string k255Umlauts = Repeat("\xC3\xBC", 255);

// Names over 255 characters are skipped but still counted in the result; subkeys are walked in
// case-insensitive order, so b, A, c give Alpha, Bravo, Charlie.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, InventoryWalk,
    ::testing::Values(
        InventoryCase{"empty_uninstall_list", {}, 0, {}},
        InventoryCase{"ten_subkeys_four_named",
                      {{"K0", ""},
                       {"K1", "One"},
                       {"K2", ""},
                       {"K3", ""},
                       {"K4", "Four"},
                       {"K5", ""},
                       {"K6", "Six"},
                       {"K7", ""},
                       {"K8", ""},
                       {"K9", "Nine"}},
                      10,
                      {"One", "Four", "Six", "Nine"}},
        InventoryCase{"subkeys_in_registry_order_not_file_order",
                      {{"b", "Bravo"}, {"A", "Alpha"}, {"c", "Charlie"}},
                      3,
                      {"Alpha", "Bravo", "Charlie"}},
        InventoryCase{"duplicates_kept", {{"K1", "Zoom"}, {"K2", "Zoom"}}, 2, {"Zoom", "Zoom"}},
        InventoryCase{"name_of_300_characters_skipped", {{"K1", Repeat("y", 300)}, {"K2", "Next"}}, 2, {"Next"}},
        InventoryCase{"255_characters_listed_256_not", {{"K1", k255}, {"K2", k255 + "x"}}, 2, {k255}},
        InventoryCase{"255_letters_beyond_ascii_listed",
                      {{"K1", k255Umlauts}, {"K2", k255Umlauts + "\xC3\xBC"}},
                      2,
                      {k255Umlauts}},
        InventoryCase{
            "subkey_that_cannot_be_opened_skipped", {{"A" + Repeat("k", 299), "Hidden"}, {"B", "After"}}, 2, {"After"}},
        InventoryCase{"texts_as_stored",
                      {{"K1", "O'Brien's \"Tool\" C:\\Tools"},
                       {"K2", " C# -- [x64] #1 "},
                       {"K3", "Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC"}},
                      3,
                      {"O'Brien's \"Tool\" C:\\Tools", " C# -- [x64] #1 ", "Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC"}},
        InventoryCase{"unreachable_computer", {}, -1, {}, Computer::Unreachable},
        InventoryCase{"no_uninstall_key", {}, -1, {}, Computer::WithoutUninstallKey}),
    [](const ::testing::TestParamInfo<InventoryCase>& info) { return std::string(info.param.name); });

TEST(Inventory, ASecondScanEmptiesTheListAlsoWhenItFails)
{
    AuditFixture fixture;
    fixture.Export("PC1", {"Alpha", "Bravo"});
    fixture.Export("PC2", {"Charlie"});
    CSoftwareInventory inventory;
    ASSERT_EQ(inventory.Scan("PC1"), 2);
    // The lower-case name finds PC2's export, so computer names match without regard to case.
    EXPECT_EQ(inventory.Scan("pc2"), 1);
    EXPECT_EQ(inventory.Names(), std::vector<std::string>{"Charlie"});
    // A failed scan returns -1 and still clears the previous names, leaving the count at 0.
    EXPECT_EQ(inventory.Scan("PC3"), -1);
    EXPECT_EQ(inventory.Count(), 0);
}

} // namespace
