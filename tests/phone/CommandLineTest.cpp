// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/AtCommandLine.h"
#include "phone/CommandErrorFault.h"
#include "phone/LineThrottle.h"
#include "phone/PhoneCommandLine.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Pins down how an AT line becomes a list of commands, when an injected error applies to a
// command, how fast a slowed line lets bytes through and which program options are accepted. Both
// parsers run from tables: a result is reduced to one string, in which "!" or the error text
// stands for a refusal, so a single comparison covers success and failure. The throttle and the
// fault are called directly with chosen times and patterns.
struct ParseCase {
    const char* body;     // what follows "AT"
    const char* commands; // name|form|args of each command, joined by spaces; "!" for ERROR
};

// A command without "=" or "?" has an empty middle field, so "E0" reads "E||0". An empty line
// still parses to one command without a name, which gives "||".
QString Describe(const QVector<AtCommand>& cmds) {
    QStringList parts;
    for (const AtCommand& c : cmds) {
        const char* form = c.form == AtCommand::Form::Set    ? "="
                           : c.form == AtCommand::Form::Read ? "?"
                           : c.form == AtCommand::Form::Test ? "=?"
                                                             : "";
        parts.append(QString::fromLatin1(c.name + '|' + form + '|' + c.args));
    }
    return parts.join(QLatin1Char(' '));
}

// Names come out in upper case, and a register number is not part of the result: "S0=0" gives the
// name S with the argument 0.
const ParseCase kParseCases[] = {
    {"", "||"},
    {"E0V1", "E||0 V||1"},
    {"+CMGF=0;+CPMS=\"SM\",\"SM\"", "+CMGF|=|0 +CPMS|=|\"SM\",\"SM\""},
    {"+cpms?", "+CPMS|?|"},
    {"+CPBR=?", "+CPBR|=?|"},
    // a quoted ";" belongs to the text; blanks outside quotes do not count
    {"+CPBW=,\"1\",129,\"a;b c\"", "+CPBW|=|,\"1\",129,\"a;b c\""},
    {" + CMGL = 4", "+CMGL|=|4"},
    // the dial string runs to the end of the line
    {"D0812;+CMGF=0", "D||0812;+CMGF=0"},
    {"&F", "&F||"},
    {"S0=0", "S|=|0"},
    {"+CPBW=\"open", "!"},
    {"+", "!"},
    {"#", "!"},
};

class AtParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AtParseTest, SplitsTheLineIntoCommands) {
    QVector<AtCommand> cmds;
    const bool ok = AtCommandLine::Parse(QByteArray(GetParam().body), &cmds);
    // The list is described only after a successful parse; what a refused line leaves in it is not
    // checked.
    EXPECT_EQ(ok ? Describe(cmds) : QStringLiteral("!"), QString::fromLatin1(GetParam().commands));
}

INSTANTIATE_TEST_SUITE_P(Cases, AtParseTest, ::testing::ValuesIn(kParseCases));

TEST(AtCommandLine, SplitsParametersOutsideQuotes) {
    QVector<AtArg> args;
    ASSERT_TRUE(AtCommandLine::SplitArgs(",\"0812,3\",129", &args));
    ASSERT_EQ(args.size(), 3);
    // The leading comma stands for an omitted first parameter. It keeps its place in the list, so
    // the number stays at index 1 and its type at index 2.
    EXPECT_FALSE(args[0].present);
    EXPECT_TRUE(args[1].quoted);
    EXPECT_EQ(args[1].value, QByteArray("0812,3"));
    int type = 0;
    EXPECT_TRUE(AtCommandLine::ToInt(args[2], &type));
    EXPECT_EQ(type, 129);
    EXPECT_FALSE(AtCommandLine::ToInt(args[1], &type)) << "a quoted number is a string";
    EXPECT_FALSE(AtCommandLine::ToInt(AtArg{true, false, "-1"}, &type));
}

