// The failures users meet most often are told in plain words; the technical text goes to the
// trace, and any other failure is shown as the database words it.

#include "failuremessages.h"
#include "handlerguard.h"
#include "messagebox.h"
#include "trace.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// One parameter of the suite: a readable case name, the technical text given to the sink, and the
// words the user's message must open with.
struct FailureCase {
    const char* name;
    const char* technical;
    const char* plainStart; // "" when the technical text is shown as it is
};

// gtest prints a parameter through this PrintTo, so a failing case is reported by its name rather
// than as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureMessages : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureMessages, AreShownInPlainWordsWithTheTechnicalTextInTheTrace)
{
    const FailureCase& c = GetParam();
    QTemporaryDir folder;
    const std::string traceFile = folder.filePath("trace.txt").toStdString();
    SetTraceDestination(traceFile);
    std::vector<QString> shown;
    {
        // While this handler is installed the message text goes into shown and no real box opens;
        // the block ends before the trace is read.
        const HandlerGuard answers(SetMessageHandler, [&](const MessageRequest& request) {
            shown.push_back(request.text);
            return QMessageBox::Ok;
        });
        MessageBoxFailureSink()(c.technical);
    }
    SetTraceDestination("");
    // Exactly one box for each failure; ASSERT stops the case before shown[0] is read from an
    // empty list.
    ASSERT_EQ(shown.size(), 1u);
    std::ifstream trace(traceFile);
    const std::string traced((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    // An empty plainStart marks the pass-through case, where the box must carry the technical text
    // unchanged.
    if (*c.plainStart) {
        EXPECT_TRUE(shown[0].startsWith(c.plainStart)) << shown[0].toStdString();
        // The plain words must leave out the "IDispatch" and "-2147" markers that the technical
        // texts carry, while the whole technical text must reach the trace.
        EXPECT_FALSE(shown[0].contains("IDispatch") || shown[0].contains("-2147")) << shown[0].toStdString();
        EXPECT_NE(traced.find(c.technical), std::string::npos) << traced;
    } else {
        EXPECT_EQ(shown[0], c.technical);
    }
}

// Six cases each expect their own plain opening and "other" expects the text passed through; the
// last lambda names each case by its name field, as in
// Failures/FailureMessages.AreShownInPlainWordsWithTheTechnicalTextInTheTrace/read_only.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureMessages,
    ::testing::Values(
        FailureCase{"read_only",
                    "GetColumnList  -2147217911 : IDispatch error #3081 \n attempt to write a readonly database\n",
                    "The register is open for reading only"},
        FailureCase{"locked", "GetColumnList  -2147467259 : Unspecified error \n database is locked\n",
                    "The register is locked by another program"},
        FailureCase{"disk_full",
                    "GetColumnList  -2147024784 : There is not enough space on the disk. \n the disk is "
                    "full (/srv/VELMOR.adb)\n",
                    "The disk that holds the register is full"},
        FailureCase{"damaged", "GetColumnList  -2147467259 : Unspecified error \n database disk image is malformed\n",
                    "The register file is damaged"},
        FailureCase{"not_a_register", "SetConnection  -2147467259 : Unspecified error \n file is not a database\n",
                    "The file opened as the register is not a register"},
        FailureCase{"missing", "SetConnection  -2147467259 : Unspecified error \n unable to open database file\n",
                    "The register cannot be found or opened"},
        FailureCase{"other", "GetColumnList  -2147217900 : IDispatch error #3092 \n no such column: Colour\n", ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
