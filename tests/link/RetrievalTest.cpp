// SPDX-License-Identifier: GPL-3.0-or-later
// Retrieval end to end against the virtual phone on a pseudo-terminal.
#include "RetrievalFixture.h"
#include "TranscriptDevice.h"
#include "link/devices/DeviceRegistry.h"

#include <QProcess>
#include <QTcpServer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace LinkPdus;

namespace {

TEST_F(RetrievalTest, BothStoragesJoinedDeduplicatedAndFiled) {
    // Parts of one message spread over both storages; Ann's message listed in both.
    VirtualPhone phone(
        VirtualPhone::State(Messages({{1, kAnn}, {2, kPart1}, {5, kPart3}, {6, kReport}}),
                            Messages({{1, kPart2}, {2, kAnn}, {3, kBudi}})));
    QJsonObject state = phone.ReadState();
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // The SUBMIT is stored as sent (status 3) in the phone memory.
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n)) << ui.BoxTexts().join('|').toStdString();
    // Seven listed entries make four records: Ann's message counts once though both memories hold
    // it, the three parts become one text, and Budi's message and the report add one each.
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(ui.boxes.isEmpty());
    const QStringList inbox = Texts(Folder::Inbox());
    EXPECT_EQ(inbox.count(QStringLiteral("Hello from Ann")), 1);
    EXPECT_TRUE(inbox.contains(QStringLiteral("Part one, part two, part three.")));
    EXPECT_TRUE(inbox.contains(QStringLiteral("Meeting at nine")));
    EXPECT_EQ(store.Count(), 4);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("there's 4 new SMS"));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("processing SMS :  5")));
    EXPECT_EQ(recSounds, 1);
    EXPECT_EQ(newSounds, 1);
    // Saved, and nothing deleted without isHapus.
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    // A second document on the same paths sees only what is in the file, so this checks the save
    // and not the records in memory.
    ASSERT_TRUE(reloaded.LoadStore());
    EXPECT_EQ(reloaded.Count(), 4);
    EXPECT_EQ(phone.MessageIndexes("ME"), (QList<int>{1, 2, 5, 6}));
    EXPECT_TRUE(Log().startsWith(QStringLiteral("Open connection=") + phone.Device()));
    EXPECT_TRUE(Log().endsWith(QStringLiteral("Read SMS successfull")));

    // A second retrieval finds everything stored already.
    ASSERT_TRUE(Receive(phone, &n));
    // Nothing was deleted, so the same seven entries are listed again and every one is recognised,
    // the joined parts included.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(store.Count(), 4);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("there's 0 new SMS"));
    // The sound for new messages stays at one: a run that brings nothing new does not play it.
    EXPECT_EQ(newSounds, 1);
}

