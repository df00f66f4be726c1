// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/FaultPlan.h"
#include "phone/PhoneEngine.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

// SMS-DELIVER of "Hello" from 12345 (21 octets after the service-centre part).
const QByteArray kHello = "0004059121 43F500006221121020308205C8329BFD06";

// Two read messages far apart, at 1 and 900 of 1000 places, so that a listing has to cross a wide
// gap and a high index must survive. The SIM memory keeps the places of the empty state and holds
// nothing, which the rows about empty listings use.
PhoneState SparseState() {
    PhoneState s = PhoneState::Empty();
    // The constant is written with a blank in it, which must go before it can serve as a PDU.
    const QByteArray pdu = QByteArray(kHello).replace(" ", "");
    s.memories["ME"].capacity = 1000;
    s.memories["ME"].messages.insert(1, StoredMessage{1, 1, pdu});
    s.memories["ME"].messages.insert(900, StoredMessage{900, 1, pdu});
    return s;
}

// Builds an engine the way options shape it: parse them into a plan, let the dialect adapt the
// state, then hand over both. The list is taken by value because parsing removes the options it
// understands.
PhoneEngine Engine(QStringList options, PhoneState state = SparseState()) {
    FaultPlan plan;
    QString error;
    EXPECT_TRUE(FaultPlan::Parse(&options, &plan, &error)) << error.toStdString();
    // Anything left over is an option the plan did not recognise, and the row would then test the
    // plain phone without anyone noticing.
    EXPECT_TRUE(options.isEmpty());
    // Has to come before the state is moved into the engine, as the dialect changes the state
    // itself.
    EXPECT_TRUE(plan.dialect.Apply(&state, &error)) << error.toStdString();
    return PhoneEngine(std::move(state), plan);
}

// The bytes to send hold several commands, each ended by "\r", and the expected bytes are
// everything the phone writes back, echo included.
struct DialectCase {
    const char* name;
    QStringList options;
    QByteArray send;
    QByteArray expect;
};

// The fields are index, status, an empty name and the length. The PDU has 22 octets, of which the
// first, 00, is the empty service-centre part and is not counted: 21. The line end is left off so
// that a row can put padding behind the PDU.
const QByteArray kList1 = "+CMGL: 1,1,,21\r\n" + QByteArray(kHello).replace(" ", "");
const QByteArray kList900 = "+CMGL: 900,1,,21\r\n" + QByteArray(kHello).replace(" ", "");

