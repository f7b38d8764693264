// The asset form's modes: the changes the window makes are the ones its table draws, and no other.

#include "formmode.h"

#include <gtest/gtest.h>

namespace {

// One mode pair with whether ModeChangeAllowed must accept it; name labels the case.
struct ModeChange {
    const char* name;
    FormMode from;
    FormMode to;
    bool allowed;
};

// Lets gtest print a failing case by its name instead of raw struct bytes.
void PrintTo(const ModeChange& c, std::ostream* os) { *os << c.name; }

class FormModes : public ::testing::TestWithParam<ModeChange> {};

TEST_P(FormModes, ChangeOnlyAlongTheTable)
{
    EXPECT_EQ(ModeChangeAllowed(GetParam().from, GetParam().to), GetParam().allowed);
}

// The table's allowed moves plus a sample of forbidden ones, such as starting New or Find over a
// pending change. Staying in New is listed as allowed.
INSTANTIATE_TEST_SUITE_P(
    AssetForm, FormModes,
    ::testing::Values(ModeChange{"EditingAField", FormMode::Browse, FormMode::Changed, true},
                      ModeChange{"New", FormMode::Browse, FormMode::New, true},
                      ModeChange{"Find", FormMode::Browse, FormMode::Find, true},
                      ModeChange{"EditingASearchText", FormMode::Find, FormMode::FindChanged, true},
                      ModeChange{"SearchTextsFilledAgain", FormMode::FindChanged, FormMode::Find, true},
                      ModeChange{"SavedOrCancelled", FormMode::Changed, FormMode::Browse, true},
                      ModeChange{"NewSavedOrCancelled", FormMode::New, FormMode::Browse, true},
                      ModeChange{"Searched", FormMode::FindChanged, FormMode::Browse, true},
                      ModeChange{"StayingPut", FormMode::New, FormMode::New, true},
                      ModeChange{"NewOverAChange", FormMode::Changed, FormMode::New, false},
                      ModeChange{"FindOverANewAsset", FormMode::New, FormMode::Find, false},
                      ModeChange{"ANewAssetTurnedIntoAChange", FormMode::New, FormMode::Changed, false},
                      ModeChange{"FindOverAChange", FormMode::Changed, FormMode::FindChanged, false}),
    [](const ::testing::TestParamInfo<ModeChange>& info) { return std::string(info.param.name); });

} // namespace
