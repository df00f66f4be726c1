// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "desktop/DesktopNotifier.h"
#include "desktop/SingleInstance.h"
#include "desktop/WindowUserInterface.h"
#include "main/SmsListRules.h"
#include "profile/StoreLock.h"

#include <QThread>

namespace {

// The count and the sender list are independent: three messages from Ann, Bob and Ann give the
// number 3 but name Ann once. After three names the rest become "and others", a locked state
// leaves the names out, and an empty sender drops the "from" part altogether.
TEST(NewMessagesNotice, NamesCountAndSendersUnlessLocked) {
    const struct {
        int count;
        QStringList senders;
        bool locked;
        const char* text;
    } rows[] = {
        {1, {"Ann"}, false, "1 new message from Ann"},
        {3, {"Ann", "Bob", "Ann"}, false, "3 new messages from Ann, Bob"},
        {5, {"A", "B", "C", "D"}, false, "5 new messages from A, B, C and others"},
        {2, {"Ann", "Bob"}, true, "2 new messages"},
        {1, {""}, false, "1 new message"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(DesktopNotifier::NewMessagesText(r.count, r.senders, r.locked),
                  QString::fromLatin1(r.text));
    }
}

// A plus is put in front of a text of digits alone that has at least seven of them and does not
// begin with 0. So 1234567 gets one, while the six digits of 123456, the leading zero of 081234567
// and the letter in 12a4567 leave the text as it is.
TEST(SmsListRulesTable, PlusOnlyForBareInternationalNumbers) {
    const struct {
        const char* in;
        const char* shown;
    } rows[] = {
        {"6281234567890", "+6281234567890"},
        {"081234567", "081234567"},
        {"+6281234", "+6281234"},
        {"Budi Santoso", "Budi Santoso"},
        {"1234567", "+1234567"},
        {"123456", "123456"},
        {"12a4567", "12a4567"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(SmsListRules::WithPlus(QString::fromLatin1(r.in)), QString::fromLatin1(r.shown))
            << r.in;
    }
}

TEST(SmsListRulesTable, LinkedPartsOfOneSecondSortByPart) {
    CSMS a = UiSms("Inbox", "Ann", "part 1");
    CSMS b = a;
    a.m_nLinkSeq = 1;
    b.m_nLinkSeq = 2;
    EXPECT_TRUE(SmsListRules::Before(Row(b), Row(a), 1, "Inbox"));
    EXPECT_TRUE(SmsListRules::Before(Row(a), Row(b), -1, "Inbox"));
    EXPECT_EQ(SmsListRules::KeyAfterClick(1, 0), -1);
    EXPECT_EQ(SmsListRules::KeyAfterClick(-1, 1), 2);
    EXPECT_EQ(SmsListRules::KeyAfterClick(2, 1), -2);
}

TEST(SmsListRulesTable, TextLimitJoinsTheLines) {
    CSMS r = UiSms("Inbox", "Ann", "abcde\r\nfghij");
    EXPECT_EQ(SmsListRules::CellText(Row(r), SmsListRules::ColMessage, "Inbox", 10),
              u"\u2068abcdefghij\u2069");
    EXPECT_EQ(SmsListRules::CellText(Row(r), SmsListRules::ColMessage, "Inbox", 4), u"\u2068abcd\u2069");
}

// A question asked by the phone worker waits for the answer given on the interface thread; a
// box with only OK does not hold the worker; while closing, questions are answered No.
TEST(WindowUserInterfaceTest, QuestionsFromTheWorkerWaitForTheirAnswer) {
    RecordingUserInterface boxes;
    boxes.QueueAnswers({MsgAnswer::Yes});
    WindowUserInterface ui(boxes);
    MsgAnswer answer = MsgAnswer::Cancel;
    // The lambda writes the answer through a reference. It is read after wait() has joined the
    // thread, so the two threads do not touch it at the same time.
    QThread* worker = QThread::create([&] {
        ui.MessageBox("only OK", "Info");
        answer = ui.MessageBox("continue ?", "Confirmation", MsgButtons::YesNo);
    });
    worker->start();
    QElapsedTimer t;
    t.start();
    // The worker is held inside its question until this thread shows the box, so events must be
    // processed here. Calling wait() straight away would leave each thread waiting for the other.
    while (!worker->isFinished() && t.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker->wait();
    delete worker;
    // The OK box does not hold the worker, so something may still be queued when the thread ends;
    // one more pass delivers it.
    QApplication::processEvents();
    EXPECT_EQ(answer, MsgAnswer::Yes);
    EXPECT_EQ(boxes.BoxTexts(), (QStringList{"only OK", "continue ?"}));
    ui.SetClosing(true);
    EXPECT_EQ(ui.MessageBox("delete ?", "Confirmation", MsgButtons::YesNo), MsgAnswer::No);
    // Still two boxes: the question asked while closing was answered without showing one.
    EXPECT_EQ(boxes.boxes.size(), 2);
}

class SecondStart : public UiTest {};

// Both ends live in this process and meet through the same socket name. The words handed over
// arrive joined by a space.
TEST_F(SecondStart, HandsItsTextToTheRunningProgram) {
    Start();
    SingleInstance second(profile.Paths().File(QStringLiteral("mrsms.socket")));
    ASSERT_TRUE(second.HandOver({QStringLiteral("hello"), QStringLiteral("there")}));
    QElapsedTimer t;
    t.start();
    while (!boxes.SawBox(QStringLiteral("hello there")) && t.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("hello there")));
    // No program listening: the second start is the first.
    Frame()->close();
    // The running program has to be gone before the next attempt, or HandOver would again find a
    // listener and return true.
    app.reset();
    SingleInstance alone(profile.Paths().File(QStringLiteral("mrsms.socket")));
    EXPECT_FALSE(alone.HandOver({}));
}

// Started with "WakeUp": the window is up at once, the ten progress texts come a second apart
// on its status line, then one retrieval fills the Inbox.
TEST_F(SecondStart, WakeUpShowsItsProgressInTheWindowThenRetrieves) {
    QStringList statuses;
    Settings().SetIsShowSplash(0);
    // The application is built here instead of through Start(), so that the status signal is
    // connected before StartUp and the first progress text is not missed.
    app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QStringLiteral("demo:"), &boxes,
                                            &dialogs);
    QObject::connect(&app->Session()->Ui(), &WindowUserInterface::statusChanged,
                     [&](const QString& text) { statuses << text; });
    // The odd capitals show that the word is matched without regard to case.
    ASSERT_EQ(app->StartUp({QStringLiteral("wakeUP")}), CMarvosa_smsApp::Start::Running);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(Session().Worker().IsBusy());
    // The progress texts alone take about ten seconds, and the retrieval follows them.
    ASSERT_TRUE(WaitIdle(60000));
    QStringList progress;
    for (const QString& s : statuses) {
        if (s.startsWith(QStringLiteral("preparing connection"))) {
            progress << s;
        }
    }
    ASSERT_EQ(progress.size(), 10);
    EXPECT_EQ(progress.first(), QStringLiteral("preparing connection  10%"));
    EXPECT_EQ(progress.last(), QStringLiteral("preparing connection  100%"));
    EXPECT_GT(List()->model()->rowCount(), 0);
}

// Started with "WakeUp" while another program holds the store: the retrieval waits for the
// store instead of running into one that is not there, then fills the Inbox.
TEST_F(SecondStart, WakeUpWaitsForAStoreAnotherProgramHolds) {
    QStringList statuses;
    Settings().SetIsShowSplash(0);
    // The lock lasts as long as this object does, which lets the test end the "other program" by a
    // reset.
    auto other = std::make_unique<StoreLock>(profile.Paths(), QStringLiteral("mrsms-cli"));
    ASSERT_TRUE(other->Acquire(0).Held());
    app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QStringLiteral("demo:"), &boxes,
                                            &dialogs);
    QObject::connect(&app->Session()->Ui(), &WindowUserInterface::statusChanged,
                     [&](const QString& text) { statuses << text; });
    // A held store does not fail the start: the program runs without a store and says that it is
    // waiting.
    ASSERT_EQ(app->StartUp({QStringLiteral("WakeUp")}), CMarvosa_smsApp::Start::Running);
    EXPECT_FALSE(Session().HasStore());
    EXPECT_FALSE(Session().Worker().IsBusy());
    EXPECT_TRUE(statuses.contains(QStringLiteral("waiting for the message store ...")));
    other.reset(); // the other program ends
    ASSERT_TRUE(QTest::qWaitFor([this] { return Session().HasStore(); }, 10000));
    // The worker must be seen busy first. Right after the store is taken it may still be idle, and
    // WaitIdle could then succeed before the retrieval has begun.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Session().Worker().IsBusy(); }, 10000));
    ASSERT_TRUE(WaitIdle(60000));
    EXPECT_GT(List()->model()->rowCount(), 0);
}

} // namespace
