// SPDX-License-Identifier: GPL-3.0-or-later
// Messages and status reports that reach the phone while a client holds the line: stored,
// announced or handed over as AT+CNMI asked, as a handset does.
#include "PtyClient.h"
#include "VirtualPhone.h"
#include "phone/InboxDrop.h"
#include "phone/PduBuilder.h"
#include "phone/PhoneEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Most tests hand a PDU to an engine in memory and look at the bytes said on the line, at whether
// the state changed and at the indexes stored. Storing and announcing are separate steps, so a
// message can be in memory while an open prompt holds back its notice. Status reports depend on a
// clock that the test moves and on Tick. The last tests go through a drop folder, first with the
// whole program on a pty, then with InboxDrop alone and a callback that records what it hands
// over.
const QByteArray kSubmit = "00310005912143F50000A70841E19058341E91"; // to +12345

// Sender, service centre and time are fixed, so equal texts give equal PDUs and a test can build
// the expected one again. A class from 0 to 3 is patched into the finished PDU; -1 leaves the
// coding as built.
QByteArray Deliver(const QString& text, int dcsClass = -1) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+6281100000");
    d.sender = QStringLiteral("+6281234567");
    d.text = text;
    d.timestamp = {QDate(2027, 1, 3), QTime(1, 2, 3), 28};
    QByteArray pdu = PduBuilder::BuildDeliver(d);
    if (dcsClass >= 0) {
        // TP-DCS after the service centre (length and 6 octets), the first octet, the
        // 10-digit address (length, type, 5 octets) and TP-PID.
        const int dcs = 2 * (1 + 6 + 1 + 1 + 1 + 5 + 1);
        // Sixteen octets come before it, so the two hex digits at position 32 are replaced; class
        // 2 gives F2. These values still mean 7-bit text, so the message body need not change.
        pdu.replace(dcs, 2, QByteArray::number(0xF0 | dcsClass, 16).toUpper());
    }
    return pdu;
}

// The length that +CMT and AT+CMGS use: all octets without the service-centre part. The first
// octet gives the size of that part and is itself not counted, so a PDU starting with 06 loses
// seven.
int TpduLength(const QByteArray& pdu) {
    return pdu.size() / 2 - 1 - pdu.left(2).toInt(nullptr, 16);
}

// The expectations make sure that the setup was accepted. Otherwise a row that expects silence
// could pass with a refused AT+CNMI.
PhoneEngine EngineAfter(const QByteArray& setup, FaultPlan plan = FaultPlan()) {
    PhoneState state = PhoneState::Empty();
    state.smsc = QStringLiteral("+6281100000");
    PhoneEngine engine(state, plan);
    // This line is still echoed, so only the end of the answer is compared.
    EXPECT_TRUE(engine.Feed("ATE0\r").bytes.endsWith("OK\r\n"));
    if (!setup.isEmpty()) {
        EXPECT_TRUE(engine.Feed(setup + "\r").bytes.endsWith("\r\nOK\r\n")) << setup.constData();
    }
    return engine;
}

QList<int> Indexes(const PhoneEngine& engine, const QString& memory) {
    return engine.State().memories[memory].messages.keys();
}

