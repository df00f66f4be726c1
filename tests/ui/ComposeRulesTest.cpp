// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/ComposeRules.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using ComposeRules::Filling;
using ComposeRules::Options;
using ComposeRules::Request;

// The message that most Fill tests start from. It is returned by value, so a test can change the
// sender or the folder of its own copy without affecting other cases. The expected strings further
// down are built from these values and must change with them.
CSMS Source() {
    CSMS s;
    s.m_strFrom = QStringLiteral("Ann");
    s.m_strFromNumber = QStringLiteral("+62811");
    // Names and numbers are two lists paired by position across ";". Bob goes with +62813, while
    // the second name equals its number, so the recipient box is expected to show it once, without
    // brackets: "Bob<+62813>;0812".
    s.m_strToName = QStringLiteral("Bob;0812");
    s.m_strToNumber = QStringLiteral("+62813;0812");
    s.m_strText = QStringLiteral("See you at noon");
    s.m_strFolder = Folder::Inbox();
    // Set so that the rows can tell modes apart: "rubahdraft" is expected to carry the flash over,
    // while Reply, Forward and ReCompose must leave it off.
    s.m_bFlash = 1;
    return s;
}

// One table row, with the inputs first and the expected Filling after them. Rows are filled by
// position, so swapping two neighbouring bools still compiles but tests something else.
struct FillCase {
    const char* name;
    QString mode;
    bool hasSource, quote, showSender, signature, prefixOn;
    QString prefix;
    int cut; // NumCutQuotedSms, -1: cutting off
    QString to, text;
    int caret;
    bool focusText, lastMessage, flash;
};

TEST(ComposeRules, FillsTheBoxesByMode) {
    // The line break belongs to the expected text only. The option below holds just "-- Cy", so
    // Fill has to put the signature on its own line.
    const QString sig = QStringLiteral("\n-- Cy");
    // The order of the pieces depends on the mode: a reply puts the signature before the quote, a
    // forward puts it after the forwarded text. A caret of 3 is the length of "PX ", expected for
    // Reply and ReCompose with an active prefix. "See you at noon" has 15 characters, so a cut at
    // 14 drops the final "n" and adds the "..[del]" mark.
    const FillCase cases[] = {
        {"new, plain", "Baru", false, false, false, false, false, "", -1, "", "", -1, false, false,
         false},
        {"new, prefix and signature", "Baru", false, false, false, true, true, "PX ", -1, "",
         "PX " + sig, -1, false, false, false},
        {"reply quoted, prefix, signature: caret behind the prefix", "Reply", true, true, false,
         true, true, "PX ", -1, "Ann<+62811>", "PX " + sig + "\nQuote: See you at noon", 3, true,
         false, false},
        {"reply unquoted shows the last message", "Reply", true, false, false, false, false, "", -1,
         "Ann<+62811>", "", -1, true, true, false},
        {"quote cut at 15 keeps a 15-character text whole", "Reply", true, true, false, false,
         false, "", 15, "Ann<+62811>", "\nQuote: See you at noon", -1, true, false, false},
        {"quote cut at 14", "Reply", true, true, false, false, false, "", 14, "Ann<+62811>",
         "\nQuote: See you at noo..[del]", -1, true, false, false},
        {"forward with sender from the Inbox", "Forward", true, false, true, false, true, "PX ", -1,
         "", "PX From: Ann>See you at noon", -1, false, false, false},
        {"forward with prefix and signature", "Forward", true, false, false, true, true, "PX ", -1,
         "", "PX See you at noon" + sig, -1, false, false, false},
        {"recompose keeps the recipients, not the text", "ReCompose", true, false, false, false,
         true, "PX ", -1, "Bob<+62813>;0812", "PX ", 3, true, false, false},
        {"recompose is case-sensitive", "recompose", true, false, false, false, false, "", -1, "",
         "", -1, false, false, false},
        {"modify takes the text and flash as they are", "rubahdraft", true, false, false, true,
         true, "PX ", -1, "Bob<+62813>;0812", "See you at noon", -1, true, false, true},
        {"prefix set but switched off", "Baru", false, false, false, false, false, "PX ", -1, "",
         "", -1, false, false, false},
    };
    for (const FillCase& c : cases) {
        // The checks below sit on the same lines for every row, so a failure could not be told
        // apart without the row's name.
        SCOPED_TRACE(c.name);
        const CSMS source = Source();
        Options o;
        o.prefixOn = c.prefixOn;
        o.prefix = c.prefix;
        o.signature = QStringLiteral("-- Cy");
        // Zero would count as a cut that is switched on; only a negative value turns it off. The
        // length is still passed on as -1 then, so it must have no effect while cutQuote is false.
        o.cutQuote = c.cut >= 0;
        o.cutLength = c.cut;
        const Filling f = ComposeRules::Fill(
            Request{c.mode, c.hasSource ? &source : nullptr, c.quote, c.showSender, c.signature},
            o);
        EXPECT_EQ(f.to, c.to);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.caret, c.caret);
        EXPECT_EQ(f.focusText, c.focusText);
        EXPECT_EQ(f.lastMessage, c.lastMessage);
        EXPECT_EQ(f.flash, c.flash);
        // The last text is checked only where the row expects it to be shown, and then it must be
        // the whole source text. Other rows do not pin down its value.
        if (c.lastMessage) {
            EXPECT_EQ(f.lastText, source.m_strText);
        }
    }
}

