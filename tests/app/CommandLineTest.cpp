/*
 * Checks how a command line is turned into a request to open an overlay file, a form image or
 * nothing, and how separate arguments become that line. The table runs parseCommandLine() on one
 * line per case and compares target and path; a line that opens nothing also gives an empty path.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace tw::app;

struct CommandLineCase {
    QString commandLine;
    CommandLineTarget target;
    QString path;
};

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, EndingDecidesWhatIsOpened)
{
    const CommandLineCase c = GetParam();
    const CommandLineRequest r = parseCommandLine(c.commandLine);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.path, c.path);
}

// For the line "b.twl" followed by a blank, dropping the first and last characters removes the
// opening quote and the blank. What is left ends in wl and a quote, so the ending is not twl and
// nothing is opened. A lone quote leaves no text at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(
        CommandLineCase{"", CommandLineTarget::Nothing, ""},
        CommandLineCase{"/home/a/form.twl", CommandLineTarget::OverlayFile, "/home/a/form.twl"},
        CommandLineCase{"\"/home/a/my form.PNG\"", CommandLineTarget::FormImageFile, "/home/a/my form.PNG"},
        CommandLineCase{"/home/a/my form.PNG", CommandLineTarget::FormImageFile, "/home/a/my form.PNG"},
        CommandLineCase{"scan.JpG", CommandLineTarget::FormImageFile, "scan.JpG"},
        CommandLineCase{"a.bmp", CommandLineTarget::FormImageFile, "a.bmp"},
        CommandLineCase{"a.pdf", CommandLineTarget::FormImageFile, "a.pdf"},
        // Only the last three characters count: ".jpeg" ends in "peg".
        CommandLineCase{"photo.jpeg", CommandLineTarget::Nothing, ""},
        CommandLineCase{"notes.txt", CommandLineTarget::Nothing, ""},
        CommandLineCase{"twl", CommandLineTarget::OverlayFile, "twl"},
        // The path ends at the first NUL.
        CommandLineCase{QString("a.twl") + QChar(0) + "junk.png", CommandLineTarget::OverlayFile, "a.twl"},
        CommandLineCase{QString("a.png") + QChar(0) + "x.twl", CommandLineTarget::FormImageFile, "a.png"},
        // A quoted line is what stands between the first and the last character.
        CommandLineCase{"\"b.twl\" ", CommandLineTarget::Nothing, ""},
        CommandLineCase{"\"", CommandLineTarget::Nothing, ""}));

TEST(CommandLine, ArgumentsAreJoinedAfterTheProgramName)
{
    EXPECT_EQ(joinArguments({"tracewellplus"}), "");
    // Joining with a blank restores an unquoted path that was split at its blank.
    EXPECT_EQ(joinArguments({"tracewellplus", "/tmp/my", "form.twl"}), "/tmp/my form.twl");
}
