// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/WindowUserInterface.h"
#include "desktop/WorkerMailbox.h"
#include "main/CommandIds.h"
#include "main/RecordMirror.h"
#include "main/SmsListModel.h"
#include "phone/PduBuilder.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

namespace {

// Counts the repaints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

class PhoneWork : public UiTest {
protected:
    int OnPhone(const VirtualPhone& phone) const {
        return phone.Messages(QStringLiteral("ME")).size() +
               phone.Messages(QStringLiteral("SM")).size();
    }
    int InInbox() const {
        int n = 0;
        for (const CSMS& r : Session().Store().Records()) {
            n += r.IsInFolder(Folder::Inbox());
        }
        return n;
    }
};

// A slow phone: the window goes on (timers fire, it repaints), Stop ends the retrieval at the
// next wait, and no message is lost; a second Receive brings every message in.
TEST_F(PhoneWork, RetrievalRunsBesideTheWindowAndStopLosesNothing) {
    std::unique_ptr<VirtualPhone> phone =
        VirtualPhone::Demo({QStringLiteral("--slow"), QStringLiteral("400")});
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    const int before = OnPhone(*phone);
    ASSERT_GT(before, 3);
    Settings().SetIsHapus(1);
    Start(phone->Device());

    PaintCounter counter;
    View()->installEventFilter(&counter);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        View()->update();
    });
    tick.start(50);

    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(Session().Worker().IsBusy());
    QPushButton* stop = Find<QPushButton>("btnStop");
    EXPECT_TRUE(stop->isVisible());
    EXPECT_FALSE(Find<QToolButton>("m_bmpReceive")->isEnabled());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_GE(ticks, 10);
    EXPECT_GE(counter.paints, 5);
    ASSERT_TRUE(Session().Worker().IsBusy()) << "the slow listing ended too soon to test Stop";
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(WaitIdle(15000)) << "Stop did not end the retrieval";
    EXPECT_FALSE(stop->isVisible());
    // Nothing was deleted that was not stored, nothing is lost.
    EXPECT_GE(OnPhone(*phone) + InInbox(), before);
    EXPECT_EQ(OnPhone(*phone), before);

    // The phone is still sending the rest of the listing it was asked for; let it finish.
    t.restart();
    while (t.elapsed() < 6000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Without Stop, everything arrives and the phone is emptied.
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle(90000));
    EXPECT_EQ(OnPhone(*phone), 0) << boxes.BoxTexts().join(" / ").toStdString()
                                  << " status: " << View()->StatusLine()->text().toStdString();
    EXPECT_GE(InInbox(), 1);
    EXPECT_GE(List()->model()->rowCount(), 1);
    Frame()->close();
    app.reset();
    EXPECT_GE(int(OnDisk().size()), 1);
}

