// The audit run over the known rows (see auditfixture.h), with computers' exports written by
// each case; every check reads the database.

#include "auditfixture.h"
#include "auditrun.h"
#include "cado.h"
#include "capturefailures.h"
#include "testfiles.h"
#include "textcodec.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A day count with the time of day as its fraction, so 10.0 / 24 is ten hours; each run here
// stamps Last_Audit from this clock, which is why kStamped is what an audited asset must read.
const double kNow = 46372 + 10.0 / 24; // 16 Dec 2026 10:00
const char kStamped[] = "2026-12-16 10:00:00";
// The fixture's Last_Audit for every asset, so still seeing it means the run did not stamp that
// asset.
const char kNotAudited[] = "2020-01-01 00:00:00";

std::string Repeat(char c, int times) { return std::string(static_cast<size_t>(times), c); }

// One situation: what the computers list now, and what the register must hold after the run.
struct RunCase {
    // Used both by PrintTo and as the generated test name, so it must be a valid test name.
    const char* name;
    // Writes the computers' exports before the connection is opened and the run starts.
    std::function<void(AuditFixture&)> exports;
    // Reads the database after the run.
    std::function<void(const AuditFixture&)> check;
};

// Lets the test framework show the case by its name rather than dumping the bytes of its
// functions.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class AuditRunCases : public ::testing::TestWithParam<RunCase> {
protected:
    // A fresh fixture for each case, so every case starts from the same known rows and an empty
    // registry root.
    AuditFixture fixture;
};

TEST_P(AuditRunCases, LeaveTheRegisterAsTheComputersAreNow)
{
    const RunCase& c = GetParam();
    c.exports(fixture);
    CaptureFailures failures;
    CADO connection;
    ASSERT_EQ(connection.SetConnection(fixture.reg.connectionText()), 1);
    // No watcher is needed here; the fixed clock makes the stamp predictable.
    AuditAll(connection, {}, [] { return kNow; });
    // Computers without an export still count as no failure, so this holds for every case.
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    c.check(fixture);
    // Assets without a network name are never audited.
    EXPECT_EQ(fixture.LastAudit(12), kNotAudited);
    EXPECT_EQ(fixture.LastAudit(13), kNotAudited);
}

// The longest display name kept; the case with 300-character names below shows what is passed
// over.
const std::string k255 = Repeat('n', 255);