TEST(IncomingMessage, IsStoredAnnouncedOrHandedOverAsCnmiAsks) {
    const QByteArray plain = Deliver("Hello");
    // The field before the comma is the sender's name, which the phone leaves empty.
    const QByteArray cmt =
        "\r\n+CMT: ," + QByteArray::number(TpduLength(plain)) + "\r\n" + plain + "\r\n";
    // The first two parameters of AT+CNMI decide most rows: the mode, where 0 keeps quiet, and the
    // routing, where 1 stores and announces, 2 hands over and 3 hands over class 3 only. In the
    // last row the second command leaves both out, so they stay 2 and 1 and the message is still
    // announced.
    struct Row {
        const char* what;
        QByteArray setup;
        QByteArray pdu;
        QByteArray said;
        QList<int> stored; // indexes in ME afterwards
    } rows[] = {
        {"no AT+CNMI: stored, nothing said", "", plain, "", {1}},
        {"ModemManager's 2,1,2,1,0", "AT+CNMI=2,1,2,1,0", plain, "\r\n+CMTI: \"ME\",1\r\n", {1}},
        {"routed to the terminal", "AT+CNMI=2,2", plain, cmt, {}},
        {"routed, but class 2 belongs to the SIM",
         "AT+CNMI=2,2",
         Deliver("Hello", 2),
         "\r\n+CMTI: \"ME\",1\r\n",
         {1}},
        {"class 3 routed under mt 3",
         "AT+CNMI=1,3",
         Deliver("Hello", 3),
         "\r\n+CMT: ," + QByteArray::number(TpduLength(plain)) + "\r\n" + Deliver("Hello", 3) +
             "\r\n",
         {}},
        {"class 1 stored under mt 3",
         "AT+CNMI=1,3",
         Deliver("Hello", 1),
         "\r\n+CMTI: \"ME\",1\r\n",
         {1}},
        {"mode 0 keeps quiet and stores what it would route", "AT+CNMI=0,2", plain, "", {1}},
        {"omitted parameters keep theirs",
         "AT+CNMI=2,1;+CNMI=,,,,1",
         plain,
         "\r\n+CMTI: \"ME\",1\r\n",
         {1}},
    };
    for (const Row& row : rows) {
        // A new engine for each row, so a stored message has index 1 every time.
        PhoneEngine engine = EngineAfter(row.setup);
        const EngineOutput out = engine.Receive(row.pdu);
        EXPECT_EQ(out.bytes, row.said) << row.what;
        // A message handed over to the terminal leaves no trace in the phone, so nothing needs
        // saving.
        EXPECT_EQ(out.stateChanged, !row.stored.isEmpty()) << row.what;
        EXPECT_EQ(Indexes(engine, "ME"), row.stored) << row.what;
    }
}

TEST(IncomingMessage, GoesToTheReceiveMemoryAndIsReadThere) {
    // The third memory named by AT+CPMS is the one that receives. All three are set, because
    // AT+CMGR reads from the first.
    PhoneEngine engine = EngineAfter("AT+CPMS=\"SM\",\"SM\",\"SM\";+CNMI=2,1;+CMEE=1");
    engine.Receive(Deliver("one"));
    EXPECT_EQ(engine.Receive(Deliver("two")).bytes, QByteArray("\r\n+CMTI: \"SM\",2\r\n"));
    const QByteArray read = engine.Feed("AT+CMGR=2\r").bytes;
    // Status 0 is a received message not read before.
    EXPECT_TRUE(read.startsWith("\r\n+CMGR: 0,,")) << read.constData();
    EXPECT_TRUE(read.contains(Deliver("two"))) << read.constData();
}

TEST(IncomingMessage, WaitsForAnOpenPromptAndComesAfterItsAnswer) {
    PhoneEngine engine = EngineAfter("AT+CNMI=2,1");
    EXPECT_EQ(engine.Feed("AT+CMGS=18\r").bytes, QByteArray("\r\n> "));
    EngineOutput out = engine.Receive(Deliver("Hello"));
    EXPECT_TRUE(out.bytes.isEmpty());
    EXPECT_TRUE(out.stateChanged); // stored at once, announced later
    out = engine.Feed(kSubmit + "\x1A");
    // The notice follows the complete answer to the send. Inside it, a client waiting for +CMGS
    // would have to sort out a foreign line.
    EXPECT_EQ(out.bytes, QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n\r\n+CMTI: \"ME\",1\r\n"));
}

TEST(IncomingMessage, AFullMemoryOrABrokenPduIsRefusedWithTheReason) {
    PhoneEngine engine = EngineAfter("AT+CPMS=\"SM\",\"SM\",\"SM\";+CNMI=2,1");
    // Twenty messages fill the SIM memory of the empty state, so the next one finds no place.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(engine.Receive(Deliver("fill")).stateChanged);
    EngineOutput out = engine.Receive(Deliver("one too many"));
    EXPECT_TRUE(out.bytes.isEmpty());
    EXPECT_FALSE(out.stateChanged);
    // The refusal is reported beside the line, not on it: the client sees no bytes.
    EXPECT_EQ(out.diagnostics, QStringList{"message refused: memory SM is full (+CMS ERROR: 322)"});
    // The first octet promises seven for the service centre but only three follow, so nothing is
    // left for the message.
    out = engine.Receive("07912618");
    EXPECT_FALSE(out.stateChanged);
    ASSERT_EQ(out.diagnostics.size(), 1);
    EXPECT_TRUE(out.diagnostics[0].contains("no TPDU")) << out.diagnostics[0].toStdString();
}