// The phone is listed while the store file is still being read: the retrieval waits for the
// records only when it files what it read, and its duplicate test then sees them all.
TEST_F(RetrievalTest, ThePhoneIsListedWhileTheStoreLoads) {
    VirtualPhone first(VirtualPhone::State(Messages({{1, kAnn}}), {}));
    ASSERT_TRUE(first.Start()) << first.Error().toStdString();
    ASSERT_TRUE(Receive(first));
    ASSERT_EQ(store.Count(), 1);

    VirtualPhone phone(VirtualPhone::State(Messages({{1, kAnn}, {3, kBudi}}), {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    std::atomic<bool> listing{false};
    std::atomic<bool> loadedAfterListing{false};
    OperationControl progress([&listing](const OperationProgress& p) {
        if (p.step.startsWith(QLatin1String("Reading")))
            listing = true;
    });
    control = &progress;
    CMarvosa_smsDoc later(profile.Paths(), ui);
    later.SetLoadHook([&] {
        // Held back until the phone is being listed; a retrieval that waited for the load
        // first would keep it here until the deadline.
        for (int waited = 0; !listing && waited < 20000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loadedAfterListing = listing.load();
    });
    later.StartLoad();
    int n = -1;
    ASSERT_TRUE(ReceiveInto(later, phone.Device(), &n)) << failure.toStdString();
    EXPECT_TRUE(loadedAfterListing);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(later.Count(), 2);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
}

TEST_F(RetrievalTest, SentMessageFoundInPhoneGoesToSentOnce) {
    // Stored with status 3 instead of the default 1. Deleting is off, so the second run lists the
    // same message again and has to find it in the store.
    VirtualPhone phone(VirtualPhone::State(Messages({{4, kSubmit}}, 3), {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Texts(Folder::Sent()), QStringList{"See you at noon"});
    ASSERT_TRUE(Receive(phone, &n));
    EXPECT_EQ(n, 0);
}

TEST_F(RetrievalTest, MissingPartLeavesShorterTextAndOtherSenderIsNotJoined) {
    VirtualPhone phone(
        VirtualPhone::State(Messages({{1, kPart1}, {2, kPart3}, {3, kOtherRef}}), {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    ASSERT_TRUE(Receive(phone));
    // Three entries give two records. The parts that did come are joined in order with no mark for
    // the missing second one, and the message from another sender stays on its own though its
    // reference is the same.
    EXPECT_EQ(store.Count(), 2);
    EXPECT_TRUE(Texts().contains(QStringLiteral("Part one, part three.")));
    EXPECT_TRUE(Texts().contains(QStringLiteral("Other sender same ref")));
}

TEST_F(RetrievalTest, PhoneWithoutMessageMemoryStillGivesSimMessages) {
    QJsonObject state = VirtualPhone::State({}, Messages({{7, kBudi}}));
    QJsonObject memories = state.value("memories").toObject();
    // Works on a copy, which is why memories is put back into state afterwards. The phone then has
    // no ME at all, unlike one whose ME is merely empty.
    memories.remove("ME");
    state["memories"] = memories;
    VirtualPhone phone(state);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n));
    EXPECT_EQ(n, 1);
    // A memory that cannot be selected is noted in the log and passed over. The run still succeeds
    // because the SIM could be read.
    EXPECT_TRUE(Log().contains(QStringLiteral("Phone doesnt support AT+CPMS=\"ME\"")));
}

TEST_F(RetrievalTest, EmptyStorageIsNotListed) {
    VirtualPhone phone(VirtualPhone::State({}, {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n));
    EXPECT_EQ(n, 0);
    // One line for each memory. The count comes with the answer to AT+CPMS, so a 0 makes the
    // listing needless.
    EXPECT_EQ(Log().count(QStringLiteral("SMS count=0")), 2);
    EXPECT_FALSE(Log().contains(QStringLiteral("AT+CMGL=4")));
    EXPECT_FALSE(profile.Read("MarvosaSms.dat").size() > 0);
}

TEST_F(RetrievalTest, DeletesOnlyWhatIsSafeInTheStoreFile) {
    SetHapus();
    VirtualPhone phone(VirtualPhone::State(Messages({{2, kAnn}, {5, kBudi}, {7, kNational}}),
                                           Messages({{3, kBroken}, {4, kPart1}})));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    // The PDU that could not be read stays on the phone, and the user is told which it is.
    EXPECT_FALSE(Receive(phone, &n));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(phone.MessageIndexes("ME").isEmpty());
    EXPECT_EQ(phone.MessageIndexes("SM"), QList<int>{3});
    EXPECT_TRUE(Log().contains(QStringLiteral("could not be decoded")));
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("1 message could not be read and stays on the phone: SMS 3 in SM (PDU ")))
        << failure.toStdString();
    EXPECT_EQ(ui.statuses.last(), failure);
    const int first = ui.statuses.indexOf(QStringLiteral("deleting SMS :1"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(ui.statuses.mid(first, 3),
              (QStringList{"deleting SMS :1", "deleting SMS :2", "deleting SMS :3"}));
    EXPECT_TRUE(Log().contains(QStringLiteral("AT+CMGD=2\r\n")));
    EXPECT_TRUE(Log().contains(QStringLiteral("AT+CMGD=7")));
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    EXPECT_EQ(reloaded.Count(), 4);
}

TEST_F(RetrievalTest, TheLogHoldsEachListedEntryOnce) {
    VirtualPhone phone(VirtualPhone::State(Messages({{2, kAnn}, {5, kBudi}, {7, kNational}}), {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    ASSERT_TRUE(Receive(phone)) << failure.toStdString();
    const QString log = Log();
    // The SIM holds nothing and is not listed.
    EXPECT_EQ(log.count(QStringLiteral("AT+CMGL=4")), 1);
    int number = 0;
    // The log numbers the PDUs by their place in the listing, starting at 1, while +CMGL carries
    // the phone's index. Budi's message is therefore index 5 but PDU.2.
    for (const auto& [index, pdu] : {std::pair{2, kAnn}, {5, kBudi}, {7, kNational}}) {
        ++number;
        EXPECT_EQ(log.count(QStringLiteral("+CMGL: %1,").arg(index)), 1) << index;
        EXPECT_EQ(log.count(QString::fromLatin1(pdu)), 1) << index;
        EXPECT_TRUE(log.contains(QStringLiteral("PDU.%1:%2").arg(number).arg(pdu))) << index;
    }
    EXPECT_FALSE(log.contains(QStringLiteral("<CR><LF>")));
}

// A store that cannot be written: every save fails part-way.
class FailingSink : public ByteSink {
public:
    // Turns down the first write already, so no save that goes through this sink can succeed.
    bool Write(const char*, qint64) override { return false; }
};

TEST_F(RetrievalTest, NothingIsDeletedWhenTheStoreCannotBeSaved) {
    SetHapus();
    // The filter is given the real sink and ignores it, so nothing is passed on to the store file.
    // With SetHapus on, only the failed save can be what keeps the messages on the phone.
    store.SetSaveFilter([](ByteSink&) { return std::make_unique<FailingSink>(); });
    VirtualPhone phone(VirtualPhone::State(Messages({{1, kAnn}, {2, kBudi}}), {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Receive(phone));
    EXPECT_EQ(phone.MessageIndexes("ME"), (QList<int>{1, 2}));
}

TEST_F(RetrievalTest, HangUpInTheListingEndsAtOnceAndDeletesNothing) {
    SetHapus();
    VirtualPhone phone(VirtualPhone::State(Messages({{1, kAnn}, {2, kBudi}, {3, kNational}}), {}),
                       {"--hangup-after", "1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Receive(phone));
    // Not the text of a link that could not be opened: this one was open and went away.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The connection to the mobilephone was lost: the device "
                                         "went away."});
    EXPECT_EQ(ui.boxes.first().caption, QStringLiteral("Error"));
    // The failure text names the memory being read when the line went, which the box does not
    // tell.
    EXPECT_TRUE(failure.contains(QStringLiteral("the phone memory (ME)"))) << failure.toStdString();
    EXPECT_TRUE(ui.statuses.contains("Connection lost: the device went away"))
        << ui.statuses.join('|').toStdString();
    EXPECT_EQ(Log().count(QString::fromLatin1(kAnn)), 1);
    // The entry read before the line went is kept; nothing leaves the phone.
    EXPECT_EQ(Texts(), QStringList{"Hello from Ann"});
    EXPECT_EQ(phone.MessageIndexes("ME"), (QList<int>{1, 2, 3}));
}

// The same hang-up played on the injected clock: a line that goes away costs no wait.
TEST_F(RetrievalTest, HangUpInTheListingCostsNoWait) {
    SetHapus();
    // Time on this clock does not follow the real one, so any wait the connection made would show
    // up in the reading at the end.
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    QString error;
    // A "program" line is what the connection has to send and a "phone" line is the answer.
    // AT+CPMS reports two messages: the first entry comes whole, with %1 replaced by Ann's PDU,
    // and the second breaks off after 0791, just before the hang-up.
    const auto player = TranscriptPlayer::FromText(
        QStringLiteral("program AT<CR>\nphone <CR><LF>OK<CR><LF>\n"
                       "program AT+CGMI<CR>\nphone <CR><LF>Maker<CR><LF><CR><LF>OK<CR><LF>\n"
                       "program AT+GMM<CR>\nphone <CR><LF>Model<CR><LF><CR><LF>OK<CR><LF>\n"
                       "program AT+CMGF=0<CR>\nphone <CR><LF>OK<CR><LF>\n"
                       "program AT+CPMS=\"ME\"<CR>\n"
                       "phone <CR><LF>+CPMS: 2,50,2,50,2,50<CR><LF><CR><LF>OK<CR><LF>\n"
                       "program AT+CMGL=4<CR>\n"
                       "phone <CR><LF>+CMGL: 1,1,,27<CR><LF>%1<CR><LF>+CMGL: 2,1,,28<CR><LF>0791\n"
                       "wait 100\nhangup\n")
            .arg(QString::fromLatin1(kAnn)),
        fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    // Ties the device prefix to this player, so that SetDevice with "transcript:hangup" opens the
    // script instead of a real device.
    player->RegisterAs(QStringLiteral("transcript:"));
    CSMSConnection replayed(profile.Paths(), ui, fake);
    replayed.SetDevice(QStringLiteral("transcript:hangup"));
    EXPECT_FALSE(replayed.ReadMessages(store));
    // The registry outlives this test, so the prefix is taken out again. Only an EXPECT stands
    // between the two calls, and it does not return early, so this line is reached even when the
    // run goes wrong.
    DeviceRegistry::Unregister(QStringLiteral("transcript:"));
    // Shows that the script was played to its end. A run that stopped earlier would also return
    // false, but not because of the hang-up.
    EXPECT_TRUE(player->Finished()) << player->Errors().join('|').toStdString();
    // The phone's own 100 ms before it went, and no time-out after.
    EXPECT_EQ(fake.MonotonicMs(), 100);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The connection to the mobilephone was lost: the device "
                                         "went away."});
    EXPECT_EQ(Texts(), QStringList{"Hello from Ann"});
    // The log tells where the line went: the entry whole, then the line it broke off in.
    EXPECT_EQ(Log().count(QString::fromLatin1(kAnn)), 1);
    EXPECT_TRUE(Log().contains(QStringLiteral("+CMGL: 2,1,,28")));
    EXPECT_TRUE(Log().contains(QStringLiteral("Listing cut short in: 0791")))
        << Log().toStdString();
}

TEST_F(RetrievalTest, UnsolicitedLinesAndNoiseBetweenRepliesAreSkipped) {
    VirtualPhone phone(VirtualPhone::State(Messages({{1, kAnn}}), Messages({{1, kBudi}})),
                       {"--urc", "2:RING", "--urc-every", "3:+CMTI: \"SM\",2", "--garbage", "4"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n)) << ui.BoxTexts().join('|').toStdString();
    // Two messages were stored and two are counted: the +CMTI notices name an SMS in SM but add
    // nothing to the result.
    EXPECT_EQ(n, 2);
}

struct FailureCase {
    const char* name;
    QStringList faults;
    QString box; // the one message the user sees
};

class RetrievalFailures : public RetrievalTest,
                          public ::testing::WithParamInterface<FailureCase> {};

// The faults strike before any message has been listed, so the store stays empty and Ann's message
// stays on the phone even with deleting switched on.
TEST_P(RetrievalFailures, EndWithTheirMessageAndTheLinkClosed) {
    const FailureCase& c = GetParam();
    SetHapus();
    VirtualPhone phone(VirtualPhone::State(Messages({{1, kAnn}}), {}), c.faults);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    EXPECT_FALSE(Receive(phone));
    EXPECT_EQ(ui.BoxTexts(), QStringList{c.box});
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{1});
}

// The commands go out in the order AT, AT+CGMI, AT+GMM, AT+CMGF=0. A phone silent after one answer
// therefore leaves AT+CGMI waiting, and one silent after three leaves AT+CMGF=0 waiting, each with
// its own time-out text.
const FailureCase kFailures[] = {
    {"AtRefused", {"--error", "AT"}, "Error while writing AT command to mobile phone."},
    {"AtCmsError", {"--cms-error", "500:AT"}, "+CMS ERROR: 500"},
    {"SilentBeforeFormat",
     {"--silent-after", "3"},
     "Timeout, there's no response from mobilephone"},
    {"SilentAfterAt", {"--silent-after", "1"}, "Timeout 1, no response from mobilephone."},
    {"ModelRefused", {"--error", "AT+CGMI"}, "Invalid command."},
    {"ModelCmeError", {"--cme-error", "10:AT+GMM"}, "Invalid command."},
};

INSTANTIATE_TEST_SUITE_P(Rows, RetrievalFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RetrievalTest, DeviceThatCannotBeOpened) {
    CSMSConnection link(profile.Paths(), ui, clock);
    link.SetDevice(QStringLiteral("/dev/no-such-phone"));
    EXPECT_FALSE(link.ReadMessages(store));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"fail opening the connection, check your "
                                         "bluetooth/distance between your PDA and mobilephone."});
    EXPECT_EQ(ui.boxes.first().caption, QStringLiteral("Error"));
    // The box is the same for every link failure; the status line names this one.
    EXPECT_TRUE(ui.statuses.last().startsWith("Cannot open /dev/no-such-phone: "))
        << ui.statuses.join('|').toStdString();
}

// "Invalid memory index" is what several phones answer when a memory holds nothing: empty, not
// a failure, when the storage answer gave no count (after a count it fails: RetrievalRefusals).
TEST_F(RetrievalTest, ListingAnsweredWithCms321WithoutACountIsAnEmptyMemory) {
    QStringList commands;
    ScriptedPhone scripted([&commands](const QByteArray& command) -> QByteArray {
        commands.append(QString::fromLatin1(command));
        if (command == "AT+CMGL=4") {
            return "\r\n+CMS ERROR: 321\r\n";
        }
        return command == "AT+CGMI"  ? QByteArray("\r\nMaker\r\n\r\nOK\r\n")
               : command == "AT+GMM" ? QByteArray("\r\nModel\r\n\r\nOK\r\n")
                                     : QByteArray("\r\nOK\r\n");
    });
    int n = -1;
    EXPECT_TRUE(ReceiveFrom(scripted.Device(), &n)) << failure.toStdString();
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(commands.filter(QStringLiteral("AT+CMGL=4")).size(), 2);
}

// Answers of a plain phone without echo; the storage and listing answers come from the test.
QByteArray BasicAnswer(const QByteArray& command) {
    // The maker and model queries need a line of text before their OK. Every other command gets a
    // bare OK, so a test has to answer AT+CPMS and AT+CMGL itself if it wants counts or entries.
    if (command == "AT+CGMI") {
        return "\r\nMaker\r\n\r\nOK\r\n";
    }
    if (command == "AT+GMM") {
        return "\r\nModel\r\n\r\nOK\r\n";
    }
    return "\r\nOK\r\n";
}

TEST_F(RetrievalTest, StorageAnswerWithoutOkStopsTheRetrieval) {
    ScriptedPhone scripted([](const QByteArray& command) -> QByteArray {
        if (command.startsWith("AT+CPMS")) {
            // The counts are well formed, but the line after them is not OK. That line decides:
            // the run stops and the box quotes it.
            return "\r\n+CPMS: 1,50,1,50,1,50\r\n\r\nSTORAGE BUSY\r\n";
        }
        return BasicAnswer(command);
    });
    CSMSConnection link(profile.Paths(), ui, clock);
    link.SetDevice(scripted.Device());
    EXPECT_FALSE(link.ReadMessages(store));
    EXPECT_EQ(
        ui.BoxTexts(),
        QStringList{"Error while reading from mobilephone Message Store,respon:STORAGE BUSY"});
}

// A listing cut short used to count as complete: "0 new SMS"-like success, exit 0, and the
// rest of the storage never read.
TEST_F(RetrievalTest, ListingCutShortByTimeOutFailsButKeepsTheCompleteEntries) {
    SetHapus();
    QStringList commands;
    auto scripted =
        std::make_unique<ScriptedPhone>([&commands](const QByteArray& command) -> QByteArray {
            commands.append(QString::fromLatin1(command));
            if (command == "AT+CPMS=\"ME\"") {
                // The 2 reported here is the "2 messages" in the expected failure. One entry
                // arrives whole, hence "after 1 of 2".
                return "\r\n+CPMS: 2,50,2,50,2,50\r\n\r\nOK\r\n";
            }
            if (command == "AT+CMGL=4") {
                // The second entry never ends: the phone falls silent in its PDU.
                return QByteArray("\r\n+CMGL: 4,1,,27\r\n") + kAnn +
                       "\r\n+CMGL: 9,1,,28\r\n07916218";
            }
            return BasicAnswer(command);
        });
    int n = -1;
    EXPECT_FALSE(ReceiveFrom(scripted->Device(), &n));
    scripted.reset(); // its thread has ended: commands may be read
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Texts(), QStringList{"Hello from Ann"});
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    // The complete entry is in the store file too, not just in memory, although the run failed.
    EXPECT_EQ(reloaded.Count(), 1);
    EXPECT_EQ(failure, QStringLiteral("Reading the phone memory (ME) failed: the listing stopped "
                                      "without its OK after 1 of 2 messages (no answer)"));
    EXPECT_EQ(ui.statuses.last(), failure);
    EXPECT_TRUE(Log().contains(failure));
    EXPECT_FALSE(Log().contains(QStringLiteral("Read SMS successfull")));
    EXPECT_TRUE(ui.SawBox(
        QStringLiteral("Error while reading from mobilephone Message Store,respon:no answer")));
    // A line that fell silent is not trusted with deletes; the SIM is not asked either.
    EXPECT_FALSE(commands.join('|').contains(QStringLiteral("AT+CMGD")));
    // Nothing with "SM" in it was sent, so the run ended at the first memory and did not try the
    // second on a silent line.
    EXPECT_FALSE(commands.join('|').contains(QStringLiteral("\"SM\"")));
}

// mrsms-phone on 127.0.0.1, reached as "tcp:127.0.0.1:PORT".
class TcpPhone {
public:
    // The state file is written and closed before the process starts, because mrsms-phone reads
    // its memories from it.
    TcpPhone(const QJsonObject& state, const QStringList& faults) {
        QFile f(m_dir.filePath("phone.json"));
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(state).toJson());
        f.close();
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe is closed again before the phone
        // starts, or the phone could not listen on that port.
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        m_process.start(QStringLiteral(MRSMS_PHONE_BIN),
                        QStringList{"--state", f.fileName(), "--tcp", QString::number(m_port)} +
                            faults);
        // Waits up to ten seconds for the phone to print "ready". Connecting earlier could fail
        // because nobody listens yet, so tests check Ready() first.
        m_ready = m_process.waitForReadyRead(10000) &&
                  m_process.readAllStandardOutput().startsWith("ready");
    }
    // Asks the process to end and gives it five seconds, then kills it. The last wait collects the
    // killed process before QProcess itself is destroyed.
    ~TcpPhone() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Ready() const { return m_ready; }
    QString Device() const { return QStringLiteral("tcp:127.0.0.1:%1").arg(m_port); }

private:
    // Holds phone.json and removes it with the object, by which time the destructor has already
    // ended the process that uses it.
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
};

TEST_F(RetrievalTest, OverTcpAndItsHangUp) {
    {
        // The inner block ends this phone and its connection before the second phone is started on
        // a port of its own.
        TcpPhone phone(VirtualPhone::State(Messages({{1, kAnn}, {2, kBudi}}), {}), {});
        ASSERT_TRUE(phone.Ready());
        CSMSConnection link(profile.Paths(), ui, clock);
        link.SetDevice(phone.Device());
        int n = -1;
        EXPECT_TRUE(link.ReadMessages(store, &n)) << ui.BoxTexts().join('|').toStdString();
        EXPECT_EQ(n, 2);
    }
    TcpPhone phone(VirtualPhone::State(Messages({{1, kNational}, {2, kPart1}}), {}),
                   {"--hangup-after", "1"});
    ASSERT_TRUE(phone.Ready());
    CSMSConnection link(profile.Paths(), ui, clock);
    link.SetDevice(phone.Device());
    EXPECT_FALSE(link.ReadMessages(store));
    // Seen as gone at once: a line left waiting would have ended in a time-out's box instead.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The connection to the mobilephone was lost: the device "
                                         "went away."});
    EXPECT_TRUE(ui.statuses.contains("Connection lost: the device went away"))
        << ui.statuses.join('|').toStdString();
    // Two messages from the first phone and the one entry the second phone sent before it hung up.
    EXPECT_EQ(store.Count(), 3);
}

struct ModelCase {
    const char* name;
    // The whole answer to AT+CGMI. The other commands are answered by BasicAnswer, so only this
    // query can end the run.
    QByteArray makerAnswer;
    QString box;
};

class ModelRows : public RetrievalTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelRows, EndTheRetrievalWithTheirMessage) {
    const QByteArray makerAnswer = GetParam().makerAnswer;
    ScriptedPhone scripted([makerAnswer](const QByteArray& command) -> QByteArray {
        return command == "AT+CGMI" ? makerAnswer : BasicAnswer(command);
    });
    CSMSConnection link(profile.Paths(), ui, clock);
    link.SetDevice(scripted.Device());
    EXPECT_FALSE(link.ReadMessages(store));
    EXPECT_EQ(ui.BoxTexts(), QStringList{GetParam().box});
}

const ModelCase kModelRows[] = {
    {"NoSecondLine", "\r\nMaker\r\n", "Timeout 2, no response from mobilephone."},
    {"SecondLineNotOk", "\r\nMaker\r\n\r\nNOT READY\r\n", "Wrong response."},
    {"SecondLineError", "\r\nMaker\r\n\r\n+CME ERROR: 100\r\n", "Invalid command."},
    // Only an information line and then the OK is the answer asked for.
    {"OkWithoutAName", "\r\nOK\r\n", "Wrong response."},
    {"SecondLineOnlyHoldsOk", "\r\nMaker\r\n\r\nTOKYO\r\n", "Wrong response."},
};

INSTANTIATE_TEST_SUITE_P(Model, ModelRows, ::testing::ValuesIn(kModelRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused delete used to end the deletes of every storage without a word, and the run
// exited 0: the phone's memory filled up under a cron job.
TEST_F(RetrievalTest, RefusedDeleteIsReportedWithItsIndexAndTheOthersStillGo) {
    SetHapus();
    QJsonObject state = VirtualPhone::State(Messages({{2, kAnn}, {5, kBudi}, {7, kNational}}),
                                            Messages({{900, kPart1}}));
    // Makes room for index 900 in the SIM.
    SetCapacity(state, "SM", 1000);
    // Names one index in full, so the deletes of 2, 7 and 900 are accepted.
    VirtualPhone phone(state, {"--cms-error", "500:AT+CMGD=5"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    EXPECT_FALSE(Receive(phone, &n));
    // All four were stored before any delete was tried. The run fails only for the message left
    // behind.
    EXPECT_EQ(n, 4);
    const QString why =
        QStringLiteral("Not deleted from the phone: SMS 5 in ME (+CMS ERROR: 500 (unknown error))");
    EXPECT_EQ(ui.BoxTexts(), QStringList{why});
    EXPECT_EQ(failure, why);
    // Message 7 comes after the refused 5 in the same memory and is gone, and so is the one in the
    // SIM: a refusal skips its own message and ends nothing else.
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{5});
    EXPECT_TRUE(phone.MessageIndexes("SM").isEmpty());
    CMarvosa_smsDoc reloaded(profile.Paths(), ui);
    ASSERT_TRUE(reloaded.LoadStore());
    EXPECT_EQ(reloaded.Count(), 4);
}

// Two entries of one listing at the same index (" 9 " and "9"): deleting 9 for the one that was
// stored used to delete the other, which was never read. That index stays; the others go.
TEST_F(RetrievalTest, AnIndexListedTwiceIsNotDeleted) {
    SetHapus();
    QStringList commands;
    QByteArray selected;
    ScriptedPhone scripted([&](const QByteArray& command) -> QByteArray {
        commands.append(QString::fromLatin1(command));
        if (command.startsWith("AT+CPMS=")) {
            selected = command.mid(9, 2);
            return selected == "ME" ? "\r\n+CPMS: 3,50,3,50,3,50\r\n\r\nOK\r\n"
                                    : "\r\n+CPMS: 0,20,0,20,0,20\r\n\r\nOK\r\n";
        }
        if (command == "AT+CMGL=4") {
            return QByteArray("\r\n+CMGL: 9 ,1,,9\r\n07916218010000F004\r\n+CMGL: 9,1,,27\r\n") +
                   kAnn + "\r\n+CMGL: 4,1,,27\r\n" + kBudi + "\r\n\r\nOK\r\n";
        }
        return BasicAnswer(command);
    });
    int n = -1;
    EXPECT_FALSE(ReceiveFrom(scripted.Device(), &n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(commands.contains(QStringLiteral("AT+CMGD=4")));
    EXPECT_FALSE(commands.contains(QStringLiteral("AT+CMGD=9")))
        << commands.join('|').toStdString();
    EXPECT_TRUE(failure.endsWith(QStringLiteral("Not deleted from the phone: SMS 9 in ME (the "
                                                "listing gave that index to more than one "
                                                "message)")))
        << failure.toStdString();
}

} // namespace

// Octets past what a PDU's lengths and its length field account for make it no message to keep
// and delete: it stays on the phone and the retrieval fails naming it. A report whose announced
// tail is missing still gives its delivery status.
TEST_F(RetrievalTest, TrailingOctetsStayOnThePhoneAShortReportTailIsKept) {
    SetHapus();
    const QByteArray trailing = QByteArray(kAnn) + "AABB";
    const QByteArray shortTail = QByteArray(kReport) + "04";
    VirtualPhone phone(VirtualPhone::State(
        Messages({{1, trailing.constData()}, {2, shortTail.constData()}, {3, kBudi}}), {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    EXPECT_FALSE(Receive(phone, &n)) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{1});
    EXPECT_TRUE(Log().contains(QStringLiteral("2 octet(s) after TP-UD")));
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("1 message could not be read and stays on the phone: SMS 1 in ME (")))
        << failure.toStdString();
    const QStringList inbox = Texts(Folder::Inbox());
    EXPECT_FALSE(inbox.contains(QStringLiteral("Hello from Ann")));
    EXPECT_TRUE(inbox.contains(QStringLiteral("Meeting at nine")));
    ASSERT_EQ(inbox.filter(QStringLiteral("SMS STATUS REPORT")).size(), 1);
    EXPECT_TRUE(inbox.filter(QStringLiteral("SMS STATUS REPORT"))
                    .first()
                    .endsWith(QStringLiteral("Short message received by the recipient")));
}

// A phone that lists SIM records as they lie, padded with FF past the user data: every message
// is read by the length field of its entry, stored and deleted; two the padding cannot excuse
// stay on the phone, and the retrieval names them.
TEST_F(RetrievalTest, PaddedRecordsAreReadByTheirLengthField) {
    SetHapus();
    const QByteArray trailing = QByteArray(kBudi) + "AABB";
    struct Case {
        const char* name;
        QJsonArray me, sm;
        int added;
        QString failure;
        QList<int> meLeft, smLeft;
    } cases[] = {
        {"AllReadable",
         Messages({{1, kAnn}, {2, kBudi}, {3, kNational}, {4, kReport}, {5, kSubmit}}),
         Messages({{1, kPart1}, {2, kPart2}, {3, kPart3}}),
         6,
         "",
         {},
         {}},
        {"TwoUnreadable",
         Messages({{1, kAnn}, {4, kBroken}}),
         Messages({{2, trailing.constData()}, {3, kNational}}),
         2,
         "2 messages could not be read and stay on the phone: SMS 4 in ME (PDU ends in TP-OA",
         {4},
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.RemoveAllRecords();
        VirtualPhone phone(VirtualPhone::State(c.me, c.sm), {"--pdu-padding", "40"});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        int n = -1;
        EXPECT_EQ(Receive(phone, &n), c.failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(n, c.added);
        EXPECT_EQ(store.Count(), c.added);
        EXPECT_TRUE(c.failure.isEmpty() ? failure.isEmpty() : failure.startsWith(c.failure))
            << failure.toStdString();
        if (!c.failure.isEmpty()) {
            EXPECT_TRUE(failure.contains(QStringLiteral("SMS 2 in SM (")) &&
                        failure.contains(QStringLiteral("the listing's length field names")))
                << failure.toStdString();
        }
        EXPECT_EQ(phone.MessageIndexes("ME"), c.meLeft);
        EXPECT_EQ(phone.MessageIndexes("SM"), c.smLeft);
    }
    EXPECT_TRUE(Texts(Folder::Inbox()).contains(QStringLiteral("Hello from Ann")));
}