INSTANTIATE_TEST_SUITE_P(
    Situations, AuditRunCases,
    ::testing::Values(
        RunCase{"empty_list_removes_every_installation_and_stamps", [](AuditFixture& f) { f.Export("GYM-PC01", {}); },
                [](const AuditFixture& f) {
                    // Both installations go, but the titles stay: the count of title rows is still
                    // the fixture's 2.
                    EXPECT_EQ(f.Titles(10), "");
                    EXPECT_EQ(f.LastAudit(10), kStamped);
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Master_Software"), "2");
                }},
        RunCase{"unreachable_computer_is_left_alone",
                [](AuditFixture& f) {
                    // POOL-PC02 gets no export, so it counts as unreachable and keeps its
                    // installation and its Last_Audit.
                    f.Export("GYM-PC01", {"Mozilla Firefox", "Spotify"});
                },
                [](const AuditFixture& f) {
                    EXPECT_EQ(f.LastAudit(11), kNotAudited);
                    EXPECT_EQ(f.Installation(11, "Mozilla Firefox"), "Unapproved/");
                    EXPECT_EQ(f.LastAudit(10), kStamped);
                }},
        RunCase{"uninstalled_program_loses_its_installation_only",
                [](AuditFixture& f) {
                    f.Export("GYM-PC01", {"Mozilla Firefox"});
                    f.Export("POOL-PC02", {"Mozilla Firefox", "Spotify"});
                },
                [](const AuditFixture& f) {
                    EXPECT_EQ(f.Titles(10), "Mozilla Firefox");
                    // Spotify is already a title, so POOL-PC02 gets an installation of it in state
                    // Audit with note Group Audit, and the count of 1 shows no second title row.
                    EXPECT_EQ(f.Installation(11, "Spotify"), "Audit/Group Audit");
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Master_Software WHERE Description = 'Spotify'"), "1");
                }},
        RunCase{"new_title_is_added_then_installed_as_audit",
                [](AuditFixture& f) {
                    f.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Bob's Editor"});
                },
                [](const AuditFixture& f) {
                    // The new title takes the next ID, 3, after the fixture's 1 and 2; the
                    // apostrophe is doubled only inside this SQL literal.
                    EXPECT_EQ(f.reg.scalar("SELECT Master_Software_ID FROM Master_Software WHERE Description = "
                                           "'Bob''s Editor'"),
                              "3");
                    EXPECT_EQ(f.Installation(10, "Bob's Editor"), "Audit/Group Audit");
                }},
        RunCase{"shared_title_gets_no_second_title_row",
                [](AuditFixture& f) {
                    f.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom"});
                    f.Export("POOL-PC02", {"Mozilla Firefox", "Zoom", "Spotify"});
                },
                [](const AuditFixture& f) {
                    // Zoom is new on both computers but gets a single title row, the third.
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Master_Software"), "3");
                    // Titles are listed by title, whatever the order of the export.
                    EXPECT_EQ(f.Titles(11), "Mozilla Firefox|Spotify|Zoom");
                    EXPECT_EQ(f.Titles(10), "Mozilla Firefox|Spotify|Zoom");
                }},
        RunCase{"name_listed_twice_is_installed_once",
                [](AuditFixture& f) {
                    f.Export("GYM-PC01", {"Zoom", "Mozilla Firefox", "Zoom"});
                },
                [](const AuditFixture& f) {
                    // Zoom listed twice and Mozilla Firefox make two installation rows, not three.
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Installed_Software_XRef WHERE Asset_ID = 10"), "2");
                }},
        RunCase{"long_names_and_unopenable_subkeys_are_passed_over",
                [](AuditFixture& f) {
                    // A 300-character key name and a 300-character display name are both passed
                    // over, while the 255-character name is kept; Spotify, no longer listed, loses
                    // its installation, leaving two titles and a count of 3 title rows.
                    f.ExportEntries("GYM-PC01", {{"A" + Repeat('k', 299), "Behind a long key"},
                                                 {"B", Repeat('y', 300)},
                                                 {"C", k255},
                                                 {"D", "Mozilla Firefox"}});
                },
                [](const AuditFixture& f) {
                    // "Mozilla Firefox" sorts before the run of lower-case n.
                    EXPECT_EQ(f.Titles(10), "Mozilla Firefox|" + k255);
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Master_Software"), "3");
                }},
        RunCase{"approved_title_still_installed_keeps_state_and_note",
                [](AuditFixture& f) {
                    f.Export("GYM-PC01", {"Spotify", "Mozilla Firefox"});
                },
                [](const AuditFixture& f) {
                    EXPECT_EQ(f.Installation(10, "Mozilla Firefox"), "Approved/Club licence");
                    EXPECT_EQ(f.Installation(10, "Spotify"), "Audit/Group Audit");
                }},
        RunCase{"case_only_difference_keeps_the_approval",
                [](AuditFixture& f) {
                    // Names match regardless of case, so no new title is made and the approval and
                    // note survive.
                    f.Export("GYM-PC01", {"MOZILLA firefox", "Spotify"});
                },
                [](const AuditFixture& f) {
                    EXPECT_EQ(f.Installation(10, "Mozilla Firefox"), "Approved/Club licence");
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Master_Software"), "2");
                    EXPECT_EQ(f.LastAudit(10), kStamped);
                }},
        RunCase{"names_with_quotes_and_symbols_are_stored_verbatim",
                [](AuditFixture& f) {
                    // Apostrophes, SQL-like text and non-ASCII bytes must all reach the database
                    // as written.
                    f.Export("GYM-PC01", {"O'Brien's Scorer", "C# -- [x64] #1; DROP TABLE Asset",
                                          "M\xC3\xBCller Gr\xC3\xBCn \xE6\x97\xA5\xE6\x9C\xAC"});
                },
                [](const AuditFixture& f) {
                    // Sorted by title: "C#" before "M" before "O".
                    EXPECT_EQ(f.Titles(10), "C# -- [x64] #1; DROP TABLE Asset|M\xC3\xBCller Gr\xC3\xBCn "
                                            "\xE6\x97\xA5\xE6\x9C\xAC|O'Brien's Scorer");
                    // The asset table still holds its four rows, so the text was stored, never
                    // run.
                    EXPECT_EQ(f.reg.scalar("SELECT count(*) FROM Asset"), "4");
                }}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// An export dropped on the share half written, or not an export at all: the computer is skipped
// as an unreachable one, and its approvals and notes are still there when the whole export comes.
struct DamagedExportCase {
    const char* name;
    // Given the whole export's bytes, returns the bytes to write in its place.
    std::function<std::string(const std::string& whole)> damage;
    // The reason the ComputerAudit for GYM-PC01 must carry.
    const char* reason;
};

void PrintTo(const DamagedExportCase& c, std::ostream* os) { *os << c.name; }

class DamagedExports : public ::testing::TestWithParam<DamagedExportCase> {
protected:
    AuditFixture fixture;
};

// The whole export's bytes up to the first place its text holds `marker`.
std::string CutBefore(const std::string& whole, const std::string& marker)
{
    // Skips the two-byte mark at the start so the marker is found in the text itself; if the
    // marker is missing, the cut of npos keeps the whole text.
    const size_t at = Utf16LeToUtf8(whole.substr(2)).find(marker);
    // The text up to the marker is put back in UTF-16LE behind the same mark, so the file still
    // looks like an export that stops early.
    return "\xFF\xFE" + Utf8ToUtf16Le(Utf16LeToUtf8(whole.substr(2)).substr(0, at));
}

TEST_P(DamagedExports, SkipTheComputerAndLeaveItsRowsAsTheyWere)
{
    // Four entries, so one cut lands inside the third key's header and another inside the last
    // value.
    const std::string whole = UninstallExport(
        {{"App000", "Mozilla Firefox"}, {"App001", "Spotify"}, {"App002", "Zoom"}, {"App003", "Club Planner"}});
    fixture.ExportBytes("GYM-PC01", GetParam().damage(whole));
    // A whole export for POOL-PC02 shows the run moves on past the damaged computer.
    fixture.Export("POOL-PC02", {"Mozilla Firefox"});
    CADO connection;
    ASSERT_EQ(connection.SetConnection(fixture.reg.connectionText()), 1);
    std::vector<ComputerAudit> audits;
    AuditWatcher watcher;
    watcher.computerDone = [&](const ComputerAudit& audit) { audits.push_back(audit); };
    AuditAll(connection, watcher, [] { return kNow; });

    // Only the two assets with network names are audited and reported.
    ASSERT_EQ(audits.size(), 2u);
    EXPECT_EQ(audits[0].outcome, AuditOutcome::Unreachable);
    EXPECT_EQ(audits[0].reason, GetParam().reason);
    EXPECT_EQ(fixture.Installation(10, "Mozilla Firefox"), "Approved/Club licence");
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "Audit/Group Audit");
    EXPECT_EQ(fixture.Titles(10), "Mozilla Firefox|Spotify");
    // The damaged computer's Last_Audit is not stamped.
    EXPECT_EQ(fixture.LastAudit(10), kNotAudited);
    EXPECT_EQ(fixture.LastAudit(11), kStamped) << "the next computer is audited";
}

const char kIncomplete[] = "its registry cannot be read (export incomplete)";
const char kUnreadable[] = "its registry cannot be read (export unreadable)";
const char kNoUninstallList[] = "its registry cannot be read (its export holds no uninstall list)";

INSTANTIATE_TEST_SUITE_P(
    Cuts, DamagedExports,
    ::testing::Values(
        DamagedExportCase{"cut_in_a_key", [](const std::string& w) { return CutBefore(w, "App002]"); }, kIncomplete},
        DamagedExportCase{"cut_in_a_value", [](const std::string& w) { return CutBefore(w, "Planner\""); },
                          kIncomplete},
        DamagedExportCase{"odd_utf16", [](const std::string& w) { return w.substr(0, w.size() - 1); }, kIncomplete},
        DamagedExportCase{"zero_length", [](const std::string&) { return std::string(); }, kUnreadable},
        DamagedExportCase{"garbage", [](const std::string&) { return std::string("\x1F\x8B\x08\0garbage", 11); },
                          kUnreadable},
        DamagedExportCase{
            "garbage_after_the_header",
            [](const std::string&) { return std::string("Windows Registry Editor Version 5.00\n\njunk\n"); },
            kNoUninstallList}),
    [](const ::testing::TestParamInfo<DamagedExportCase>& info) { return std::string(info.param.name); });

class AuditRunTest : public ::testing::Test {
protected:
    // An assertion here stops the test before any body runs against a dead connection.
    void SetUp() override { ASSERT_EQ(connection.SetConnection(fixture.reg.connectionText()), 1); }

    AuditFixture fixture;
    CaptureFailures failures;
    CADO connection;
};

// A run that stops, or a statement that fails, part way through a computer leaves that computer
// exactly as it was: its stale rows, its Last_Audit and any title added for it.
TEST_F(AuditRunTest, AComputerWhoseChangeIsRefusedIsLeftUntouched)
{
    // Asset 14 gives a third computer after the refused one, and the trigger aborts any
    // installation insert for asset 11, so POOL-PC02 fails part way through its change.
    fixture.reg.exec("INSERT INTO Asset (Asset_ID, Description, Net_Name) VALUES (14, 'Spa till', 'SPA-PC03');"
                     "CREATE TRIGGER refuse BEFORE INSERT ON Installed_Software_XRef WHEN NEW.Asset_ID = 11 "
                     "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;");
    fixture.Export("GYM-PC01", {"Mozilla Firefox"});
    // Brand New is a new title, added for POOL-PC02 before its installation insert is refused.
    fixture.Export("POOL-PC02", {"Brand New", "Spotify"});
    fixture.Export("SPA-PC03", {"Brand New"});
    std::vector<AuditOutcome> outcomes;
    AuditWatcher watcher;
    watcher.computerDone = [&](const ComputerAudit& audit) { outcomes.push_back(audit.outcome); };

    const AuditSummary summary = AuditAll(connection, watcher, [] { return kNow; });

    EXPECT_EQ(outcomes,
              (std::vector<AuditOutcome>{AuditOutcome::Audited, AuditOutcome::NotSaved, AuditOutcome::Audited}));
    EXPECT_EQ(summary.notSaved, 1);
    // The database's refusal text is passed on as a failure message.
    EXPECT_NE(failures.all().find("refused for the test"), std::string::npos);
    EXPECT_EQ(fixture.Installation(11, "Mozilla Firefox"), "Unapproved/");
    EXPECT_EQ(fixture.LastAudit(11), kNotAudited);
    EXPECT_EQ(fixture.Titles(11), "Mozilla Firefox");
    // The title added for the refused computer went with it; the next computer adds it again.
    EXPECT_EQ(fixture.reg.scalar("SELECT count(*) FROM Master_Software WHERE Description = 'Brand New'"), "1");
    EXPECT_EQ(fixture.Installation(14, "Brand New"), "Audit/Group Audit");
    EXPECT_EQ(fixture.Titles(10), "Mozilla Firefox");
}

// The run is killed (in a child process) after two names of the second computer were recorded.
// No connection is open when the child is made: it opens its own, as a second program would.
TEST(AuditRunKilled, PartWayThroughAComputerLeavesItUntouched)
{
    AuditFixture fixture;
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify", "Zoom"});
    fixture.Export("POOL-PC02", {"Alpha", "Bravo", "Charlie"});
    // Runs in the death-test child, so the connection is made there and not in the parent.
    const auto killedPartWay = [&] {
        CADO connection;
        connection.SetConnection(fixture.reg.connectionText());
        AuditWatcher watcher;
        std::string current;
        watcher.auditing = [&](const std::string& name) { current = name; };
        // Positions count from 0, so position 1 means the second name, Bravo, has just been
        // recorded.
        watcher.nameDone = [&](int position) {
            if (current == "POOL-PC02" && position == 1)
                std::_Exit(3); // as a kill would: no destructor, no rollback
        };
        AuditAll(connection, watcher, [] { return kNow; });
    };
    // Exit code 3 proves the child stopped at the chosen point rather than finishing the run.
    EXPECT_EXIT(killedPartWay(), ::testing::ExitedWithCode(3), "");

    // GYM-PC01 was finished before the kill, so its changes and its stamp remain.
    EXPECT_EQ(fixture.Titles(10), "Mozilla Firefox|Spotify|Zoom");
    EXPECT_EQ(fixture.LastAudit(10), kStamped);
    EXPECT_EQ(fixture.Titles(11), "Mozilla Firefox");
    EXPECT_EQ(fixture.Installation(11, "Mozilla Firefox"), "Unapproved/");
    EXPECT_EQ(fixture.LastAudit(11), kNotAudited);
    // Alpha and Bravo were recorded before the kill yet left no title rows.
    EXPECT_EQ(fixture.reg.scalar("SELECT count(*) FROM Master_Software WHERE Description IN ('Alpha', 'Bravo')"), "0");
}

// Titles and installations another user adds while the run goes are compared by their names as
// the run's own are; an installation whose title is gone is left as it is.
TEST_F(AuditRunTest, TitlesAddedByAnotherUserDuringTheRunAreComparedByName)
{
    fixture.Export("GYM-PC01", {"Mozilla Firefox", "Spotify"});
    fixture.Export("POOL-PC02", {"mozilla firefox", "LATE ARRIVAL"});
    // Driving the run one computer at a time lets the test change the database between computers;
    // Start returns how many computers there are to audit.
    AuditRun run(connection, {}, [] { return kNow; });
    ASSERT_EQ(run.Start(), 2);
    run.AuditNext(); // GYM-PC01
    // Late Arrival differs only in case from a name POOL-PC02 lists; Gone Since is not listed;
    // title 99 does not exist.
    fixture.reg.exec("INSERT INTO Master_Software (Master_Software_ID, Description) VALUES (40, 'Late Arrival'), "
                     "(41, 'Gone Since');"
                     "INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) "
                     "VALUES (11, 40, 'Approved', 'Bought today'), (11, 41, 'Approved', ''), "
                     "(11, 99, 'Approved', 'no such title');");
    run.AuditNext(); // POOL-PC02
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    // The other user's installation matches the listed name regardless of case, so its approval
    // and note stay.
    EXPECT_EQ(fixture.Installation(11, "Late Arrival"), "Approved/Bought today");
    // Gone Since loses its installation, and Late Arrival appears once, with no second title for
    // the capitalised name.
    EXPECT_EQ(fixture.Titles(11), "Late Arrival|Mozilla Firefox");
    // The installation whose title is missing is neither removed nor changed.
    EXPECT_EQ(fixture.reg.scalar("SELECT Description FROM Installed_Software_XRef WHERE Master_Software_ID = 99"),
              "no such title");
    EXPECT_EQ(fixture.reg.scalar("SELECT count(*) FROM Master_Software WHERE Description = 'late arrival'"), "1");
}

// Another program stored Spotify a second time, in capitals, and POOL-PC02's installation is of
// that second title: the computer still lists Spotify, so the installation stays as it was.
TEST_F(AuditRunTest, AnInstallationOfATitleHeldTwiceStaysWhileItsNameIsListed)
{
    // A second Spotify title, 60, with POOL-PC02's installation pointing at it rather than at the
    // first Spotify title.
    fixture.reg.exec("INSERT INTO Master_Software (Master_Software_ID, Description) VALUES (60, 'SPOTIFY');"
                     "INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) "
                     "VALUES (11, 60, 'Approved', 'Family plan');");
    fixture.Export("GYM-PC01", {"Mozilla Firefox"});
    fixture.Export("POOL-PC02", {"Mozilla Firefox", "Spotify"});
    AuditAll(connection, {}, [] { return kNow; });
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    // Read by title ID, because two titles now share the name up to case.
    EXPECT_EQ(fixture.reg.scalar("SELECT Approved || '/' || Description FROM Installed_Software_XRef "
                                 "WHERE Asset_ID = 11 AND Master_Software_ID = 60"),
              "Approved/Family plan");
    // GYM-PC01 no longer lists Spotify, so its installation of the first Spotify title goes.
    EXPECT_EQ(fixture.Installation(10, "Spotify"), "");
}

TEST_F(AuditRunTest, TellsItsWatcherAboutEachComputerAndStopsBetweenComputers)
{
    // Asset 14 is a third computer, which the run must not reach after the stop; GYM-PC01 is given
    // no export.
    fixture.reg.exec("INSERT INTO Asset (Asset_ID, Description, Net_Name) VALUES (14, 'Spa till', 'SPA-PC03');");
    fixture.Export("POOL-PC02", {"Alpha", "Bravo"});
    fixture.Export("SPA-PC03", {"Charlie"});
    std::vector<std::string> seen;
    AuditWatcher watcher;
    watcher.auditing = [&](const std::string& name) { seen.push_back("auditing " + name); };
    watcher.namesCounted = [&](int names) { seen.push_back("names " + std::to_string(names)); };
    watcher.nameDone = [&](int position) { seen.push_back("name " + std::to_string(position)); };
    watcher.computerDone = [&](const ComputerAudit& audit) {
        seen.push_back("done " + audit.netName + " " + std::to_string(audit.recorded) + " recorded " +
                       std::to_string(audit.removed) + " removed " + std::to_string(audit.newTitles) + " new");
    };
    AuditRun run(connection, watcher, [] { return kNow; });
    // Three assets with network names: 10, 11 and 14.
    ASSERT_EQ(run.Start(), 3);
    run.AuditNext(); // GYM-PC01: no export
    run.AuditNext(); // POOL-PC02
    // Stopping between computers leaves SPA-PC03 unaudited and marks the run done.
    run.Stop();
    EXPECT_TRUE(run.Done());

    // An unreachable computer reports only its done event; POOL-PC02 reports its name count, each
    // position from 0, then 2 recorded, its Firefox installation removed and 2 new titles.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"done GYM-PC01 0 recorded 0 removed 0 new", "auditing POOL-PC02", "names 2",
                                        "name 0", "name 1", "done POOL-PC02 2 recorded 1 removed 2 new"}));
    EXPECT_EQ(run.Summary().audited, 1);
    EXPECT_EQ(run.Summary().unreachable, 1);
    EXPECT_TRUE(run.Summary().stopped);
    // Asset 14 was added with no Last_Audit and, never reached, is still empty.
    EXPECT_EQ(fixture.LastAudit(14), "");
    EXPECT_EQ(fixture.Titles(14), "");
}

} // namespace
