// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Exercises decode-pdu and encode-pdu through the built program, by exit code, stdout and stderr.
// PDUs go in as arguments or as lines on stdin and come out as labelled text or, with --json, as
// one array that Records parses. Output that is not a JSON array gives an empty result, so the
// tests check size() before they index it. Exit code 1 goes with a PDU, number or text that was
// refused, 2 with options that cannot be used. One encoder test also feeds its output back into
// the decoder.
QJsonArray Records(const CliRun& r) {
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

} // namespace

TEST(PduCli, DecodesEachPduGoesOnPastABadOneAndFailsAtTheEnd) {
    TempProfile profile;
    // The contact is stored with spaces in its number, but toName is expected for a PDU whose
    // number has none: the lookup does not depend on how the number is spaced.
    ASSERT_EQ(
        RunCli(profile, {"add-contact", "--first", "Ann", "--number", "+49 151 12345678"}).code, 0);
    const CliRun r =
        RunCli(profile,
               {"decode-pdu", "--json", "004405912143F50000622122110354000C0500032A030200E877BB0C",
                "0004059121ZZ", "0006000B910221815716F2709021510121807090215101718000",
                "0011000D91945111325476F80000A709F6303B4D06C9CB6C"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("PDU 2: PDU is not hexadecimal")) << r.err.toStdString();
    const QJsonArray records = Records(r);
    // Four records for four arguments: the bad PDU keeps its place as records[1], so an index
    // still matches its argument.
    ASSERT_EQ(records.size(), 4) << r.out.toStdString();

    const QJsonObject linked = records[0].toObject();
    EXPECT_EQ(linked["pduType"].toString(), "SMS-DELIVER");
    EXPECT_EQ(linked["from"].toString(), "+12345");
    EXPECT_EQ(linked["fromNumber"].toString(), "12345");
    // In the GSM 7-bit alphabet @ has the code 0, so a text that starts with it shows that a zero
    // septet is not taken for an end or for padding.
    EXPECT_EQ(linked["text"].toString(), "@home");
    EXPECT_EQ(linked["folder"].toString(), "Inbox");
    EXPECT_EQ(linked["linked"].toInt(), 1);
    EXPECT_EQ(linked["linkRef"].toInt(), 42);
    EXPECT_EQ(linked["linkSeq"].toInt(), 2);
    EXPECT_EQ(linked["linkTotal"].toInt(), 3);
    EXPECT_EQ(linked["year"].toString(), "26");

    EXPECT_TRUE(records[1].toObject()["error"].toString().contains("not hexadecimal"));
    const QJsonObject report = records[2].toObject();
    EXPECT_EQ(report["pduType"].toString(), "SMS-STATUS-REPORT");
    EXPECT_FALSE(report.contains("linkTotal"));
    EXPECT_FALSE(report.contains("error"));
    // Names come from the address book, as the retrieval shows them.
    const QJsonObject sent = records[3].toObject();
    EXPECT_EQ(sent["folder"].toString(), "Sent");
    EXPECT_EQ(sent["toName"].toString(), "Ann");
}

TEST(PduCli, ReadsOnePduPerLineFromStdin) {
    TempProfile profile;
    // The empty line between the two PDUs is skipped: it is neither a record nor a failure, hence
    // exit code 0.
    const CliRun r = RunCli(profile, {"decode-pdu"},
                            "000405912143F500006221221103540005C8329BFD06\n\n"
                            "0011000D91945111325476F80000A709F6303B4D06C9CB6C\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("pduType: SMS-DELIVER\nfolder: Inbox\ndate: 22/12/26 11:30:45\n"
                               "from: +12345 (12345)\ntext: Hello\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("pduType: SMS-SUBMIT\nfolder: Sent\n"));
    EXPECT_TRUE(r.out.contains("to: +4915112345678 (4915112345678)\ntext: valid rel\n"));
}

// A padded PDU is read as far as the listing's length field says: given with --length, or by
// the +CMGL: line before it on stdin (a listing pasted as it came); without either it fails.
TEST(PduCli, PaddedPduIsReadByTheListedLength) {
    TempProfile profile;
    // The string has 26 octets. The listed length leaves out the service centre part, here the
    // single octet 00, so 21 covers octets 1 to 21 and 26 - 1 - 21 = 4 are padding.
    const QString padded = QStringLiteral("000405912143F500006221221103540005C8329BFD06FFFFFFFF");
    CliRun r = RunCli(profile, {"decode-pdu", "--length", "21", padded});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains("text: Hello\nnote: 4 octet(s) of padding past the listed length ignored\n"))
        << r.out.toStdString();
    // A +CMGL: line counts for the PDU directly after it. The second copy has no such line, so its
    // text is still shown, but without the note and with an error.
    r = RunCli(profile, {"decode-pdu"},
               "+CMGL: 1,1,,21\r\n" + padded.toLatin1() + "\r\n" + padded.toLatin1() + "\n");
    EXPECT_EQ(r.code, 1) << "the second PDU has no listing line";
    EXPECT_EQ(r.out.count("text: Hello\n"), 2) << r.out.toStdString();
    EXPECT_EQ(r.out.count("note: 4 octet(s) of padding"), 1) << r.out.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("mrsms-cli: PDU 2: 4 octet(s) after TP-UD, past what the "
                                    "PDU's lengths account for\n"));
    EXPECT_EQ(RunCli(profile, {"decode-pdu", "--length", "x", padded}).code, 2);
}

