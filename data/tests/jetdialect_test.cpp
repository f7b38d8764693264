/*
 * Checks TranslateJetSql and ParseJetDateLiteral against tables of cases. Each Jet statement must
 * come out as the exact expected SQLite text, or, with JetTarget::Server, the exact PostgreSQL
 * text. Each refused statement must fail with an error that contains given words. The date table
 * calls ParseJetDateLiteral directly. Every parameterised suite names its rows through RowName, so
 * a failing row is reported by a readable name, which gtest needs to be unique and made of letters
 * and digits.
 */
#include "jetdialect.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

// "date right after a text" -> "DateRightAfterAText"
std::string RowName(const std::string& name)
{
    // Keeps only letters and digits and capitalises the first one after any other character;
    // "minus minus is no comment" gives "MinusMinusIsNoComment".
    std::string row;
    // Starts true so the very first kept character is capitalised.
    bool upper = true;
    for (const char c : name) {
        // The cast to unsigned char keeps isalnum and toupper defined for bytes above 127; such a
        // byte that is not alphanumeric in the current locale is dropped like a blank.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        // Characters after the first of a word keep their own case, so inner capitals in a row
        // name survive.
        row += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return row;
}

// One translation row: name labels the test, jet is the input and sqlite the exact expected
// output. The server suite reuses that field for its PostgreSQL text.
struct Case {
    const char* name;
    std::string jet;
    std::string sqlite;
};

class JetTranslation : public ::testing::TestWithParam<Case> {};

// Blanks count in the comparison, since the expected texts fix every blank the translation
// inserts.
TEST_P(JetTranslation, TranslatesWhatSqliteReadsDifferently)
{
    std::string out, error;
    // ASSERT ends the row here and prints the error, so a refused statement does not also report a
    // meaningless comparison of out.
    ASSERT_TRUE(TranslateJetSql(GetParam().jet, out, error)) << error;
    EXPECT_EQ(out, GetParam().sqlite);
}

// Outside texts and names these rows rewrite Jet marks: '#' dates, '+' and '&' joins, '@@Identity'
// and True/False. Inside texts and bracketed names they leave them alone. Blanks are inserted
// where SQLite would read a comment or run two tokens together, as '5--1' becoming '5- -1'.
// Between bounds become min and max so either order matches. A plain or bracketed name compared
// with a date is wrapped in StoredDate, but a function result or an Update Set target is not.
INSTANTIATE_TEST_SUITE_P(
    Statements, JetTranslation,
    ::testing::Values(
        Case{"date literal", "Update Asset Set Last_Audit = #07/Mar/2004 14:30:00# Where Asset_ID = 3",
             "Update Asset Set Last_Audit = '2004-03-07 14:30:00' Where Asset_ID = 3"},
        Case{"concatenation beside a text", "Select First_Name + ' ' + Last_Name as [Name] from Person",
             "Select First_Name || ' ' || Last_Name as [Name] from Person"},
        Case{"plus between numbers stays", "Select Purchase_Value + 1 from Asset",
             "Select Purchase_Value + 1 from Asset"},
        Case{"ampersand concatenates", "Select a & b from t", "Select a || b from t"},
        Case{"identity", "Select @@Identity", "Select last_insert_rowid()"},
        Case{"true and false", "Select * from t where x = True or y = false", "Select * from t where x = -1 or y = 0"},
        Case{"qualified true is a name", "Select t.True from t", "Select t.True from t"},
        Case{"update alias", "Update Asset Asset Set  Company_Asset_ID = 'x' Where Asset_ID = 1",
             "Update Asset AS Asset Set  Company_Asset_ID = 'x' Where Asset_ID = 1"},
        Case{"update without alias", "Update [Department] Set [Description] = 'x'",
             "Update [Department] Set [Description] = 'x'"},
        Case{"between either order",
             "Select 1 from t where d between DateAdd('d',60,x) and DateAdd('d',1,x) Order By y",
             "Select 1 from t where d between min( DateAdd('d',60,x) , DateAdd('d',1,x) ) and max( DateAdd('d',60,x) "
             ", DateAdd('d',1,x) ) Order By y"},
        Case{"minus minus is no comment", "Select 5--1", "Select 5- -1"},
        Case{"slash star is no comment", "Select 4/*2", "Select 4/ *2"},
        Case{"as without blank", "Select Department_ID as[ID] from department",
             "Select Department_ID as[ID] from department"},
        Case{"date right after a text stays apart", "Update Asset Set Notes = 'a'#1/1/2000# Where Asset_ID = 7",
             "Update Asset Set Notes = 'a' '2000-01-01 00:00:00' Where Asset_ID = 7"},
        Case{"two dates side by side stay apart", "Select #1/1/2000##1/2/2000#",
             "Select '2000-01-01 00:00:00' '2000-01-02 00:00:00'"},
        Case{"date right after a name stays apart", "Select x#1/1/2000#", "Select x '2000-01-01 00:00:00'"},
        Case{"comment marks in a text stay", "Select 'O''Neil + ''x'' -- not a comment' from t",
             "Select 'O''Neil + ''x'' -- not a comment' from t"},
        Case{"jet marks in texts stay",
             "Select 'a # b # c', 'x+y', '[not a name', '@@Identity', 'true', '/* no */' from t",
             "Select 'a # b # c', 'x+y', '[not a name', '@@Identity', 'true', '/* no */' from t"},
        Case{"marks in a name stay", "Select [Odd -- name + #1#] from t", "Select [Odd -- name + #1#] from t"},
        Case{"doubled apostrophe stays", "Select * from t where Description like '%''%'",
             "Select * from t where Description like '%''%'"},
        Case{"between words in a text stay", "Select 'between 1 and 2' from t", "Select 'between 1 and 2' from t"},
        Case{"parameter and quote marks in texts and names stay",
             "Select ':a', '$a', '@a', '?', '`', 'x''41''', [a@b`?] from t",
             "Select ':a', '$a', '@a', '?', '`', 'x''41''', [a@b`?] from t"},
        Case{"double quoted text is a text",
             "Select * from Asset where Description = \"Notes\" or Notes = \"O'Neil "
             "\"\"Pro\"\"\"",
             "Select * from Asset where Description = 'Notes' or Notes = 'O''Neil \"Pro\"'"},
        Case{"name compared with a date is read as a stored date",
             "Select * from Asset where Asset.Last_Test < #01/Mar/2025#",
             "Select * from Asset where StoredDate(Asset.Last_Test) < '2025-03-01 00:00:00'"},
        Case{"bracketed name after a date and a two-letter operator",
             "Select 1 from Asset where #1/3/2025#>=[Asset].[Last_Test] or Last_Test<>#1/3/2025#",
             "Select 1 from Asset where '2025-01-03 00:00:00'>=StoredDate([Asset].[Last_Test]) or "
             "StoredDate(Last_Test)<>'2025-01-03 00:00:00'"},
        Case{"name between dates", "Select 1 from Asset where Not[Last_Test] Between #1/1/2025# And #2/1/2025#",
             "Select 1 from Asset where Not StoredDate([Last_Test]) Between min( '2025-01-01 00:00:00' , "
             "'2025-02-01 00:00:00') And max( '2025-01-01 00:00:00' , '2025-02-01 00:00:00') "},
        Case{"dates written by an update stay",
             "Update Asset Set Last_Test = #1/3/2025#, Notes = iif(Last_Test=#1/1/2025#, 'a', 'b') Where Last_Test "
             "= #2/3/2025#",
             "Update Asset Set Last_Test = '2025-01-03 00:00:00', Notes = iif(StoredDate(Last_Test)='2025-01-01 "
             "00:00:00', 'a', 'b') Where StoredDate(Last_Test) = '2025-02-03 00:00:00'"},
        Case{"function compared with a date stays",
             "Select 1 from Asset where DateAdd('d',1,Last_Test) < #1/1/2025# and Last_Test = 'x'",
             "Select 1 from Asset where DateAdd('d',1,Last_Test) < '2025-01-01 00:00:00' and Last_Test = 'x'"},
        Case{"between bound ends at a semicolon inside brackets",
             "Delete from Asset where Asset_ID between 1 and (2; Delete from Person",
             "Delete from Asset where Asset_ID between min( 1 , (2) and max( 1 , (2) ; Delete from Person"}),
    [](const auto& info) { return RowName(info.param.name); });

class JetServerTranslation : public ::testing::TestWithParam<Case> {};

// Same check with JetTarget::Server. Dates become TIMESTAMP literals, and bracketed names are
// lowercased and double-quoted with inner quotes doubled. Between bounds use LEAST and GREATEST,
// and a blank splits E'x' so PostgreSQL does not read an escape string.
TEST_P(JetServerTranslation, GivesThePostgreSqlForms)
{
    std::string out, error;
    ASSERT_TRUE(TranslateJetSql(GetParam().jet, out, error, JetTarget::Server)) << error;
    EXPECT_EQ(out, GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Server, JetServerTranslation,
    ::testing::Values(Case{"date literal is a timestamp", "Select 1 from Asset where Last_Test<#1/3/2025#",
                           "Select 1 from Asset where Last_Test< TIMESTAMP '2025-01-03 00:00:00'"},
                      Case{"bracketed name folded and quoted", "Select [Value] From [Settings] Where [Set\"ting] = 'A'",
                           "Select \"value\" From \"settings\" Where \"set\"\"ting\" = 'A'"},
                      Case{"identity", "Select @@Identity", "Select Last_Identity()"},
                      Case{"between bounds", "Select 1 where x Between 2 And 1",
                           "Select 1 where x Between LEAST( 2 , 1) And GREATEST( 2 , 1) "},
                      Case{"texts joined and a Jet text", "Select First_Name + ' ' + \"O'Neil\"",
                           "Select First_Name || ' ' || 'O''Neil'"},
                      Case{"a letter before a text stays apart", "Select E'x'", "Select E 'x'"}),
    [](const auto& info) { return RowName(info.param.name); });

// Each Jet form must parse to an ISO text with seconds. A time alone gets the day 1899-12-30, and
// two-digit years up to 29 fall in the 2000s while 30 and above fall in the 1900s.
TEST(JetDialect, ReadsJetDateLiteralForms)
{
    const struct {
        const char* literal;
        const char* iso;
    } cases[] = {
        {"07/Mar/2004 14:30:00", "2004-03-07 14:30:00"},
        {"31/Dec/9999 00:00:00", "9999-12-31 00:00:00"},
        {"3/7/2004", "2004-03-07 00:00:00"},   // month first, as Jet reads it
        {"25/12/2004", "2004-12-25 00:00:00"}, // day first when the first cannot be a month
        {"2004-03-07 06:05", "2004-03-07 06:05:00"},
        {"7 March 2004 2:30 PM", "2004-03-07 14:30:00"},
        {"Mar 7, 2004", "2004-03-07 00:00:00"},
        {"12:00 AM", "1899-12-30 00:00:00"},
        {"1/2/29", "2029-01-02 00:00:00"},
        {"1/2/30", "1930-01-02 00:00:00"},
    };
    // ASSERT stops at the first form that fails to parse, so later forms go unchecked in that run;
    // the literal is streamed so the failing form is named.
    for (const auto& c : cases) {
        std::string iso;
        ASSERT_TRUE(ParseJetDateLiteral(c.literal, iso)) << c.literal;
        EXPECT_EQ(iso, c.iso) << c.literal;
    }
}

// One refusal row: the statement must fail and words need only appear somewhere within error.
struct Refusal {
    const char* name;
    std::string jet;
    const char* words;
};

// Between inside the lower bound of a Between, `levels` deep.
std::string NestedBetween(int levels)
{
    // Builds from the inside out: with levels 2 the condition is "a between (a between (b) and c)
    // and c".
    std::string condition = "b";
    for (int i = 0; i < levels; ++i)
        condition = "a between (" + condition + ") and c";
    return "Select * from Asset where " + condition;
}

class JetRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(JetRefusal, RefusesWithADescription)
{
    std::string out, error;
    // On an unexpected success only the first 200 characters of the output are shown, which keeps
    // the sixteen-deep row readable.
    EXPECT_FALSE(TranslateJetSql(GetParam().jet, out, error)) << out.substr(0, 200);
    // A missing phrase makes find return npos, and the whole error is then printed.
    EXPECT_NE(error.find(GetParam().words), std::string::npos) << error;
}

// NUL rows use the s suffix so the std::string field keeps the bytes after the NUL; built from a
// plain literal it would stop at the NUL. The other rows refuse parameter marks (':', '$', '@',
// '?'), back quotes, blob literals and a Between inside a Between bound, one level or sixteen
// deep.
INSTANTIATE_TEST_SUITE_P(
    Statements, JetRefusal,
    ::testing::Values(
        Refusal{"impossible date", "Select * from Asset where Last_Test < #31/Feb/2004#", "Syntax error in date"},
        Refusal{"date that is a word", "Select * from Asset where Last_Test < #yesterday#", "Syntax error in date"},
        Refusal{"unterminated date", "Select * from Asset where Last_Test < #07/Mar/2004", "Syntax error in date"},
        Refusal{"unterminated text", "Select 'unfinished from Asset", "Syntax error in string"},
        Refusal{"unterminated name", "Select [Asset from Asset", "Invalid bracketing"},
        Refusal{"impossible time", "Select 1 from t where x = #25:00#", "Syntax error in date"},
        Refusal{"nul before the condition", "Delete from Asset\0 where Asset_ID = 1"s, "NUL"},
        Refusal{"nul after a text", "Update Asset Set Notes = 'x'\0 Where Asset_ID = 7"s, "NUL"},
        Refusal{"nul inside a text", "Update Asset Set Notes = 'x\0' Where Asset_ID = 7"s, "NUL"},
        Refusal{"back quoted name hiding a comment", "Select `'` from Asset where '--' = 'x'", "Back-quoted"},
        Refusal{"colon parameter", "Select :a('x);Delete from Asset;--') from Asset", "parameter"},
        Refusal{"dollar parameter", "Select $a from Asset", "parameter"},
        Refusal{"at parameter", "Select @a from Asset", "parameter"},
        Refusal{"at parameter inside a word", "Select a@b from Asset", "parameter"},
        Refusal{"identity with more letters", "Select @@IdentityX", "parameter"},
        Refusal{"question mark parameter", "Select * from Asset where Asset_ID = ?", "parameter"},
        Refusal{"blob literal", "Update Asset Set Notes = x'''' Where Asset_ID = 7", "blob"},
        Refusal{"blob literal in capitals", "Select X'41'", "blob"},
        Refusal{"between inside a between", "Select 1 from t where a between (b between 1 and 2) and 3", "Between"},
        Refusal{"between nested sixteen deep", NestedBetween(16), "Between"}),
    [](const auto& info) { return RowName(info.param.name); });

} // namespace