TEST(CommandErrorFault, MatchesTheCommandAsSent) {
    // A pattern ignores case and covers the command with its parameters, but not a longer name:
    // "AT+CMGS" takes "AT+CMGS=23" and leaves "AT+CMGSX". Basic commands take their argument
    // without "=", so "ATD" matches "ATD0812;", while a bare "AT" matches only itself.
    const struct {
        const char* pattern;
        const char* command;
        bool matches;
    } cases[] = {
        {"AT+CMGS", "AT+CMGS=23", true},
        {"at+cmgs", "AT+CMGS=23", true},
        {"AT+CMGS", "AT+CMGSX", false},
        {"AT+CPMS=\"ME\"", "AT+CPMS=\"ME\"", true},
        {"AT+CPMS=\"ME\"", "AT+CPMS=\"SM\"", false},
        {"AT", "AT", true},
        {"AT", "AT+CGMI", false},
        {"ATD", "ATD0812;", true},
        {"ATE", "ATE0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandErrorFault(c.pattern, "ERROR").Matches(c.command), c.matches)
            << c.pattern << " / " << c.command;
    }
}

TEST(LineThrottle, LetsBytesThroughAtTheRate) {
    LineThrottle t(100); // one byte per 10 ms, bursts of 5
    // A new throttle has one byte to give at time 0, not a whole burst.
    EXPECT_EQ(t.Allowance(0), 1);
    t.Spent(1);
    EXPECT_EQ(t.Allowance(0), 0);
    EXPECT_EQ(t.WaitMs(), 10);
    // 35 ms hold three whole intervals of 10 ms; the started fourth gives nothing yet.
    EXPECT_EQ(t.Allowance(35), 3);
    t.Spent(3);
    EXPECT_EQ(t.Allowance(10000), 5) << "an idle line does not save up more than a burst";
    // Rate 0 means no limit.
    EXPECT_EQ(LineThrottle(0).Allowance(0), INT_MAX);
}

struct UsageCase {
    const char* name;
    QStringList args;
    const char* error; // empty: accepted
};

const UsageCase kUsageCases[] = {
    {"pty", {"--state", "s.json", "--pty", "/tmp/x"}, ""},
    {"faults",
     {"--state", "s", "--error", "AT+CMGL", "--cms-error", "500:AT+CMGS", "--urc", "2:RING",
      "--refuse-send", "1:42", "--slow", "300"},
     ""},
    {"seed_alone", {"--seed-demo", "d.json"}, ""},
    {"no_state", {"--pty", "/tmp/x"}, "--state FILE is required"},
    {"both_lines",
     {"--state", "s", "--pty", "x", "--tcp", "1"},
     "--pty and --tcp exclude each other"},
    {"bad_port", {"--state", "s", "--tcp", "70000"}, "--tcp: bad port \"70000\""},
    {"value_missing", {"--state"}, "--state needs a value"},
    {"unknown", {"--state", "s", "--fast"}, "unknown argument \"--fast\""},
    {"slow_zero", {"--state", "s", "--slow", "0"}, "--slow: bad value \"0\""},
    {"code_missing",
     {"--state", "s", "--cms-error", "AT+CMGS"},
     "--cms-error: bad value \"AT+CMGS\""},
    {"urc_at_zero", {"--state", "s", "--urc", "0:RING"}, "--urc: bad value \"0:RING\""},
    {"refuse_code", {"--state", "s", "--refuse-send", "1:x"}, "--refuse-send: bad value \"1:x\""},
    {"fault_value_missing", {"--state", "s", "--hangup-after"}, "--hangup-after needs a value"},
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ReadsOrRefusesTheOptions) {
    PhoneCommandLine cl;
    QString error;
    const bool ok = PhoneCommandLine::Parse(GetParam().args, &cl, &error);
    // An accepted row compares as the empty string, so a refusal in it shows its error text in the
    // failure message.
    EXPECT_EQ(ok ? QString() : error, QString::fromLatin1(GetParam().error));
}

// googletest builds test names from the row names, so these must be unique and free of blanks and
// hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, UsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