// A message that cannot be read is named on the window's status line once the retrieval ends.
TEST_F(PhoneWork, AMessageThatCannotBeReadIsNamedOnTheStatusLine) {
    const char* ann =
        "07916218010000F0040D91261832547698F00000622102010010000EC8329BFD0699E5EF3628E87603";
    VirtualPhone phone(VirtualPhone::State(
                           {}, QJsonArray{VirtualPhone::Message(3, 1, ann),
                                          VirtualPhone::Message(4, 1, "07916218010000F0040D9126")}),
                       {QStringLiteral("--pdu-padding"), QStringLiteral("30")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle(20000));
    QApplication::processEvents();
    EXPECT_EQ(InInbox(), 1);
    EXPECT_TRUE(View()->StatusLine()->text().startsWith(
        QStringLiteral("1 message could not be read and stays on the phone: SMS 4 in SM (")))
        << View()->StatusLine()->text().toStdString();
}

// A retrieval of many messages tells the window hundreds of texts, steps and records: the
// interface thread is woken for them a few times a second, not for each, and still ends with
// every message listed, in one addition per wake-up at most, and the last status line shown.
TEST_F(PhoneWork, AManyMessageRetrievalWakesTheWindowAFewTimesASecond) {
    constexpr int kMessages = 250;
    QJsonArray me, sm;
    for (int i = 1; i <= kMessages; ++i) {
        PduBuilder::Deliver d;
        d.smsc = QStringLiteral("+6281100000");
        d.sender = QStringLiteral("+62813987654%1").arg(i % 10);
        d.text = QStringLiteral("message %1 of many").arg(i);
        (i <= 200 ? me : sm)
            .append(VirtualPhone::Message(i <= 200 ? i : i - 200, 1,
                                          QString::fromLatin1(PduBuilder::BuildDeliver(d))));
    }
    QJsonObject state = VirtualPhone::State(me, sm);
    QJsonObject memories = state.value("memories").toObject();
    memories["ME"] = QJsonObject{{"capacity", 255}, {"messages", me}};
    memories["SM"] = QJsonObject{{"capacity", 60}, {"messages", sm}};
    state["memories"] = memories;
    // A line slow enough for the retrieval to last several intervals.
    VirtualPhone phone(state, {QStringLiteral("--slow"), QStringLiteral("20000")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    WorkerMailbox& mailbox = Session().Mailbox();
    int additions = 0;
    QObject::connect(&Session().Mirror(), &RecordMirror::rowsAdded, [&additions] { ++additions; });
    QString lastText;
    QObject::connect(&Session().Ui(), &WindowUserInterface::statusChanged,
                     [&lastText](const QString& text) { lastText = text; });
    const int wakesBefore = mailbox.WakeUps();
    const int givenBefore = mailbox.Given();
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle(120000));
    const qint64 ms = t.elapsed();
    const int wakes = mailbox.WakeUps() - wakesBefore;
    const int given = mailbox.Given() - givenBefore;

    EXPECT_EQ(InInbox(), kMessages) << boxes.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(View()->Model()->ItemCount(), kMessages);
    EXPECT_EQ(lastText, QStringLiteral("there's 250 new SMS"));
    EXPECT_EQ(View()->StatusLine()->text(), lastText);
    // A text, a step and a record for each message at least; at most a wake-up on time and one
    // after a quiet interval for each interval, and a few for the end and boxes.
    EXPECT_GE(given, 3 * kMessages);
    EXPECT_LE(wakes, 2 * ms / mailbox.IntervalMs() + 10) << given << " given in " << ms << " ms";
    EXPECT_GT(ms, 2 * mailbox.IntervalMs()) << "the retrieval ended too soon to be paced";
    EXPECT_LE(additions, wakes);
}

// Closing the window while the phone is talked to stops the operation, then saves and quits;
// what was stored stays stored and nothing unsaved was deleted from the phone.
TEST_F(PhoneWork, ClosingDuringARetrievalStopsItAndKeepsEveryMessage) {
    std::unique_ptr<VirtualPhone> phone =
        VirtualPhone::Demo({QStringLiteral("--slow"), QStringLiteral("400")});
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    const int before = OnPhone(*phone);
    Settings().SetIsHapus(1);
    Start(phone->Device());
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 800) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(Session().Worker().IsBusy());
    t.restart();
    Frame()->close();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(Session().Worker().IsBusy());
    app.reset();
    EXPECT_EQ(OnPhone(*phone), before);
}

// Tabs, the filter and Search refill the list while a retrieval writes the store: the lists
// come from the window's own copy of the records, so each message is listed once and the
// interface thread does not reach the store meanwhile.
TEST_F(PhoneWork, RefillsDuringARetrievalListEachMessageOnce) {
    QJsonArray me, sm;
    for (int i = 1; i <= 5; ++i) {
        PduBuilder::Deliver d;
        d.smsc = QStringLiteral("+6281100000");
        d.sender = QStringLiteral("+628139876543%1").arg(i);
        d.text = QStringLiteral("message %1 from the phone").arg(i);
        d.timestamp.date = QDate(2026, 12, 10 + i);
        (i % 2 ? me : sm)
            .append(VirtualPhone::Message(i, 0, QString::fromLatin1(PduBuilder::BuildDeliver(d))));
    }
    VirtualPhone phone(VirtualPhone::State(me, sm),
                       {QStringLiteral("--slow"), QStringLiteral("500")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    SeedStore({UiSms("Inbox", "Ann", "stored before", "01", "10", 1),
               UiSms("Outbox", "", "queued", "02", "10", 1)});
    Start(phone.Device());
    auto* outbox = Find<QToolButton>("m_chkOutbox");
    auto* inbox = Find<QToolButton>("m_chkInbox");
    auto* filter = Find<QComboBox>("m_cbDisplaySms");
    QStringList twice;
    auto check = [&](const char* step) {
        QSet<RecordId> seen;
        for (int row = 0; row < View()->Model()->ItemCount(); ++row) {
            if (seen.contains(View()->Model()->IdAt(row))) {
                twice << QString::fromLatin1(step) + QStringLiteral(": ") + Text(row);
            }
            seen.insert(View()->Model()->IdAt(row));
        }
    };
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(Session().Worker().IsBusy());
    int rounds = 0;
    QElapsedTimer t;
    t.start();
    while (Session().Worker().IsBusy() && t.elapsed() < 60000) {
        QTest::mouseClick(outbox, Qt::LeftButton);
        check("Outbox");
        QTest::mouseClick(inbox, Qt::LeftButton);
        check("Inbox");
        filter->setCurrentIndex(rounds % 2);
        Q_EMIT filter->activated(rounds % 2);
        check("filter");
        dialogs.searchField = 1;
        dialogs.searchText = rounds % 2 ? QStringLiteral("phone") : QString();
        Frame()->RunCommand(CommandId::SearchSms);
        check("search");
        QApplication::processEvents(QEventLoop::AllEvents, 30);
        ++rounds;
    }
    ASSERT_TRUE(WaitIdle());
    EXPECT_GE(rounds, 5) << "the retrieval ended too soon to refill during it";
    EXPECT_EQ(Session().StoreReadsWhileBusy(), 0);
    filter->setCurrentIndex(0);
    Q_EMIT filter->activated(0);
    check("after");
    EXPECT_EQ(twice, QStringList());
    EXPECT_EQ(View()->Model()->ItemCount(), InInbox());
    EXPECT_EQ(InInbox(), 6) << boxes.BoxTexts().join(" / ").toStdString();
}

// The notification counts the new messages as the status line does (a sent message found on
// the phone is one of them) and names each sender as the list shows it.
TEST_F(PhoneWork, TheNotificationCountsAndNamesAsTheStatusLineAndTheList) {
    PduBuilder::Deliver hello;
    hello.smsc = QStringLiteral("+6281100000");
    hello.sender = QStringLiteral("+6281398765432");
    hello.text = QStringLiteral("hello");
    hello.timestamp.date = QDate(2026, 12, 21);
    PduBuilder::StatusReport report;
    report.smsc = hello.smsc;
    report.reference = 7;
    report.recipient = QStringLiteral("+6281100000");
    report.submitted.date = report.discharged.date = QDate(2026, 12, 20);
    PduBuilder::Submit sent;
    sent.recipient = QStringLiteral("+6281277777");
    sent.text = QStringLiteral("sent from the phone");
    VirtualPhone phone(VirtualPhone::State(
        {VirtualPhone::Message(1, 1, QString::fromLatin1(PduBuilder::BuildDeliver(hello))),
         VirtualPhone::Message(2, 1, QString::fromLatin1(PduBuilder::BuildStatusReport(report))),
         VirtualPhone::Message(3, 3, QString::fromLatin1(PduBuilder::BuildSubmit(sent)))},
        {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(View()->StatusLine()->text(), QStringLiteral("there's 3 new SMS"));
    QStringList listed;
    for (int row = 0; row < List()->model()->rowCount(); ++row) {
        listed << Cell(row, 2).remove(QLatin1Char('*'));
    }
    ASSERT_TRUE(listed.contains(QStringLiteral("+6281100000"))) << listed.join(", ").toStdString();
    EXPECT_EQ(Session().Notifier().LastNotification(),
              QStringLiteral("3 new messages from +6281100000, +6281398765432"));
}

} // namespace