// Where nothing could be read there is no record to show: only the error, and no "// ::" date.
TEST(PduCli, InputOfWhichNothingCouldBeReadGivesOnlyTheError) {
    TempProfile profile;
    // Octets are counted from 0: "00" holds octet 0 and lacks octet 1, "0011" lacks octet 2.
    CliRun r = RunCli(profile, {"decode-pdu", "00", "0011"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "error: PDU ends in first octet: 1 octet(s) needed at octet 1, 0 left\n\n"
                     "error: PDU ends in TP-MR: 1 octet(s) needed at octet 2, 0 left\n");
    EXPECT_TRUE(r.err.contains("PDU 1: PDU ends in first octet")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("PDU 2: PDU ends in TP-MR")) << r.err.toStdString();

    r = RunCli(profile, {"decode-pdu", "--json", "0004059121ZZ"});
    EXPECT_EQ(r.code, 1);
    // The position is a zero-based character index: ten hex digits stand before the first Z.
    EXPECT_EQ(r.out, "[{\"error\":\"PDU is not hexadecimal: \\\"Z\\\" at position 10\"}]\n");

    // Read as far as the sender: the record is shown, without a date it does not have.
    r = RunCli(profile, {"decode-pdu", "000405912143F5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "pduType: SMS-DELIVER\nfolder: Inbox\nfrom: +12345 (12345)\ntext: \n"
                     "error: PDU ends in TP-PID: 1 octet(s) needed at octet 7, 0 left\n");

    // A bad character of the input is not written raw to the terminal.
    r = RunCli(profile, {"decode-pdu", "00\x1b[2J"});
    // The error for a bad character quotes it, as the JSON case above shows, so an escape
    // character from the input could reach either stream that way.
    EXPECT_FALSE(r.err.contains(QChar(0x1b))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QChar(0x1b))) << r.out.toStdString();
}

// A status report whose announced tail is missing keeps its delivery status, with a note.
TEST(PduCli, ReportWithAMissingTailIsShownWithANote) {
    TempProfile profile;
    const CliRun r = RunCli(profile, {"decode-pdu", "--json",
                                      "0006170D91945111325476F862700241020300627012415203000004"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray records = Records(r);
    ASSERT_EQ(records.size(), 1) << r.out.toStdString();
    const QJsonObject report = records[0].toObject();
    EXPECT_TRUE(report["text"].toString().endsWith("Short message received by the recipient"));
    EXPECT_EQ(report["note"].toString(), "TP-PI announces TP-UDL, which the report lacks");
    EXPECT_FALSE(report.contains("error"));
}

// Records are written as they are decoded: the first is out before the second goes in, and the
// whole output is the one compact JSON array it always was.
TEST(PduCli, JsonRecordsAreWrittenAsTheyAreDecoded) {
    TempProfile profile;
    QProcess p;
    p.start(QStringLiteral(MRSMS_CLI_BIN), {"--data-dir", profile.Dir(), "decode-pdu", "--json"});
    ASSERT_TRUE(p.waitForStarted());
    p.write("000405912143F500006221221103540005C8329BFD06\n");
    QByteArray out;
    // stdin is still open here, so the text can appear only if the program writes out a record
    // without waiting for the end of input. The pieces are gathered because one record may arrive
    // in several reads, and the loop gives up after 60 waits of at most a second.
    for (int i = 0; i < 60 && !out.contains("Hello"); ++i) {
        p.waitForReadyRead(1000);
        out += p.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("\"text\":\"Hello\"")) << out.toStdString();
    EXPECT_FALSE(out.contains("]")) << "the array is still open";
    p.write("0011000D91945111325476F80000A709F6303B4D06C9CB6C\n");
    // Closing stdin is the end of input, on which the program closes the array and exits; without
    // it, it would go on waiting for another line.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    out += p.readAllStandardOutput();
    const QJsonDocument doc = QJsonDocument::fromJson(out);
    ASSERT_TRUE(doc.isArray()) << out.toStdString();
    EXPECT_EQ(doc.array().size(), 2);
    // QJsonObject keeps its keys sorted, so equality with the parsed and rewritten document also
    // fixes the key order and the lack of spaces in the streamed records.
    EXPECT_EQ(out, doc.toJson(QJsonDocument::Compact) + "\n");
    EXPECT_EQ(doc.array()[1].toObject()["text"].toString(), "valid rel");

    const CliRun none = RunCli(profile, {"decode-pdu", "--json"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "[]\n");
}

// A received flash message is flagged as one.
TEST(PduCli, FlashAndServiceCodesDecode) {
    TempProfile profile;
    const CliRun r =
        RunCli(profile, {"decode-pdu", "--json", "000405912143F500106221221103540005C8329BFD06",
                         "000405811A32FB00006221221103540005C8329BFD06"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray records = Records(r);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()["flash"].toInt(), 1);
    EXPECT_EQ(records[1].toObject()["flash"].toInt(), 0);
    // The * and # are kept as part of the number. There is no plus to strip, so from and
    // fromNumber are the same.
    EXPECT_EQ(records[1].toObject()["fromNumber"].toString(), "*123#");
    EXPECT_EQ(records[1].toObject()["from"].toString(), "*123#");
}

TEST(PduCli, EncodesPartsThatDecodeBackToTheText) {
    TempProfile profile;
    CliRun r = RunCli(profile, {"encode-pdu", "--to", "+12345", "--text", "ABCDEFGH"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "00310005912143F50000A70841E19058341E91\n");

    r = RunCli(profile, {"encode-pdu", "--to", "0812", "--text", "ABCDEFGH", "--flash"});
    EXPECT_EQ(r.out, "003100048180210010A70841E19058341E91\n");

    // The braces and the euro sign cost two septets apiece, so the text is 150 + 6 + 1 + 60 = 217
    // septets, more than the 160 of a single SMS. The first part fills up among them, at 150 + 2 =
    // 152 after the opening brace, and a two-septet character must not be torn between the parts.
    const QString text =
        QString(150, QLatin1Char('a')) + QStringLiteral("{€} ") + QString(60, QLatin1Char('b'));
    r = RunCli(profile, {"encode-pdu", "--to", "+4915112345678", "--text", text, "--ref", "77"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const CliRun back = RunCli(profile, {"decode-pdu", "--json"}, r.out.toUtf8());
    ASSERT_EQ(back.code, 0) << back.err.toStdString();
    const QJsonArray parts = Records(back);
    ASSERT_EQ(parts.size(), 2);
    QString joined;
    for (int i = 0; i < 2; ++i) {
        const QJsonObject p = parts[i].toObject();
        EXPECT_EQ(p["linkRef"].toInt(), 77);
        EXPECT_EQ(p["linkSeq"].toInt(), i + 1);
        EXPECT_EQ(p["linkTotal"].toInt(), 2);
        // No contact has this number, so toName falls back to the number itself.
        EXPECT_EQ(p["toName"].toString(), "+4915112345678");
        joined += p["text"].toString();
    }
    EXPECT_EQ(joined, text);

    // Cyrillic is not in the GSM 7-bit alphabet, so the six letters go as 12 octets of UTF-16,
    // which with the 6-octet link header make 18, hex 12. --part builds just the second PDU of
    // three, from a text that is already one part's share.
    r = RunCli(profile,
               {"encode-pdu", "--to", "+12345", "--text", "Привет", "--part", "2/3", "--ref", "7"});
    EXPECT_EQ(r.out, "00710005912143F50008A712050003070302041F04400438043204350442\n");
}

// encode-pdu shows what sending would write: the same type of address, the same parts, the
// same refusals with the same reasons.
TEST(PduCli, EncodesAsSendingDoes) {
    TempProfile profile;
    // A linked part holds 152 of these characters and the part count is one octet, so 152 x 255 =
    // 38760 is the longest text; one more character would need part 256.
    const QString atLimit(152 * 255, 'a');
    // The rows sit on both sides of the rules: a bare number of four digits or with a leading 0
    // gets 81, one of five or more digits without it gets 91, and twenty digits pass where
    // twenty-one do not.
    const struct {
        QString to;
        QString text;
        int code;
        QString typeOrError; // the PDU's type of address, or what stderr says
        int parts = 1;
    } cases[] = {
        {"12345", "x", 0, "91"},
        {"62812345678", "x", 0, "91"},
        {"0812345678", "x", 0, "81"},
        {"1234", "x", 0, "81"},
        // A "+" makes the number international whatever its digits.
        {"+0812345678", "x", 0, "91"},
        {"+62812345678", "x", 0, "91"},
        {"0812-345 678", "x", 0, "81"}, // formatting, as typed in the To box
        {"12345678901234567890", "x", 0, "91"},
        {"123456789012345678901", "x", 1,
         "Cannot send to \"123456789012345678901\": the number is longer than 20 digits."},
        {"0811abc", "x", 1, "Cannot send to \"0811abc\": "},
        {"", "x", 1, "Cannot send to \"\": "},
        {"0811", atLimit, 0, "81", 255},
        {"0811", atLimit + "a", 1,
         "The message is too long: it would need 256 SMS, at most 255 can be linked."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        const CliRun r = RunCli(profile, {"encode-pdu", "--to", c.to, "--text", c.text});
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code != 0) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(c.typeOrError)) << r.err.toStdString();
            continue;
        }
        // The output has one PDU per line. Two hex digits make an octet, so the type of address,
        // with four octets before it, is at offset 8.
        const QStringList pdus = r.out.trimmed().split('\n');
        EXPECT_EQ(pdus.size(), c.parts);
        // 00 (no service centre), first octet, message reference, address length, type.
        EXPECT_EQ(pdus.first().mid(8, 2), c.typeOrError) << pdus.first().toStdString();
    }
}

TEST(PduCli, EncodeRefusesBadInput) {
    TempProfile profile;
    // Code 1 stands for a number or text that cannot be sent, 2 for an option that is missing or
    // out of range: a part beyond its total, a reference that does not fit an octet. In the third
    // row 200 Cyrillic letters need 400 octets, far over the 140 of the one part allowed.
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"--to", "12;34", "--text", "x"}, 1},
        {{"--to", "", "--text", "x"}, 1},
        {{"--to", "1", "--text", QString(200, QChar(0x416)), "--part", "1/1", "--ref", "1"}, 1},
        {{"--to", "1"}, 2},
        {{"--to", "1", "--text", "x", "--part", "3/2", "--ref", "1"}, 2},
        {{"--to", "1", "--text", "x", "--ref", "256"}, 2},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(profile, QStringList{"encode-pdu"} + c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST(PduCli, ControlCharactersOfADecodedTextNeverReachTheTerminalRaw) {
    TempProfile profile;
    // The encoder carries the control characters in a well-formed PDU, so here it is the printing
    // of a decoded text, not of an error, that has to escape them.
    const CliRun encoded =
        RunCli(profile, {"encode-pdu", "--to", "0812", "--text", QStringLiteral("\x1b[2JHi\x07")});
    ASSERT_EQ(encoded.code, 0) << encoded.err.toStdString();
    const QString pdu = encoded.out.trimmed().split('\n').first().trimmed();
    const CliRun decoded = RunCli(profile, {"decode-pdu", pdu});
    ASSERT_EQ(decoded.code, 0) << decoded.err.toStdString();
    EXPECT_FALSE(decoded.out.contains(QChar(0x1b)));
    EXPECT_FALSE(decoded.out.contains(QChar(0x07)));
    EXPECT_TRUE(decoded.out.contains("text: \\x1b[2JHi\\x07")) << decoded.out.toStdString();
}