TEST(IncomingMessage, CnmiReadsBackAndRefusesWhatItDoesNotOffer) {
    PhoneEngine engine = EngineAfter("AT+CNMI=2,1,2,1,0");
    EXPECT_EQ(engine.Feed("AT+CNMI?\r").bytes, QByteArray("\r\n+CNMI: 2,1,2,1,0\r\n\r\nOK\r\n"));
    // In turn: mode, routing, broadcast and status report values that are not offered, a sixth
    // parameter, and something that is no number.
    for (const QByteArray& bad : {QByteArray("AT+CNMI=3\r"), QByteArray("AT+CNMI=2,4\r"),
                                  QByteArray("AT+CNMI=2,1,1\r"), QByteArray("AT+CNMI=2,1,0,3\r"),
                                  QByteArray("AT+CNMI=2,1,0,0,0,0\r"), QByteArray("AT+CNMI=x\r")})
        EXPECT_EQ(engine.Feed(bad).bytes, QByteArray("\r\n+CMS ERROR: 303\r\n")) << bad.constData();
    // A refused command leaves all five settings as they were, even where its first values were
    // good.
    EXPECT_EQ(engine.Feed("AT+CNMI?\r").bytes, QByteArray("\r\n+CNMI: 2,1,2,1,0\r\n\r\nOK\r\n"));
    // ATZ takes effect before the next command of the same line, which already reads the zeros.
    EXPECT_EQ(engine.Feed("ATZ;+CNMI?\r").bytes, QByteArray("\r\n+CNMI: 0,0,0,0,0\r\n\r\nOK\r\n"));
}

// A status report that falls due while nobody types comes on the phone's own tick.
TEST(IncomingMessage, StatusReportFollowsDs) {
    struct Row {
        const char* what;
        QByteArray setup;
        QByteArray saidStart; // what the announcement starts with ("" for none)
        bool stored;
    } rows[] = {
        {"ds 0: filed quietly", "AT+CNMI=2,1,0,0", "", true},
        {"ds 1: handed over", "AT+CNMI=2,1,0,1", "\r\n+CDS: 22\r\n06912618010000", false},
        {"ds 2: filed and announced", "AT+CNMI=2,1,0,2", "\r\n+CDSI: \"ME\",1\r\n", true},
    };
    for (const Row& row : rows) {
        // The report falls due 30 seconds after the send: the tick at 29 seconds must be silent
        // and the one at 30 brings it.
        QStringList args{"--status-reports", "00:30"};
        FaultPlan plan;
        QString error;
        ASSERT_TRUE(FaultPlan::Parse(&args, &plan, &error)) << error.toStdString();
        PhoneEngine engine = EngineAfter(row.setup, plan);
        QDateTime now(QDate(2027, 1, 3), QTime(1, 0, 0), Qt::UTC);
        engine.SetClock([&now] { return now; });
        engine.Feed("AT+CMGS=18\r");
        // The first octet after the service centre, 31, includes the bit that asks for a status
        // report.
        engine.Feed(kSubmit + "\x1A");
        now = now.addSecs(29);
        EXPECT_TRUE(engine.Tick().bytes.isEmpty()) << row.what;
        now = now.addSecs(1);
        const EngineOutput out = engine.Tick();
        EXPECT_TRUE(out.bytes.startsWith(row.saidStart))
            << row.what << ": " << out.bytes.constData();
        // Every text starts with an empty one, so the check above proves nothing for the quiet
        // row; this one does.
        EXPECT_EQ(out.bytes.isEmpty(), QByteArray(row.saidStart).isEmpty()) << row.what;
        EXPECT_EQ(Indexes(engine, "ME").size(), row.stored ? 1 : 0) << row.what;
        // A report is used up once delivered, so another tick at the same time must add nothing.
        EXPECT_TRUE(engine.Tick().bytes.isEmpty()) << row.what << ": said twice";
    }
}

// The program on the pty: the phone announces a file dropped into its folder.
TEST(IncomingMessage, DroppedFileIsAnnouncedOnTheLine) {
    QTemporaryDir inbox;
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--inbox-drop", inbox.path()});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    PtyClient line(phone.Device());
    ASSERT_TRUE(line.Write("ATE0;+CNMI=2,1\r"));
    ASSERT_TRUE(line.ReadUntil({"OK\r\n"}).endsWith("OK\r\n"));
    // Written under a name the phone does not take and renamed when complete, so that a scan
    // cannot pick up half a file.
    QFile file(inbox.filePath("m.tmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: +6281234567\n\nHello");
    file.close();
    ASSERT_TRUE(QFile::rename(file.fileName(), inbox.filePath("m.txt")));
    EXPECT_EQ(line.ReadUntil({"\r\n+CMTI: \"ME\",1\r\n"}, 5000),
              QByteArray("\r\n+CMTI: \"ME\",1\r\n"));
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{1});
    // The file is removed once taken, otherwise the next scan would deliver it again.
    EXPECT_TRUE(QDir(inbox.path()).isEmpty());
}