// The phone gives an international sender's digits; its "+" survives in the shown name only
// when no contact names it, and the reply keeps it from there.
TEST(ComposeRules, ReplyKeepsThePlusOfAnInternationalSender) {
    // When name and number differ only by the leading "+", the name is used alone, with no
    // brackets. A real name such as "Ann" gets the digits in brackets as they came, with no "+"
    // added.
    const struct {
        const char *from, *fromNumber, *to;
    } cases[] = {
        {"+62811", "62811", "+62811"},
        {"62811", "62811", "62811"}, // national: no "+" to keep, the send rule decides
        {"Ann", "62811", "Ann<62811>"},
        {"0811", "0811", "0811"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        CSMS source = Source();
        source.m_strFrom = QString::fromUtf8(c.from);
        source.m_strFromNumber = QString::fromUtf8(c.fromNumber);
        EXPECT_EQ(ComposeRules::Fill(Request{"Reply", &source, false, false, false}, {}).to,
                  QString::fromUtf8(c.to));
    }
}

TEST(ComposeRules, ForwardShowsTheSenderOnlyForInboxMessages) {
    CSMS source = Source();
    // The sender flag stays on in the request below, so the folder alone has to suppress the
    // "From: Ann>" seen in the Inbox row above.
    source.m_strFolder = Folder::Sent();
    const Filling f = ComposeRules::Fill(Request{"Forward", &source, false, true, false}, {});
    EXPECT_EQ(f.text, QStringLiteral("See you at noon"));
}

TEST(ComposeRules, SplitsRecipientsForSaving) {
    // Stands in for the contact search: a number without a contact comes back unchanged.
    // "Ann<+0811>" is expected to keep its typed name.
    const auto lookup = [](const QString& n) { return n == "0812" ? QString("Cy") : n; };
    // Both results keep the same number of ";" parts so that they still pair by position:
    // "Ann<0811>;" gives "Ann;" and "0811;", each with an empty second entry.
    const struct {
        QString to, names, numbers;
    } cases[] = {
        {"Ann<+0811>;0812", "Ann;Cy", "+0811;0812"},
        {"0812", "Cy", "0812"},
        {"Ann<0811>;", "Ann;", "0811;"},            // a trailing ";" is an empty recipient
        {"1234<5678>", "1234<5678>", "1234<5678>"}, // four digits first: a number as typed
        {"Ann 0811", "Ann 0811", "Ann 0811"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        const ComposeRules::Split s = ComposeRules::SplitRecipients(c.to, lookup);
        EXPECT_EQ(s.names, c.names);
        EXPECT_EQ(s.numbers, c.numbers);
    }
}

// The parts shown are the parts sent: extension characters take two septets, a UCS2 text
// goes in 70 units alone and 67 a part; what is left is what the last part still takes, and a
// Unicode text names the characters that make it so.
TEST(ComposeRules, CounterShowsThePartsAlphabetAndRoomSendingMakes) {
    const QString l = QStringLiteral("\u201C");
    const QString r = QStringLiteral("\u201D");
    // The figures for split GSM texts fit two limits per part, 152 characters and 153 septets. 161
    // letters leave 152 - 9 = 143. Of 81 euro signs, 5 fall in the last part and take 10 septets,
    // leaving 153 - 10 = 143. With 150 letters and 10 euro signs, one euro sign still fits the
    // first part and nine go on, leaving 153 - 18 = 135.
    const struct {
        // Lengths are in UTF-16 units, so the emoji counts as two but must be quoted whole. "and 2
        // more" counts different characters: the repeated one is not counted again.
        QString text, counter;
    } cases[] = {
        {"", "0/1 SMS, GSM, 160 left"},
        {QString(160, 'a'), "160/1 SMS, GSM, 0 left"},
        {QString(161, 'a'), "161/2 SMS, GSM, 143 left"},
        {QString(304, 'a'), "304/2 SMS, GSM, 0 left"},
        {QString(305, 'a'), "305/3 SMS, GSM, 151 left"},
        {QString(80, QChar(0x20AC)), "80/1 SMS, GSM, 0 left"},   // two septets each: 160
        {QString(81, QChar(0x20AC)), "81/2 SMS, GSM, 143 left"}, // parts of 76 and 5
        {QString(150, 'a') + QString(10, QChar(0x20AC)), "160/2 SMS, GSM, 135 left"},
        {QString(70, QChar(0x0416)), "70/1 SMS, Unicode for " + l + QChar(0x0416) + r + ", 0 left"},
        {QString(71, QChar(0x0416)),
         "71/2 SMS, Unicode for " + l + QChar(0x0416) + r + ", 63 left"},
        {QString(135, QChar(0x0416)),
         "135/3 SMS, Unicode for " + l + QChar(0x0416) + r + ", 66 left"},
        {QString(159, 'a') + QChar(0x00EA), // one letter the GSM alphabet lacks
         "160/3 SMS, Unicode for " + l + QChar(0x00EA) + r + ", 41 left"},
        {QStringLiteral("Hi \u00EA, \u0416\u0436 \u00EA"),
         "10/1 SMS, Unicode for " + l + QChar(0x00EA) + r + " and 2 more, 60 left"},
        {QStringLiteral("ok \U0001F600"),
         "5/1 SMS, Unicode for " + l + QStringLiteral("\U0001F600") + r + ", 65 left"},
        {QString(255 * 152, 'a'), "38760/255 SMS, GSM, 0 left"},
        {QString(255 * 152 + 1, 'a'), "38761/too long"},
    };
    for (const auto& c : cases) {
        // The expected counter labels the row, since the text itself can run to 38761 characters.
        SCOPED_TRACE(c.counter.toStdString());
        EXPECT_EQ(ComposeRules::CounterText(c.text), c.counter);
    }
}

TEST(ComposeRules, CounterForModemManagerShowsItsOwnParts) {
    const QString l = QString(QChar(0x201C));
    const QString r = QString(QChar(0x201D));
    // Here the room follows from the septet total: 81 euro signs take 162, and 2 * 153 - 162 =
    // 144, one more than in the test above. The 306 letters that fill two parts here would need
    // three there.
    const struct {
        QString text;
        QString counter;
    } cases[] = {
        {QString(160, 'a'), "160/1 SMS, GSM, 0 left"},
        // ModemManager's parts hold 153 septets, not the 152 characters of our own.
        {QString(161, 'a'), "161/2 SMS, GSM, 145 left"},
        {QString(306, 'a'), "306/2 SMS, GSM, 0 left"},
        {QString(81, QChar(0x20AC)), "81/2 SMS, GSM, 144 left"}, // 162 septets
        {QString(71, QChar(0x0416)),
         "71/2 SMS, Unicode for " + l + QChar(0x0416) + r + ", 63 left"},
        {QString(135, QChar(0x0416)),
         "135/3 SMS, Unicode for " + l + QChar(0x0416) + r + ", 66 left"},
        {QString(255 * 153, 'a'), "39015/255 SMS, GSM, 0 left"},
        {QString(255 * 153 + 1, 'a'), "39016/too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter.toStdString());
        // The second argument selects ModemManager's counting. The two Unicode rows match those of
        // the previous test, so only split GSM texts are expected to differ.
        EXPECT_EQ(ComposeRules::CounterText(c.text, true), c.counter);
    }
}

} // namespace