// An echoed command keeps its own "\r" and the answer begins with "\r\n", so "AT" gives
// "AT\r\r\nOK\r\n". After ATE0 only "\r\nOK\r\n" is left.
TEST(PhoneDialect, AnswersAsTheOptionSays) {
    // The counts in the answers follow from the sparse state: "0,20" is the empty SIM memory and
    // "2,1000" the phone's. With two parameters AT+CPMS changes two memories, so the third pair
    // stays 2,1000. In phonebook_full the third new entry fails with 20 because both places are
    // taken, yet a write to place 2 still succeeds, as it replaces an entry. In
    // phonebooks_on_the_sim the same refusal reads ERROR first and "+CME ERROR: 3" once AT+CMEE=1
    // has run.
    const DialectCase cases[] = {
        {"cpms_min_2",
         {"--cpms-min", "2"},
         "AT+CPMS=\"SM\"\rAT+CPMS=\"SM\",\"SM\"\r",
         "AT+CPMS=\"SM\"\r\r\nERROR\r\nAT+CPMS=\"SM\",\"SM\"\r\r\n+CPMS: 0,20,0,20,2,1000\r\n"
         "\r\nOK\r\n"},
        {"cpms_min_3",
         {"--cpms-min", "3"},
         "AT+CPMS=\"ME\",\"ME\"\rAT+CPMS=\"ME\",\"ME\",\"ME\"\r",
         "AT+CPMS=\"ME\",\"ME\"\r\r\nERROR\r\nAT+CPMS=\"ME\",\"ME\",\"ME\"\r\r\n"
         "+CPMS: 2,1000,2,1000,2,1000\r\n\r\nOK\r\n"},
        {"prompt_crlf", {"--prompt-style", "crlf"}, "AT+CMGS=18\r", "AT+CMGS=18\r\r\n> "},
        {"prompt_bare", {"--prompt-style", "bare"}, "AT+CMGS=18\r", "AT+CMGS=18\r> "},
        {"prompt_noblank", {"--prompt-style", "noblank"}, "AT+CMGS=18\r", "AT+CMGS=18\r\r\n>"},
        {"empty_cms321",
         {"--empty-cms321"},
         "AT+CMGL=0\rAT+CPMS=\"SM\";+CMGL=4\r",
         "AT+CMGL=0\r\r\n+CMS ERROR: 321\r\nAT+CPMS=\"SM\";+CMGL=4\r\r\n+CPMS: "
         "0,20,2,1000,2,1000\r\n"
         "\r\n+CMS ERROR: 321\r\n"},
        {"empty_listing_plain",
         {},
         "ATE0;+CPMS=\"SM\"\rAT+CMGL=4\r",
         "ATE0;+CPMS=\"SM\"\r\r\n+CPMS: 0,20,2,1000,2,1000\r\n\r\nOK\r\n\r\nOK\r\n"},
        {"urc_inside_every_2nd",
         {"--urc-inside", "2:+CMTI: \"SM\",3"},
         "AT\rAT+CMGL=4\r",
         "AT\r\r\nOK\r\nAT+CMGL=4\r\r\n+CMTI: \"SM\",3\r\n\r\n" +
             QByteArray(kList1).replace("\r\n", "\r\n\r\n+CMTI: \"SM\",3\r\n") +
             "\r\n\r\n+CMTI: \"SM\",3\r\n" +
             QByteArray(kList900).replace("\r\n", "\r\n\r\n+CMTI: \"SM\",3\r\n") +
             "\r\n\r\nOK\r\n"},
        {"echo_off_until_ate1",
         {"--echo-off"},
         "AT\rATE1\rAT\rATZ\rAT\r",
         "\r\nOK\r\n\r\nOK\r\nAT\r\r\nOK\r\nATZ\r\r\nOK\r\n\r\nOK\r\n"},
        {"phonebooks_on_the_sim",
         {"--phonebooks", "FD,SM,SN"},
         "ATE0\rAT+CPBS=?\rAT+CPBS?\rAT+CPBS=\"ME\"\rAT+CMEE=1;+CPBS=\"ME\"\rAT+CPBS=\"SN\"\r",
         "ATE0\r\r\nOK\r\n\r\n+CPBS: (\"FD\",\"SM\",\"SN\")\r\n\r\nOK\r\n"
         "\r\n+CPBS: \"SM\",0,50\r\n\r\nOK\r\n\r\nERROR\r\n\r\n+CME ERROR: 3\r\n\r\nOK\r\n"},
        {"phonebook_full",
         {"--phonebook-capacity", "2"},
         "ATE0;+CMEE=1\rAT+CPBR=?\rAT+CPBW=,\"1\",129,\"a\"\rAT+CPBW=,\"2\",129,\"b\"\r"
         "AT+CPBW=,\"3\",129,\"c\"\rAT+CPBW=2,\"4\",129,\"d\"\r",
         "ATE0;+CMEE=1\r\r\nOK\r\n\r\n+CPBR: (1-2),40,18\r\n\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n"
         "\r\n+CME ERROR: 20\r\n\r\nOK\r\n"},
        // Text entry lasts until Ctrl-Z or ESC: a command typed meanwhile is PDU text.
        {"text_entry_takes_at_as_pdu",
         {},
         "ATE0\rAT+CMGS=18\rAT\r\x1A",
         "ATE0\r\r\nOK\r\n\r\n> \r\n+CMS ERROR: 304\r\n"},
        {"text_entry_left_by_esc",
         {},
         "ATE0\rAT+CMGS=18\rAT\r\x1B"
         "AT\r",
         "ATE0\r\r\nOK\r\n\r\n> \r\nOK\r\n\r\nOK\r\n"},
        {"cmgf_refused_once",
         {"--cmgf-refused-once"},
         "ATE0\rAT+CMGF=0\rAT+CMGF=0\r",
         "ATE0\r\r\nOK\r\n\r\nERROR\r\n\r\nOK\r\n"},
        // Back in text mode after AT+CPMS: the listing in text form until AT+CMGF=0.
        {"cmgf_forgotten",
         {"--cmgf-forgotten"},
         "ATE0\rAT+CPMS=\"ME\";+CMGF?;+CMGL=4\rAT+CMGF=0;+CMGL=4\r",
         "ATE0\r\r\nOK\r\n\r\n+CPMS: 2,1000,2,1000,2,1000\r\n\r\n+CMGF: 1\r\n"
         "\r\n+CMGL: 1,\"REC READ\",\"+12345\",,\"26/12/21,01:02:03+28\"\r\nHello\r\n"
         "+CMGL: 900,\"REC READ\",\"+12345\",,\"26/12/21,01:02:03+28\"\r\nHello\r\n"
         "\r\nOK\r\n\r\n" +
             kList1 + "\r\n" + kList900 + "\r\n\r\nOK\r\n"},
        // The same three answers in each line-end style: AT with echo, ATE0 (echoed), AT.
        {"line_ends_lf", {"--line-ends", "lf"}, "AT\rATE0\rAT\r", "AT\r\nOK\nATE0\r\nOK\n\nOK\n"},
        {"line_ends_crcrlf",
         {"--line-ends", "crcrlf"},
         "AT\rATE0\rAT\r",
         "AT\r\r\r\nOK\r\r\nATE0\r\r\r\nOK\r\r\n\r\r\nOK\r\r\n"},
        {"no_leading_crlf",
         {"--no-leading-crlf"},
         "AT\rATE0\rAT\rAT+CPMS=\"SM\"\r",
         "AT\rOK\r\nATE0\rOK\r\nOK\r\n+CPMS: 0,20,2,1000,2,1000\r\nOK\r\n"},
        {"final_without_eol",
         {"--final-without-eol"},
         "AT\rATE0\rAT\rAT+CMGS=18\r\x1B",
         "AT\r\r\nOKATE0\r\r\nOK\r\nOK\r\n> \r\nOK"},
        {"lf_without_leading_or_final_end",
         {"--line-ends", "lf", "--no-leading-crlf", "--final-without-eol"},
         "AT\rATE0\rAT+CPMS=\"SM\"\r",
         "AT\rOKATE0\rOK+CPMS: 0,20,2,1000,2,1000\nOK"},
        {"high_index",
         {},
         "ATE0\rAT+CMGR=900\rAT+CMGD=900\rAT+CMGL=4\r",
         "ATE0\r\r\nOK\r\n\r\n+CMGR: 1,,21\r\n" + QByteArray(kHello).replace(" ", "") +
             "\r\n\r\nOK\r\n\r\nOK\r\n\r\n" + kList1 + "\r\n\r\nOK\r\n"},
        // Padded as a SIM record: the length field still counts the PDU alone.
        {"pdu_padding",
         {"--pdu-padding", "3"},
         "ATE0\rAT+CMGR=1\rAT+CMGL=4\r",
         "ATE0\r\r\nOK\r\n\r\n+CMGR: 1,,21\r\n" + QByteArray(kHello).replace(" ", "") +
             "FFFFFF\r\n\r\nOK\r\n\r\n" + kList1 + "FFFFFF\r\n" + kList900 +
             "FFFFFF\r\n\r\nOK\r\n"},
    };
    for (const DialectCase& c : cases) {
        // A fresh engine for each row, since echo, selected memories and faults that strike once
        // all outlast a command.
        PhoneEngine engine = Engine(c.options);
        // All commands go in with one call, so the comparison also fixes the order of echoes,
        // unsolicited lines and answers.
        EXPECT_EQ(engine.Feed(c.send).bytes, c.expect) << c.name;
    }
}

