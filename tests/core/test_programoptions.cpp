/*
 * Runs AnswerHelpOrVersion over a table of command lines and checks that it either answers with
 * exit code 0 or returns nothing.
 */
#include "core/programoptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ProgramOptionsTest, HelpAndVersionAreAnsweredOnlyWhereTheyCannotBeAnotherArgument)
{
    const struct {
        std::vector<std::string> arguments;
        // When true, just the argument after the program name counts; otherwise later ones do too,
        // until "--" ends the options.
        bool firstOnly;
        bool answered;
    } cases[] = {
        {{"ostrel", "--help"}, true, true},
        {{"ostrel", "-v"}, true, true},
        {{"ostrel", "server", "erp", "ola", "-v"}, true, false}, // a password
        {{"ostrel"}, true, false},
        {{"ostreldb", "--demo", "--version"}, false, true},
        {{"ostreldb", "-H", "/run/pg", "-h"}, false, true},
        {{"ostreldb", "--", "--help"}, false, false},
        {{"ostreldb", "--helpe", "erp"}, false, false},
    };
    for (const auto& c : cases) {
        // argv needs writable characters, so the texts are copied; the pointers hold while copies
        // is left unchanged.
        std::vector<std::string> copies = c.arguments;
        std::vector<char*> argv;
        for (std::string& a : copies)
            argv.push_back(a.data());
        // Ends the array as main's argv does; the count passed below leaves it out.
        argv.push_back(nullptr);
        const TProgramUsage usage{.Program = QString::fromStdString(c.arguments[0]), .FirstArgumentOnly = c.firstOnly};
        const std::optional<int> exitCode = AnswerHelpOrVersion(int(c.arguments.size()), argv.data(), usage);
        EXPECT_EQ(exitCode.has_value(), c.answered) << c.arguments.back();
        if (exitCode)
            EXPECT_EQ(*exitCode, 0);
    }
}

} // namespace
