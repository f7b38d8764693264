#include "jetdialect.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* jet;
    const char* sqlite;
};

TEST(JetDialect, TranslatesWhatSqliteReadsDifferently)
{
    const Case cases[] = {
        {"date literal", "Update Asset Set Last_Audit = #07/Mar/2004 14:30:00# Where Asset_ID = 3",
         "Update Asset Set Last_Audit = '2004-03-07 14:30:00' Where Asset_ID = 3"},
        {"concatenation beside a text", "Select First_Name + ' ' + Last_Name as [Name] from Person",
         "Select First_Name || ' ' || Last_Name as [Name] from Person"},
        {"plus between numbers stays", "Select Purchase_Value + 1 from Asset", "Select Purchase_Value + 1 from Asset"},
        {"ampersand concatenates", "Select a & b from t", "Select a || b from t"},
        {"identity", "Select @@Identity", "Select last_insert_rowid()"},
        {"true and false", "Select * from t where x = True or y = false", "Select * from t where x = -1 or y = 0"},
        {"qualified true is a name", "Select t.True from t", "Select t.True from t"},
        {"update alias", "Update Asset Asset Set  Company_Asset_ID = 'x' Where Asset_ID = 1",
         "Update Asset AS Asset Set  Company_Asset_ID = 'x' Where Asset_ID = 1"},
        {"update without alias", "Update [Department] Set [Description] = 'x'",
         "Update [Department] Set [Description] = 'x'"},
        {"between either order", "Select 1 from t where d between DateAdd('d',60,x) and DateAdd('d',1,x) Order By y",
         "Select 1 from t where d between min( DateAdd('d',60,x) , DateAdd('d',1,x) ) and max( DateAdd('d',60,x) , "
         "DateAdd('d',1,x) ) Order By y"},
        {"minus minus is no comment", "Select 5--1", "Select 5- -1"},
        {"slash star is no comment", "Select 4/*2", "Select 4/ *2"},
        {"as without blank", "Select Department_ID as[ID] from department", "Select Department_ID as[ID] from department"},
    };
    for (const auto& c : cases) {
        std::string out, error;
        ASSERT_TRUE(TranslateJetSql(c.jet, out, error)) << c.name << ": " << error;
        EXPECT_EQ(out, c.sqlite) << c.name;
    }
}

TEST(JetDialect, NeverChangesTheInsideOfLiteralsOrNames)
{
    const char* const untouched[] = {
        "Select 'O''Neil + ''x'' -- not a comment' from t",
        "Select 'a # b # c', 'x+y', '[not a name', '@@Identity', 'true', '/* no */' from t",
        "Select [Odd -- name + #1#] from t",
        "Select * from t where Description like '%''%'",
        "Select 'between 1 and 2' from t",
    };
    for (const char* jet : untouched) {
        std::string out, error;
        ASSERT_TRUE(TranslateJetSql(jet, out, error)) << jet << ": " << error;
        EXPECT_EQ(out, jet);
    }
}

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
    for (const auto& c : cases) {
        std::string iso;
        ASSERT_TRUE(ParseJetDateLiteral(c.literal, iso)) << c.literal;
        EXPECT_EQ(iso, c.iso) << c.literal;
    }
}

TEST(JetDialect, RefusesMalformedStatementsWithADescription)
{
    const struct {
        const char* jet;
        const char* words;
    } cases[] = {
        {"Select * from Asset where Last_Test < #31/Feb/2004#", "Syntax error in date"},
        {"Select * from Asset where Last_Test < #yesterday#", "Syntax error in date"},
        {"Select * from Asset where Last_Test < #07/Mar/2004", "Syntax error in date"},
        {"Select 'unfinished from Asset", "Syntax error in string"},
        {"Select [Asset from Asset", "Invalid bracketing"},
        {"Select 1 from t where x = #25:00#", "Syntax error in date"},
    };
    for (const auto& c : cases) {
        std::string out, error;
        EXPECT_FALSE(TranslateJetSql(c.jet, out, error)) << c.jet;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.jet << " gave: " << error;
    }
}

} // namespace
