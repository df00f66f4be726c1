// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "desktop/DesktopNotifier.h"
#include "main/SmsListModel.h"
#include "settings/CNotify.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <atomic>
#include <thread>

namespace {

// Counts the store's removals, as one change each.
class RemovalCounter : public StoreObserver {
public:
    void RecordsRemoved(const std::vector<RecordId>& ids) override {
        ++changes;
        removed += int(ids.size());
    }
    int changes = 0;
    int removed = 0;
};

class MultiSelect : public UiTest {
protected:
    // Four Inbox messages, newest first: d, c, b, a; b and a unread.
    void StartWithFour() {
        SeedStore({UiSms("Inbox", "Ann", "a", "17"), UiSms("Inbox", "Bob", "b", "18"),
                   UiSms("Inbox", "Cy", "c", "19", "10", 1),
                   UiSms("Inbox", "Dewi", "d", "20", "10", 1)});
        Start();
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
        List()->setFocus();
    }
    void ClickRowWith(int row, Qt::KeyboardModifiers keys) {
        const QRect r = List()->visualRect(List()->model()->index(row, 2));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, keys, r.center());
    }
    QAction* Action(const char* name) { return Find<QAction>(QString::fromLatin1(name)); }
    QString NewCounter() { return Find<QLabel>("m_lblIntJumPesanBaru")->text(); }
};

// Ctrl+A and Delete ask once for all; No keeps every one, Yes removes them as one change.
TEST_F(MultiSelect, SelectAllAndDeleteAskOnceForTheLot) {
    Settings().SetIsConfirmDelSms(1);
    StartWithFour();
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(List()->SelectedCount(), 4);
    EXPECT_EQ(PreviewShown().trimmed(), QString());
    boxes.QueueAnswers({MsgAnswer::No});
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(boxes.BoxTexts(), QStringList{"do you want to delete these 4 SMS ?"});
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.first().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(Session().Store().Count(), 4);
    EXPECT_EQ(List()->SelectedCount(), 4) << "No keeps the selection";

    RemovalCounter removals;
    Session().Store().AddObserver(&removals);
    ClickRow(0);
    ClickRowWith(2, Qt::ShiftModifier);
    ASSERT_EQ(List()->SelectedCount(), 3);
    boxes.QueueAnswers({MsgAnswer::Yes});
    QTest::keyClick(List(), Qt::Key_Delete);
    Session().Store().RemoveObserver(&removals);
    EXPECT_EQ(boxes.BoxTexts().last(), QStringLiteral("do you want to delete these 3 SMS ?"));
    EXPECT_EQ(removals.changes, 1);
    EXPECT_EQ(removals.removed, 3);
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Text(0), QStringLiteral("a"));
    EXPECT_EQ(List()->SelectedRow(), 0) << "the message left is shown";
    QTest::qWait(50);
    ASSERT_EQ(OnDisk().size(), 1u) << "saved";
    EXPECT_EQ(OnDisk().front().m_strText, QStringLiteral("a"));
}

// With two selected, every command of one message rests, in the menus, the icon buttons and
// the message menu opened on the selection; Delete and the read marks take both.
TEST_F(MultiSelect, CommandsOfOneMessageRestWhileSeveralAreSelected) {
    StartWithFour();
    ClickRow(1);
    ClickRowWith(3, Qt::ControlModifier);
    ASSERT_EQ(List()->SelectedCount(), 2);
    EXPECT_EQ(PreviewShown().trimmed(), QString());
    for (const char* name :
         {"actReply", "actReplyWithQuote", "actQuickReply", "actForward", "actForwardWithSender",
          "actCopySenderNumber", "actCall", "actAddToContact"}) {
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Find<QToolButton>("m_bmpReply")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("m_bmpForward")->isEnabled());
    for (const char* name : {"actDelete", "actMarkRead", "actMarkUnread"}) {
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Find<QToolButton>("m_bmpDel")->isEnabled());
    // Reply by its key does nothing now.
    QTest::keyClick(List(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.composed.empty());

    // A right click on one of them keeps both.
    const QPoint at = List()->visualRect(List()->model()->index(3, 2)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, List()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(List()->viewport(), &menuEvent);
    EXPECT_EQ(List()->SelectedCount(), 2);
    if (QMenu* menu = Frame()->findChild<QMenu*>(QStringLiteral("menusms"))) {
        menu->close();
    }
    ClickRow(0);
    EXPECT_TRUE(Action("actReply")->isEnabled()) << "one selected again";
}

// Marked unread, messages count in the New counter, their tab, the title and the tray, and
// are saved so; no LED lights and no sound plays. Marked read, the LED goes out.
TEST_F(MultiSelect, MarkUnreadCountsAsNewButLightsAndSoundsNothing) {
    Settings().SetIsLedOnNewSms(1);
    Settings().SetIsSuaraOn(1);
    Settings().SetIsSuaraNewMsgOn(1);
    StartWithFour();
    // Opening read the newest; b and a are unread.
    ASSERT_EQ(NewCounter(), QStringLiteral("2"));
    const int soundsBefore = Session().Notifier().SoundsAsked();
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(List(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(NewCounter(), QStringLiteral("4"));
    EXPECT_EQ(Find<QToolButton>("m_chkInbox")->text(), QStringLiteral("Inbox (4)"));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Marvosa SMS (4)"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("*Dewi"));
    EXPECT_FALSE(Session().Notifier().IsLedOn());
    EXPECT_EQ(Session().Notifier().SoundsAsked(), soundsBefore);
    ASSERT_TRUE(Session().SaveStoreNow());
    for (const CSMS& r : OnDisk()) {
        EXPECT_EQ(r.m_bRead, 0) << r.m_strText.toStdString();
    }

    Session().Notify().SetLedBlink(true); // as a retrieval of new messages leaves it
    ClickRow(0);
    ClickRowWith(1, Qt::ShiftModifier);
    QTest::keyClick(List(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(NewCounter(), QStringLiteral("2"));
    EXPECT_TRUE(Session().Notifier().IsLedOn()) << "two are still unread";
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(List(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(NewCounter(), QStringLiteral("0"));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Marvosa SMS"));
    EXPECT_FALSE(Session().Notifier().IsLedOn()) << "the last unread one was marked read";
}

// While an operation holds the store the marks are the window's at once and the store's when
// it ends, each as it was last set.
TEST_F(MultiSelect, MarksMadeDuringAnOperationReachTheStoreWhenItEnds) {
    StartWithFour();
    std::atomic<bool> release{false};
    ASSERT_TRUE(Session().Worker().Start(
        QStringLiteral("test"),
        [&release](OperationControl&) {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return true;
        },
        Frame(), [](bool) {}));
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(List(), Qt::Key_U, Qt::ControlModifier);
    ClickRow(3); // shown, so read again: message a
    EXPECT_EQ(NewCounter(), QStringLiteral("3"));
    release = true;
    ASSERT_TRUE(WaitIdle());
    QStringList unread;
    for (const CSMS& r : Session().Store().Records()) {
        if (!r.m_bRead) {
            unread.append(r.m_strText);
        }
    }
    EXPECT_EQ(unread, (QStringList{"b", "c", "d"}));
    EXPECT_EQ(Session().StoreReadsWhileBusy(), 0);
}

} // namespace