// A book the dialect does not offer disappears from the working state but not from the saved one,
// so a run with fewer books does not delete entries from the file.
TEST(PhoneDialect, PhoneBooksNotOfferedStayInTheFile) {
    PhoneState state = PhoneState::Empty();
    state.phonebooks["ME"].entries.insert(1, PhonebookEntry{1, "0812", 129, "Ani"});
    PhoneEngine engine = Engine({"--phonebooks", "SM,FD"}, state);
    // The keys come back sorted, although the option names SM first.
    EXPECT_EQ(engine.State().phonebooks.keys(), (QStringList{"FD", "SM"}));
    const QJsonObject books = engine.State().ToJson().value("phonebooks").toObject();
    EXPECT_EQ(books.keys(), (QStringList{"FD", "ME", "SM"}));
    PhoneState back;
    QString error;
    // Reading the saved form back without the dialect brings the hidden book and its entry into
    // view again.
    ASSERT_TRUE(PhoneState::FromJson(engine.State().ToJson(), &back, &error));
    EXPECT_EQ(back.phonebooks["ME"].entries.value(1).number, "0812");
}

TEST(PhoneDialect, BadValuesAndAnEntryBeyondTheCapacityAreRefused) {
    for (const QStringList& bad :
         {QStringList{"--cpms-min", "4"}, QStringList{"--prompt-style", "fancy"},
          QStringList{"--phonebooks", "FD,,SM"}, QStringList{"--phonebook-capacity", "0"},
          QStringList{"--urc-inside", "0:RING"}, QStringList{"--long-line", "2:x"},
          QStringList{"--stream-after"}, QStringList{"--noise-at-start", "-1"},
          QStringList{"--pdu-padding", "177"},
          QStringList{"--line-ends", "cr"}, QStringList{"--line-ends"}}) {
        // Parsing changes the list it is given, so it works on a copy; the error is then compared
        // with the untouched row.
        QStringList args = bad;
        FaultPlan plan;
        QString error;
        EXPECT_FALSE(FaultPlan::Parse(&args, &plan, &error)) << bad.join(' ').toStdString();
        // The message has to name the option at fault, which is the first element of each row.
        EXPECT_TRUE(error.contains(bad[0])) << error.toStdString();
    }
    PhoneState state = PhoneState::Empty();
    // Place 7 lies beyond the capacity of 5 set below. The dialect refuses the state and names
    // book and place; the entry is not dropped.
    state.phonebooks["SM"].entries.insert(7, PhonebookEntry{7, "0812", 129, "Ani"});
    PhoneDialect d;
    d.phonebookCapacity = 5;
    QString error;
    EXPECT_FALSE(d.Apply(&state, &error));
    EXPECT_EQ(error, "--phonebook-capacity 5: the SM phone book has an entry at 7");
}

