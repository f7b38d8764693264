/*
 * Checks that a loaded library hands back an entry by name, or null when the name is absent. A
 * failed load must report an error number and a non-empty text, and every entry lookup on it must
 * give null.
 */
#include "library.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadedLibrary, FindsTheEntriesOfALoadedLibrary)
{
    LoadedLibrary library(REGISTERS_FINE_LIBRARY);
    ASSERT_TRUE(library.IsLoaded()) << library.ErrorText();
    EXPECT_NE(library.Entry("DllRegisterServer"), nullptr);
    EXPECT_EQ(library.Entry("NoSuchEntry"), nullptr);

    LoadedLibrary withoutEntry(NO_ENTRY_LIBRARY);
    ASSERT_TRUE(withoutEntry.IsLoaded());
    EXPECT_EQ(withoutEntry.Entry("DllRegisterServer"), nullptr);
}

TEST(LoadedLibrary, NamesWhyItCouldNotLoad)
{
    TestFolder folder;
    WriteTestFile(folder / "text.dll", "not a library");
    struct Case {
        const char* name;
        std::string path;
        uint32_t error;
    };
    // A bare file name fails with the same kModuleNotFound number as a missing path, while a file
    // that exists but holds text fails as a bad image.
    const Case cases[] = {
        {"missing file", folder / "missing.dll", LoadError::kModuleNotFound},
        {"bare name not on the search path", "quorrel-no-such-library.dll", LoadError::kModuleNotFound},
        {"not a library", folder / "text.dll", LoadError::kBadImage},
    };
    for (const auto& c : cases) {
        LoadedLibrary library(c.path);
        EXPECT_FALSE(library.IsLoaded()) << c.name;
        EXPECT_EQ(library.ErrorNumber(), c.error) << c.name;
        EXPECT_FALSE(library.ErrorText().empty()) << c.name;
        EXPECT_EQ(library.Entry("DllRegisterServer"), nullptr) << c.name;
    }
}

} // namespace
