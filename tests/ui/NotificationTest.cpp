// SPDX-License-Identifier: GPL-3.0-or-later
// The notification of new messages on a notification server of the test's own, on a private
// session bus: what it says and offers, and what its actions do in the real window.
#include "PrivateSessionBus.h"
#include "TestNotificationServer.h"
#include "TestScreenSaver.h"
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/FreedesktopNotifications.h"
#include "desktop/StoreEventRelay.h"
#include "main/RecordMirror.h"
#include "main/SmsListRules.h"
#include "pdu/CSMSDecoder.h"
#include "phone/PduBuilder.h"
#include "settings/CNotify.h"

#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <atomic>

namespace {

const QString kAnn = QStringLiteral("+6281311111111");
const QString kBudi = QStringLiteral("+6281322222222");

QJsonObject Received(int index, const QString& sender, const QString& text, int hour) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+6281100000");
    d.sender = sender;
    d.text = text;
    d.timestamp.date = QDate(2026, 12, 21);
    d.timestamp.time = QTime(hour, 0);
    return VirtualPhone::Message(index, 1, QString::fromLatin1(PduBuilder::BuildDeliver(d)));
}

class Notifications : public UiTest {
protected:
    void SetUp() override {
        QString why;
        if (!bus.Start(&why)) {
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        }
    }
    // The server answers (with these capabilities) unless serverUp is false.
    void Serve(const QStringList& capabilities, bool serverUp = true) {
        server = std::make_unique<TestNotificationServer>(capabilities);
        if (serverUp) {
            ASSERT_TRUE(server->Register(bus.Connect(QStringLiteral("server"))));
        }
    }
    // The window, with its notifications on the private bus and the tray's balloons recorded.
    void Open(const QString& device = QString()) {
        Start(device);
        Session().Notifier().SetBalloonSink(
            [this](const QString&, const QString& text) { balloons.append(text); });
        Session().Notifier().UseBus(bus.Connect(QStringLiteral("window")));
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
    bool WaitForCalls(size_t n) {
        return WaitFor([&] { return server->calls.size() >= n; });
    }
    // Messages arriving while an operation runs, as a retrieval stores them.
    void Arrive(const std::vector<CSMS>& records) {
        ASSERT_TRUE(Session().Worker().Start(
            QStringLiteral("Test work"),
            [this, records](OperationControl&) {
                for (const CSMS& r : records) {
                    Session().Store().AddRecord(r);
                }
                return true;
            },
            &Session(), [](bool) {}));
        ASSERT_TRUE(WaitIdle());
    }
    void Receive() {
        QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
        ASSERT_TRUE(WaitIdle()) << "the retrieval did not end";
    }
    RecordId IdOf(const QString& text) const {
        RecordId id = 0;
        Session().Mirror().ForEachNewestFirst([&](const MirrorRow& r) {
            if (r.text == text) {
                id = r.id;
            }
        });
        return id;
    }
    bool IsRead(const QString& text) const {
        const MirrorRow* row = Session().Mirror().Find(IdOf(text));
        return row && row->read;
    }

    PrivateSessionBus bus;
    std::unique_ptr<TestNotificationServer> server;
    QStringList balloons;
};

// A retrieval is announced once on the server, with the program's name, icon and desktop
// entry, naming the senders and showing the newest message; Reply brings the window up (with
// the server's activation token) and answers the newest sender in the compose dialog; signals
// about notifications issued by others change nothing.
TEST_F(Notifications, RetrievalIsAnnouncedAndReplyOpensTheComposeDialogToTheNewestSender) {
    VirtualPhone phone(VirtualPhone::State({Received(1, kBudi, QStringLiteral("late news"), 11),
                                            Received(2, kAnn, QStringLiteral("early news"), 9)},
                                           {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Serve({QStringLiteral("actions"), QStringLiteral("body")});
    Open(phone.Device());
    Receive();
    ASSERT_TRUE(WaitForCalls(1));
    QApplication::processEvents();
    ASSERT_EQ(server->calls.size(), 1u);
    const TestNotificationServer::Call& n = server->calls[0];
    EXPECT_EQ(n.app, QStringLiteral("Marvosa SMS"));
    EXPECT_EQ(n.icon, QStringLiteral("marvosa-sms"));
    EXPECT_EQ(n.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("org.marvosa.MarvosaSMS"));
    EXPECT_EQ(n.replaces, 0u);
    EXPECT_EQ(n.summary, QStringLiteral("2 new messages from %1, %2").arg(kAnn, kBudi));
    EXPECT_EQ(n.body, kBudi + QStringLiteral(": late news"));
    EXPECT_EQ(n.Keys(), (QStringList{"default", "reply", "mark-read"}));
    EXPECT_EQ(n.actions.at(3), QStringLiteral("Reply"));
    EXPECT_EQ(n.actions.at(5), QStringLiteral("Mark as read"));
    EXPECT_EQ(balloons, QStringList()) << "shown twice";

    server->Click(n.id + 100, QStringLiteral("reply"));
    server->Click(n.id + 100, QStringLiteral("mark-read"));
    QTest::qWait(200);
    EXPECT_TRUE(dialogs.composed.empty());
    EXPECT_FALSE(IsRead(QStringLiteral("late news")));

    Frame()->showMinimized();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    server->Click(n.id, QStringLiteral("reply"), QStringLiteral("token-7"));
    ASSERT_TRUE(WaitFor([&] { return !dialogs.composed.empty(); }));
    EXPECT_FALSE(Frame()->isMinimized());
    // What lets the window take the focus on Wayland.
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-7"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    const DialogFactory::ComposeRequest& r = dialogs.composed[0];
    EXPECT_EQ(r.mode, QStringLiteral("Reply"));
    ASSERT_TRUE(r.hasSource);
    EXPECT_EQ(SmsListRules::WithPlus(r.source.m_strFromNumber), kBudi);
    EXPECT_EQ(r.source.m_strText, QStringLiteral("late news"));
}

// Mark as read marks what the notification announced and nothing else: the list and the New
// counter show it at once, the store file has it after the usual short wait, and the LED goes
// off once no unread message is left.
TEST_F(Notifications, MarkAsReadMarksTheAnnouncedMessagesAndSavesThem) {
    SeedStore({UiSms(Folder::Inbox(), "Old", "unread from before", "19"),
               UiSms(Folder::Inbox(), "Old", "also from before", "18")});
    VirtualPhone phone(VirtualPhone::State(
        {Received(1, kAnn, QStringLiteral("one"), 9), Received(2, kAnn, QStringLiteral("two"), 10)},
        {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Serve({QStringLiteral("actions")});
    Settings().SetIsLedOnNewSms(1);
    Open(phone.Device());
    const auto unread = [this] {
        QStringList texts;
        Session().Mirror().ForEachNewestFirst([&](const MirrorRow& r) {
            if (!r.read) {
                texts.append(r.text);
            }
        });
        texts.sort();
        return texts;
    };
    const QStringList before = unread(); // the one the list shows first is read already
    ASSERT_FALSE(before.isEmpty());
    Receive();
    ASSERT_TRUE(WaitForCalls(1));
    auto* counter = Find<QLabel>("m_lblIntJumPesanBaru");
    EXPECT_EQ(counter->text(), QString::number(before.size() + 2));
    ASSERT_TRUE(Session().Notifier().IsLedOn());

    server->Click(server->calls[0].id, QStringLiteral("mark-read"));
    ASSERT_TRUE(WaitFor([&] { return IsRead(QStringLiteral("one")); }));
    EXPECT_EQ(unread(), before);
    EXPECT_EQ(counter->text(), QString::number(before.size()));
    EXPECT_TRUE(Session().Notifier().IsLedOn()) << "unread messages are left";
    EXPECT_TRUE(WaitFor([&] { return !server->closedByClient.isEmpty(); }));
    EXPECT_EQ(server->closedByClient, QList<uint>{server->calls[0].id});
    const auto unreadOnDisk = [this] {
        QStringList texts;
        for (const CSMS& r : OnDisk()) {
            if (!r.m_bRead) {
                texts.append(r.m_strText);
            }
        }
        texts.sort();
        return texts;
    };
    EXPECT_TRUE(WaitFor([&] { return unreadOnDisk() == before; }))
        << unreadOnDisk().join(", ").toStdString();

    // The last unread one, announced and marked: the LED is off.
    for (const QString& text : before) {
        Session().MarkRead(IdOf(text));
    }
    Arrive({UiSms(Folder::Inbox(), "New", "three")});
    ASSERT_TRUE(WaitForCalls(2));
    Session().Notify().SetLedBlinkOnNewSms(true);
    server->Click(server->calls[1].id, QStringLiteral("mark-read"));
    ASSERT_TRUE(WaitFor([&] { return IsRead(QStringLiteral("three")); }));
    EXPECT_FALSE(Session().Notifier().IsLedOn());
}

// While the notification is open, the next messages update it (replaces_id) instead of
// stacking a second one; a message read meanwhile is no longer counted, and an older one that
// came later is not the newest; once it was closed the next is a new one.
TEST_F(Notifications, AnOpenNotificationIsUpdatedByTheNextMessages) {
    Serve({QStringLiteral("actions")});
    Open();
    Arrive({UiSms(Folder::Inbox(), "Ann", "a1"), UiSms(Folder::Inbox(), "Budi", "b1")});
    ASSERT_TRUE(WaitForCalls(1));
    const uint first = server->calls[0].id;
    Session().MarkRead(IdOf(QStringLiteral("b1")));
    Arrive({UiSms(Folder::Inbox(), "Citra", "c1", "20")});
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(server->calls[1].replaces, first);
    EXPECT_EQ(server->calls[1].summary, QStringLiteral("2 new messages from Ann, Citra"));
    EXPECT_EQ(server->calls[1].body, QStringLiteral("Ann: a1"));

    server->Dismiss(first);
    QTest::qWait(100);
    Arrive({UiSms(Folder::Inbox(), "Dewi", "d1")});
    ASSERT_TRUE(WaitForCalls(3));
    EXPECT_EQ(server->calls[2].replaces, 0u);
    EXPECT_EQ(server->calls[2].summary, QStringLiteral("1 new message from Dewi"));
}

struct InlineCase {
    const char* name;
    QStringList faults;
    const char* summary;
    const char* body;
    const char* folder;
};

void PrintTo(const InlineCase& c, std::ostream* os) {
    *os << c.name;
}

class InlineReply : public Notifications, public ::testing::WithParamInterface<InlineCase> {};

// Where the server takes replies typed into the notification, it offers one; the reply goes out
// through the send routine once the running operation has ended, filed as a compose send is
// (Outbox first, then Sent, or kept in the Outbox when it failed), and what became of it is a
// notification of its own instead of a box.
TEST_P(InlineReply, IsSentAfterTheRunningOperationAndItsOutcomeNotified) {
    const InlineCase& c = GetParam();
    VirtualPhone phone(VirtualPhone::State({}, {}), c.faults);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Serve(
        {QStringLiteral("actions"), QStringLiteral("inline-reply"), QStringLiteral("body-markup")});
    Open(phone.Device());
    Arrive({UiSms(Folder::Inbox(), "Ann", "at 5 & <b>?")});
    ASSERT_TRUE(WaitForCalls(1));
    const TestNotificationServer::Call n = server->calls[0];
    EXPECT_EQ(n.body, QStringLiteral("at 5 &amp; &lt;b&gt;?"));
    EXPECT_EQ(n.Keys(), (QStringList{"default", "reply", "mark-read", "inline-reply"}));
    EXPECT_EQ(n.hints.value(QStringLiteral("x-kde-reply-placeholder-text")).toString(),
              QStringLiteral("Reply to Ann"));

    QStringList filedIn;
    QObject::connect(&Session().Events(), &StoreEventRelay::recordsAdded, &Session(),
                     [&](const std::vector<StoredRecord>& added) {
                         for (const StoredRecord& r : added) {
                             if (r.record.m_strText == QStringLiteral("on my way")) {
                                 filedIn.append(r.record.m_strFolder);
                             }
                         }
                     });
    std::atomic<bool> release{false};
    ASSERT_TRUE(Session().Worker().Start(
        QStringLiteral("Receive"),
        [&release](OperationControl&) {
            while (!release) {
                QThread::msleep(2);
            }
            return true;
        },
        &Session(), [](bool) {}));
    server->Reply(n.id, QStringLiteral("on my way"));
    QTest::qWait(200);
    EXPECT_TRUE(phone.SentPdus().isEmpty()) << "sent while another operation ran";
    release = true;
    ASSERT_TRUE(WaitFor([&] { return server->calls.size() >= 2; }, 30000));
    ASSERT_TRUE(WaitIdle());
    const TestNotificationServer::Call& after = server->calls[1];
    const bool sent = QString::fromLatin1(c.folder) == Folder::Sent();
    EXPECT_EQ(after.summary, QString::fromLatin1(c.summary));
    EXPECT_EQ(after.actions, QStringList());
    EXPECT_EQ(after.body, QString::fromLatin1(c.body));
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.BoxTexts().join(" / ").toStdString();
    ASSERT_FALSE(filedIn.isEmpty());
    EXPECT_EQ(filedIn.first(), Folder::Outbox());
    // The store file, once the save after the send has been made beside the window.
    std::vector<CSMS> filed;
    EXPECT_TRUE(WaitFor([&] {
        filed.clear();
        for (const CSMS& r : OnDisk()) {
            if (r.m_strText == QStringLiteral("on my way") &&
                r.m_strFolder == QString::fromLatin1(c.folder)) {
                filed.push_back(r);
            }
        }
        return !filed.empty();
    }));
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].m_strToNumber, QStringLiteral("+6281234567890"));
    for (const CSMS& r : OnDisk()) {
        EXPECT_TRUE(r.m_strText != QStringLiteral("on my way") ||
                    r.m_strFolder == QString::fromLatin1(c.folder))
            << "also in " << r.m_strFolder.toStdString();
    }
    EXPECT_EQ(phone.SentPdus().size(), sent ? 1 : 0);
    if (sent && phone.SentPdus().size() == 1) {
        CSMS pdu;
        CSMSDecoder decoder([](const QString&) { return QString(); }, QDateTime::currentDateTime());
        ASSERT_TRUE(decoder.DecodePdu(phone.SentPdus()[0], pdu).ok);
        EXPECT_EQ(pdu.m_strText, QStringLiteral("on my way"));
        EXPECT_TRUE(pdu.m_strToNumber.endsWith(QStringLiteral("6281234567890")))
            << pdu.m_strToNumber.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, InlineReply,
    ::testing::Values(InlineCase{"Sent", {}, "Sent to Ann", "", "Sent"},
                      InlineCase{"Refused",
                                 {"--cms-error", "500:AT+CMGS"},
                                 "SMS to Ann not sent",
                                 "+CMS ERROR: 500\nThe reply waits in the Outbox.",
                                 "Outbox"}),
    [](const ::testing::TestParamInfo<InlineCase>& info) { return std::string(info.param.name); });

// An empty reply sends nothing: no SMS, nothing filed, and the follow-up says why.
TEST_F(Notifications, AnEmptyReplySendsNothing) {
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Serve({QStringLiteral("actions"), QStringLiteral("inline-reply")});
    Open(phone.Device());
    Arrive({UiSms(Folder::Inbox(), "Ann", "hello?")});
    ASSERT_TRUE(WaitForCalls(1));
    const int records = Session().Mirror().Count();
    server->Reply(server->calls[0].id, QStringLiteral(" \n "));
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(server->calls[1].summary, QStringLiteral("SMS to Ann not sent"));
    EXPECT_EQ(server->calls[1].body, QStringLiteral("The reply was empty; nothing was sent."));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(phone.SentPdus().isEmpty());
    EXPECT_EQ(Session().Mirror().Count(), records);
}

// While the password lock is on the notification names nobody, shows no text and offers
// nothing, and signals for it do nothing.
TEST_F(Notifications, WhileLockedItNamesNobodyAndOffersNothing) {
    Serve({QStringLiteral("actions"), QStringLiteral("inline-reply")});
    Open();
    Settings().SetIsActivePass(1);
    Arrive({UiSms(Folder::Inbox(), "Ann", "secret"), UiSms(Folder::Inbox(), "Budi", "hidden")});
    ASSERT_TRUE(WaitForCalls(1));
    const TestNotificationServer::Call n = server->calls[0];
    EXPECT_EQ(n.summary, QStringLiteral("2 new messages"));
    EXPECT_EQ(n.body, QString());
    EXPECT_EQ(n.actions, QStringList());
    for (const QString& key : n.hints.keys()) {
        EXPECT_FALSE(n.hints.value(key).toString().contains(QStringLiteral("Ann")))
            << key.toStdString();
    }
    server->Click(n.id, QStringLiteral("reply"));
    server->Click(n.id, QStringLiteral("mark-read"));
    server->Reply(n.id, QStringLiteral("sent anyway?"));
    QTest::qWait(300);
    EXPECT_TRUE(dialogs.composed.empty());
    EXPECT_FALSE(IsRead(QStringLiteral("secret")));
    EXPECT_EQ(server->calls.size(), 1u) << "no follow-up";
    EXPECT_FALSE(Session().Worker().IsBusy());
}

// The tray's balloon says it only where no notification server answers (none on the bus, or
// no bus at all), so that nothing is shown twice where there are both.
TEST_F(Notifications, TheTrayBalloonOnlyWhereNoServerAnswers) {
    enum class Where { Server, NoServer, NoBus };
    const struct {
        const char* name;
        Where where;
        int notified;
        int balloons;
    } cases[] = {{"server", Where::Server, 1, 0},
                 {"no server", Where::NoServer, 0, 1},
                 {"no bus", Where::NoBus, 0, 1}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateSessionBus own;
        QString why;
        ASSERT_TRUE(own.Start(&why)) << why.toStdString();
        server = std::make_unique<TestNotificationServer>(QStringList{"actions"});
        if (c.where == Where::Server) {
            ASSERT_TRUE(server->Register(own.Connect(QStringLiteral("server-own"))));
        }
        balloons.clear();
        Session().Notifier().SetBalloonSink(
            [this](const QString&, const QString& text) { balloons.append(text); });
        Session().Notifier().UseBus(c.where == Where::NoBus
                                        ? QDBusConnection(QString())
                                        : own.Connect(QStringLiteral("window-own")));
        Arrive({UiSms(Folder::Inbox(), "Ann", "hello")});
        EXPECT_TRUE(WaitFor([&] { return int(server->calls.size() + balloons.size()) >= 1; }));
        QTest::qWait(100);
        EXPECT_EQ(int(server->calls.size()), c.notified);
        EXPECT_EQ(balloons.size(), c.balloons);
        if (c.balloons) {
            EXPECT_EQ(balloons.value(0), QStringLiteral("1 new message from Ann"));
        }
        Session().Notifier().UseBus(QDBusConnection(QString()));
        Session().Notifier().Notice().SetServer(nullptr);
    }
}

// A server that takes Notify and never answers holds nothing up: the window goes on, the tray
// says it once the call is given up, and the next messages ask the server again.
TEST_F(Notifications, AServerThatDoesNotAnswerHoldsNothingUp) {
    Serve({QStringLiteral("actions")});
    server->hang = true;
    Open();
    // The longest the interface thread went without running its timers.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    tick.start(20);
    Arrive({UiSms(Folder::Inbox(), "Ann", "hello")});
    ASSERT_TRUE(WaitFor([&] { return !balloons.isEmpty(); }, 15000));
    EXPECT_LT(longestGap, 1500) << "the interface thread waited for the server";
    EXPECT_EQ(balloons, QStringList{"1 new message from Ann"});

    server->hang = false;
    Arrive({UiSms(Folder::Inbox(), "Budi", "again")});
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(server->calls[0].summary, QStringLiteral("1 new message from Budi"));
    EXPECT_EQ(balloons.size(), 1);
}

// Long work holds the screen saver off and gives it back when it ends, on the same bus and
// without waiting for it: one that never answers holds nothing up.
TEST_F(Notifications, TheScreenSaverIsHeldOffWithoutWaitingForIt) {
    const struct {
        const char* name;
        bool hang;
        QList<uint> inhibited;
    } cases[] = {{"answers", false, {42}}, {"hangs", true, {}}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateSessionBus own;
        QString why;
        ASSERT_TRUE(own.Start(&why)) << why.toStdString();
        TestScreenSaver saver;
        saver.hang = c.hang;
        ASSERT_TRUE(saver.Register(own.Connect(QStringLiteral("saver"))));
        Session().Notifier().UseBus(own.Connect(QStringLiteral("window-own")));
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        tick.start(20);
        std::atomic<bool> release{false};
        ASSERT_TRUE(Session().Worker().Start(
            QStringLiteral("Test work"),
            [&release](OperationControl&) {
                while (!release) {
                    QThread::msleep(2);
                }
                return true;
            },
            &Session(), [](bool) {}));
        WaitFor([&] { return Session().Notifier().IsInhibiting(); }, c.hang ? 500 : 5000);
        EXPECT_EQ(Session().Notifier().IsInhibiting(), !c.hang);
        release = true;
        ASSERT_TRUE(WaitIdle());
        WaitFor([&] { return !saver.released.isEmpty(); }, c.hang ? 4000 : 2000);
        EXPECT_EQ(saver.inhibited, c.inhibited);
        EXPECT_EQ(saver.released, c.inhibited);
        EXPECT_FALSE(Session().Notifier().IsInhibiting());
        EXPECT_LT(longestGap, 1500) << "the interface thread waited for the screen saver";
        Session().Notifier().UseBus(QDBusConnection(QString()));
    }
}

} // namespace