// A state that gives no capacity gets one just large enough for its messages: a single message at
// 900 makes it 900, and the message keeps its index.
TEST(PhoneDialect, StateWithoutCapacityTakesItsHighestIndex) {
    const QJsonObject json{
        {"memories",
         QJsonObject{
             {"SM",
              QJsonObject{{"messages", QJsonArray{QJsonObject{
                                           {"index", 900},
                                           {"pdu", QString::fromLatin1(kHello).remove(' ')}}}}}}}}};
    PhoneState s;
    QString error;
    ASSERT_TRUE(PhoneState::FromJson(json, &s, &error)) << error.toStdString();
    EXPECT_EQ(s.memories["SM"].capacity, 900);
    EXPECT_EQ(s.memories["SM"].messages.keys(), QList<int>{900});
}

// The noise stands for what a line may carry before the first exchange. It comes with the first
// answer after a connection, ahead of the echo, and not again until the line is reset.
TEST(LineNoiseAtStart, ComesOncePerConnectionBeforeTheFirstEcho) {
    PhoneEngine engine = Engine({"--noise-at-start", "300"});
    const QByteArray first = engine.Feed("AT\r").bytes;
    // The nine bytes after the noise are the echo "AT\r" and the answer "\r\nOK\r\n".
    ASSERT_EQ(first.size(), 300 + 9);
    EXPECT_TRUE(first.endsWith("AT\r\r\nOK\r\n"));
    const QByteArray noise = first.left(300);
    // Line ends and bytes with the high bit set make the noise awkward to read, while the check
    // below for letters makes sure that no "AT" or "OK" can turn up in it by chance.
    EXPECT_TRUE(noise.contains('\r') && noise.contains('\n'));
    EXPECT_TRUE(std::any_of(noise.begin(), noise.end(), [](char c) { return c & 0x80; }));
    // The cast matters: isalpha is undefined for a negative char, and the noise has bytes above
    // 127.
    EXPECT_FALSE(std::any_of(noise.begin(), noise.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    }));
    EXPECT_EQ(engine.Feed("AT\r").bytes, QByteArray("AT\r\r\nOK\r\n"));
    engine.ResetLine();
    // After a reset the very same bytes come again, so a test that uses the noise gives the same
    // result on every run.
    EXPECT_EQ(engine.Feed("AT\r").bytes.left(300), noise);
}

} // namespace