class InboxFolder : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper, not the test that called it.
    void Put(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Has to be declared before the drop, whose initializer reads the path; members are built in
    // order of declaration.
    QTemporaryDir dir;
    QByteArrayList delivered;
    QStringList log;
    InboxDrop drop{dir.path(),
                   [this](const QByteArray& pdu, QString*) {
                       delivered.append(pdu);
                       // True tells the drop that the phone has accepted the message.
                       return true;
                   },
                   [this](const QString& line) { log.append(line); }};
};

TEST_F(InboxFolder, TakesPduAndTextFilesInNameOrderAndLeavesOthers) {
    const QByteArray one = Deliver("one"), two = Deliver("two");
    // Put down before a.pdu to show that names set the order, not the time of writing. The comment
    // line, the lower case and the blank lines must not reach the phone.
    Put("b.pdu", "# the second file\n" + two.toLower() + "\r\n\n");
    Put("a.pdu", one + "\n" + one + "\n");
    Put("c.txt", "From: +6281234567\r\nSubject: ignored\r\n\r\nHello \xE2\x82\xAC\n");
    Put("d.pdu.tmp", one);
    // A text file names only the sender, so the service centre has to come from here.
    drop.SetServiceCentre(QStringLiteral("+6281100000"));
    // Without spacing one scan hands over all four messages.
    drop.SetSpacing(0);
    drop.Scan();
    ASSERT_EQ(delivered.size(), 4) << log.join('\n').toStdString();
    EXPECT_EQ(delivered.mid(0, 3), (QByteArrayList{one, one, two}));
    // The euro sign is in the GSM alphabet's extension: seven bits, escaped.
    EXPECT_TRUE(delivered[3].startsWith("069126180100000"));
    // From +6281234567, TP-PID 00, TP-DCS 00 (7-bit), 8 septets: "Hello " and the escaped euro.
    EXPECT_TRUE(delivered[3].contains("0A912618325476000072")) << delivered[3].constData();
    // Eight septets of 7 bits fill exactly the seven octets after the length 08.
    EXPECT_TRUE(delivered[3].endsWith("08C8329BFD066DCA")) << delivered[3].constData();
    EXPECT_EQ(Files(), QStringList{"d.pdu.tmp"});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(InboxFolder, HandsOverOneMessageASecondAndRefusalsAreLogged) {
    int calls = 0;
    InboxDrop spaced(
        dir.path(),
        [&calls](const QByteArray&, QString* why) {
            *why = QStringLiteral("memory ME is full");
            // Never true: it counts the call and refuses the message in one expression.
            return ++calls < 0;
        },
        [this](const QString& line) { log.append(line); });
    Put("a.pdu", Deliver("one") + "\n" + Deliver("two") + "\n");
    spaced.Scan();
    // Follows at once, so the second message is still waiting for its turn and the callback has
    // run only once.
    spaced.Scan();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Files().isEmpty()); // taken at once, handed over in turn
    EXPECT_EQ(log, QStringList{"a message of a.pdu is refused: memory ME is full"});
}

TEST_F(InboxFolder, AFileThatIsNoMessageIsSetAsideWithTheReason) {
    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
    } rows[] = {
        {"hex.pdu", Deliver("ok") + "\n0791261801000004zz\n", "line 2 is not an even run of hex"},
        {"empty.pdu", "# nothing\n", "holds no PDU"},
        {"header.txt", "From: +6281234567\nHello", "no blank line"},
        {"sender.txt", "To: +6281234567\n\nHello", "no From: line"},
        {"long.txt", "From: +6281234567\n\n" + QByteArray(161, 'x'), "does not fit one message"},
    };
    for (const auto& row : rows)
        Put(row.name, row.content);
    drop.Scan();
    // The first line of hex.pdu is a good message, yet it is not delivered either: a file is taken
    // whole or not at all.
    EXPECT_TRUE(delivered.isEmpty());
    ASSERT_EQ(log.size(), 5);
    for (const auto& row : rows) {
        // The new ending keeps the file for whoever dropped it and out of later scans.
        EXPECT_TRUE(Files().contains(QString(row.name) + ".bad")) << row.name;
        EXPECT_TRUE(log.join('\n').contains(QString(row.name) + " is not a message: ")) << row.name;
        EXPECT_TRUE(log.join('\n').contains(row.reason)) << row.reason;
    }
}

} // namespace
