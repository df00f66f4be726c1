// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "main/CommandIds.h"
#include "main/SmsListModel.h"
#include "profile/StoreLock.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

namespace {

// Runs the main screen on a temporary profile: a test writes records and settings, calls Start,
// works the list, tabs, header, menus or keys, and then compares cells, preview and counters with
// the store in memory or the file on disk. Starting opens the Inbox and selects its top message,
// which marks it read, so many expected unread counts are one lower than what was seeded. Dialogs
// and message boxes are recorded and answered from values the test sets, and these have to be in
// place before the action that asks. Records added straight to the store show up only when the
// folder is filled again.
class MainWindow : public UiTest {};

TEST_F(MainWindow, InboxListsNewestFirstWithUnreadMarksAndCounters) {
    // The day and the hour set the order, and a last argument of 1 marks a record read. Days 21,
    // 20 and 19 therefore give "new", "unread", "old", however they were seeded.
    SeedStore({UiSms("Inbox", "Ann", "old", "19", "08", 1),
               UiSms("Inbox", "6281234567890", "unread", "20"), UiSms("Inbox", "Bob", "new", "21"),
               UiSms("Sent", "", "gone out", "20")});
    Start();
    ASSERT_EQ(List()->model()->rowCount(), 3);
    EXPECT_EQ(Text(0), QStringLiteral("new"));
    // Opening the folder selected the top item and so read it.
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Bob"));
    // An unread message from a bare international number: "*" and the "+" it lacks.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("*+6281234567890"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("Ann"));
    EXPECT_EQ(List()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("From"));
    // Counts the open folder only: three Inbox messages, without the one in Sent.
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanTotal")->text(), QStringLiteral("3"));
    // Two were seeded unread; opening the folder read "new", which leaves one.
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("1"));
    ClickRow(1);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("+6281234567890"));
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("0"));
}

TEST_F(MainWindow, ViewingAMessageChangesOnlyItsReadFlag) {
    SeedStore({UiSms("Inbox", "Budi", "hello")});
    Start();
    EXPECT_EQ(PreviewShown(), QStringLiteral("+6281234567890: hello"));
    // Writes the store now, so that the file can be compared without waiting for a later save.
    ASSERT_TRUE(Session().SaveStoreNow());
    const std::list<CSMS> disk = OnDisk();
    ASSERT_EQ(disk.size(), 1u);
    // The "+" belongs to the display alone. Were it written back, merely viewing a message would
    // change its record.
    EXPECT_EQ(disk.front().m_strFromNumber, QStringLiteral("6281234567890"));
    EXPECT_EQ(disk.front().m_bRead, 1);
}

TEST_F(MainWindow, TabsShowTheirFolderAndTheFilterOnlyForInboxAndSent) {
    SeedStore(
        {UiSms("Inbox", "Ann", "in"), UiSms("Outbox", "", "queued"), UiSms("Drafts", "", "draft")});
    Start();
    QTest::mouseClick(Find<QToolButton>("m_chkOutbox"), Qt::LeftButton);
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Outbox"));
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("queued"));
    EXPECT_EQ(List()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("To"));
    EXPECT_FALSE(Find<QComboBox>("m_cbDisplaySms")->isVisible());
    QTest::mouseClick(Find<QToolButton>("m_chkSent"), Qt::LeftButton);
    // The filter goes by the folder and not by its content: Sent is empty here and still shows it.
    EXPECT_TRUE(Find<QComboBox>("m_cbDisplaySms")->isVisible());
    EXPECT_EQ(List()->model()->rowCount(), 0);
    // Nothing is selected in an empty folder, so the text of the Outbox message must not stay
    // behind.
    EXPECT_EQ(PreviewShown(), QString());
}

TEST_F(MainWindow, UnreadFilterAppliesToInboxOnlyNotToOutbox) {
    SeedStore({UiSms("Inbox", "Ann", "read one", "20", "08", 1),
               UiSms("Inbox", "Bob", "unread", "19"), UiSms("Outbox", "", "o1", "20", "08", 1),
               UiSms("Outbox", "", "o2")});
    // Filter 1 shows unread messages only.
    Settings().SetNoFilterShowSms(1);
    Start();
    // The one unread message stays listed once the opening read it, until the next fill.
    EXPECT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Text(0), QStringLiteral("unread"));
    QTest::mouseClick(Find<QToolButton>("m_chkOutbox"), Qt::LeftButton);
    // Both are listed although "o1" is read, so the filter set for the Inbox has no effect here.
    EXPECT_EQ(List()->model()->rowCount(), 2);
}

TEST_F(MainWindow, ARefreshNobodyAskedForKeepsTheSelectionAndReadsNothing) {
    SeedStore({UiSms("Inbox", "Ann", "first", "19", "08", 1),
               UiSms("Inbox", "Bob", "second", "20", "08", 1)});
    Start();
    ClickRow(1);
    // Remembers the id and not the row: the newest message goes in at the top and pushes the
    // chosen one from row 1 to row 2.
    const RecordId chosen = View()->SelectedId();
    ASSERT_NE(chosen, 0u);
    // A retrieval (or a timer, or another program) adds a message meanwhile.
    Session().Store().AddRecord(UiSms("Inbox", "Cy", "newest", "22"));
    View()->RefreshFolder();
    EXPECT_EQ(View()->SelectedId(), chosen);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("newest"));
    // The "*" shows that the new message, though now on top, was neither selected nor read by the
    // refresh.
    EXPECT_EQ(Cell(0, 2), QStringLiteral("*Cy"));
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("1"));
}

TEST_F(MainWindow, DeleteAsksRemovesExactlyThatRecordAndSelectsTheNext) {
    // Two messages of one sender in the same second: only the one chosen goes.
    SeedStore({UiSms("Inbox", "Ann", "keep me", "21", "10", 1),
               UiSms("Inbox", "Ann", "delete me", "21", "10", 1),
               UiSms("Inbox", "Bob", "other", "20", "10", 1)});
    Settings().SetIsConfirmDelSms(1);
    Start();
    // Looks the row up by its text, because two records with the same time may stand in either
    // order.
    int row = -1;
    for (int i = 0; i < List()->model()->rowCount(); ++i) {
        row = Cell(i, 3) == QStringLiteral("delete me") ? i : row;
    }
    ASSERT_GE(row, 0);
    ClickRow(row);
    // First round, answered No: the question must appear and all three records must stay.
    boxes.QueueAnswers({MsgAnswer::No});
    View()->DeleteSelected();
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("do you want to delete this SMS ?"),
                             QStringLiteral("Confirmation")));
    EXPECT_EQ(Session().Store().Count(), 3);
    boxes.QueueAnswers({MsgAnswer::Yes});
    // The second round uses the tool button instead of the direct call; it has to ask as well and
    // here gets a Yes.
    QTest::mouseClick(Find<QToolButton>("m_bmpDel"), Qt::LeftButton);
    ASSERT_EQ(Session().Store().Count(), 2);
    QStringList left;
    for (const CSMS& r : Session().Store().Records()) {
        left << r.m_strText;
    }
    EXPECT_EQ(left, (QStringList{"keep me", "other"}));
    // The selection stays at the same place in the list. The deleted row was 0 or 1 and two rows
    // remain, so 1 is the highest place there is.
    EXPECT_EQ(List()->SelectedRow(), qMin(row, 1));
    ASSERT_TRUE(Session().SaveStoreNow());
    EXPECT_EQ(OnDisk().size(), 2u);
}

// Delete shows the message that took the deleted one's place (reading it), so that a second
// Delete never removes a message nobody saw; the key acts on the list, not from the preview.
TEST_F(MainWindow, DeleteShowsTheNextMessageAndTheKeyActsOnTheListOnly) {
    // All three are unread. Opening reads "newest", which gives the count of 2 checked before the
    // first Delete.
    SeedStore({UiSms("Inbox", "Ann", "oldest", "19"), UiSms("Inbox", "Bob", "middle", "20"),
               UiSms("Inbox", "Cy", "newest", "21")});
    Settings().SetIsConfirmDelSms(0);
    Start();
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    ASSERT_EQ(Text(0), QStringLiteral("newest"));
    ASSERT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("2"));
    // The focus decides what the key means, so it is put on the preview first and on the list
    // afterwards.
    View()->Preview()->setFocus();
    QTest::keyClick(View()->Preview(), Qt::Key_Delete);
    EXPECT_EQ(Session().Store().Count(), 3) << "Delete in the preview deleted a message";

    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_EQ(Session().Store().Count(), 2);
    ASSERT_EQ(List()->SelectedRow(), 0);
    EXPECT_EQ(Text(0), QStringLiteral("middle"));
    EXPECT_EQ(PreviewShown(), QStringLiteral("+6281234567890: middle"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Bob")) << "shown, so read";
    // From 2 down to 1: "middle" took the place of the deleted message and was read by being
    // shown.
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("1"));
    // The last row deleted: the one before it is shown.
    ClickRow(1);
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_EQ(Session().Store().Count(), 1);
    EXPECT_EQ(PreviewShown(), QStringLiteral("+6281234567890: middle"));
}

// However a tab gets checked (a click, an accessibility action), its folder is the one listed.
TEST_F(MainWindow, TheListedFolderFollowsTheCheckedTab) {
    SeedStore({UiSms("Inbox", "Ann", "in"), UiSms("Outbox", "", "queued", "20", "10", 1)});
    Start();
    auto* outbox = Find<QToolButton>("m_chkOutbox");
    QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(outbox);
    ASSERT_TRUE(tab && tab->actionInterface());
    // Checks the tab without any mouse event, so a view that listened only for clicks would go on
    // listing the Inbox.
    tab->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(outbox->isChecked());
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Outbox"));
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("queued"));
    EXPECT_EQ(List()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("To"));
    // A click on the tab that is checked already shows its folder anew.
    Session().Store().AddRecord(UiSms("Outbox", "", "queued later", "21", "10", 1));
    // Emptied by hand, so that the text found below can only come from filling the folder again.
    View()->Preview()->clear();
    QTest::mouseClick(outbox, Qt::LeftButton);
    EXPECT_EQ(List()->model()->rowCount(), 2);
    // For an outgoing message the number in front is the recipient's.
    EXPECT_EQ(PreviewShown(), QStringLiteral("+6281999: queued later"));
    QTest::mouseClick(Find<QToolButton>("m_chkInbox"), Qt::LeftButton);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("in"));
}

// A message in a right-to-left script leaves the sender's number as it is, "+" in front.
TEST_F(MainWindow, ARightToLeftMessageLeavesTheNumberAsItIs) {
    SeedStore({UiSms("Inbox", "6281100000", QStringLiteral("\u05E9\u05DC\u05D5\u05DD"))});
    Start();
    QTextBlock line = View()->Preview()->document()->firstBlock();
    ASSERT_TRUE(line.isValid());
    EXPECT_EQ(Plain(line.text()), QStringLiteral("+6281234567890: \u05E9\u05DC\u05D5\u05DD"));
    QTextLine first = line.layout()->lineAt(0);
    ASSERT_TRUE(first.isValid());
    // Searched in the line as laid out and not in Plain's result, because cursorToX counts
    // positions in the laid-out text.
    const int plus = line.text().indexOf(QLatin1Char('+'));
    // Compares the x before the "+" with the x after it. A smaller first value means that it is
    // drawn from left to right, as in a number, although the message runs the other way.
    EXPECT_LT(first.cursorToX(plus), first.cursorToX(plus + 1)) << "the + went after the number";
    // Copied, the text is only what was shown.
    View()->Preview()->selectAll();
    QTest::keySequence(View()->Preview(), QKeySequence::Copy);
    // Equal character for character, so nothing that only steers the direction of the text may
    // reach the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("+6281234567890: \u05E9\u05DC\u05D5\u05DD"));
}

TEST_F(MainWindow, DoubleClickRunsTheFoldersNaturalCommand) {
    SeedStore(
        {UiSms("Inbox", "Ann", "in"), UiSms("Sent", "", "sent"), UiSms("Drafts", "", "draft")});
    Start();
    // The mode strings are the values handed to the compose dialog and have to match exactly. The
    // Outbox has no row here.
    const struct {
        const char* tab;
        const char* mode;
    } cases[] = {
        {"m_chkInbox", "Reply"}, {"m_chkSent", "ReCompose"}, {"m_chkDrafts", "RubahDraft"}};
    for (const auto& c : cases) {
        QTest::mouseClick(Find<QToolButton>(c.tab), Qt::LeftButton);
        const QRect r = List()->visualRect(List()->model()->index(0, 3));
        // The viewport of an item view receives the mouse events, so both the widget and the point
        // are the viewport's.
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_FALSE(dialogs.composed.empty()) << c.tab;
        EXPECT_EQ(dialogs.composed.back().mode, QString::fromLatin1(c.mode)) << c.tab;
        // The dialog must be given the message clicked on, not just the mode.
        EXPECT_TRUE(dialogs.composed.back().hasSource);
    }
    EXPECT_EQ(dialogs.composed[0].source.m_strText, QStringLiteral("in"));
}

TEST_F(MainWindow, ReplyOnlyFromTheInboxForwardEverywhere) {
    SeedStore({UiSms("Sent", "", "sent")});
    Start();
    QTest::mouseClick(Find<QToolButton>("m_chkSent"), Qt::LeftButton);
    ClickRow(0);
    // Reply is not on offer in Sent, so the click opens nothing; Forward on the same message does.
    QTest::mouseClick(Find<QToolButton>("m_bmpReply"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.composed.empty());
    QTest::mouseClick(Find<QToolButton>("m_bmpForward"), Qt::LeftButton);
    ASSERT_EQ(dialogs.composed.size(), 1u);
    EXPECT_EQ(dialogs.composed[0].mode, QStringLiteral("Forward"));
}

// Quick Reply answers a sender: there is none to answer outside the Inbox.
TEST_F(MainWindow, MessageMenuGreysByFolder) {
    SeedStore({UiSms("Inbox", "Ann", "in"), UiSms("Outbox", "", "out"), UiSms("Sent", "", "sent"),
               UiSms("Drafts", "", "draft")});
    Start();
    // What Outbox and Drafts have in common: their messages have no sender to answer or copy, and
    // there is nothing to resend.
    const QStringList unsent = {"actReply",          "actCopySenderNumber",  "actResend",
                                "actReplyWithQuote", "actForwardWithSender", "actQuickReply"};
    // Only the lists of Inbox and Sent mark unread messages.
    const QStringList marks = {"actMarkRead", "actMarkUnread"};
    const struct {
        const char* tab;
        QStringList disabled;
    } cases[] = {
        {"m_chkInbox", {"actModify", "actSend", "actCopyDestNumber", "actResend", "actReCompose"}},
        {"m_chkOutbox", unsent + marks},
        {"m_chkDrafts", unsent + marks},
        {"m_chkSent",
         {"actReply", "actModify", "actSend", "actCopySenderNumber", "actReplyWithQuote",
          "actForwardWithSender", "actQuickReply"}},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(Find<QToolButton>(c.tab), Qt::LeftButton);
        ClickRow(0);
        std::unique_ptr<QMenu> menu(List()->BuildContextMenu());
        QStringList greyed;
        QList<QAction*> entries = menu->actions();
        // The list grows while it is walked: actions of a submenu are added at the end and reached
        // later, so nested entries are checked too. An index stays valid when the list grows; an
        // iterator might not.
        for (int i = 0; i < entries.size(); ++i) {
            if (QMenu* sub = entries[i]->menu()) {
                entries += sub->actions();
            } else if (!entries[i]->isEnabled() && !entries[i]->isSeparator()) {
                greyed << entries[i]->objectName();
            }
        }
        // Both lists are sorted, so only the set of greyed entries counts and not their order in
        // the menu.
        greyed.sort();
        QStringList expected = c.disabled;
        expected.sort();
        EXPECT_EQ(greyed, expected) << c.tab;
    }
}

TEST_F(MainWindow, HeaderClicksSetAndFlipTheSortKey) {
    SeedStore(
        {UiSms("Inbox", "Ann", "b", "20", "09", 1), UiSms("Inbox", "Bob", "a", "21", "08", 1)});
    // The size of the key is the column plus one and its sign the direction: 1 is column 0 with
    // the newest first, -1 the same column turned round, and 2 is column 1.
    Settings().SetSortListSms(1);
    Start();
    EXPECT_EQ(Cell(0, 3), QStringLiteral("a")); // newest first
    QHeaderView* header = List()->horizontalHeader();
    // Clicks 5 pixels inside the section at half the header's height, which holds for whatever
    // width the column has.
    auto clickHeader = [&](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(0);
    EXPECT_EQ(View()->Model()->SortKey(), -1);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("b")); // oldest first
    clickHeader(1);
    EXPECT_EQ(View()->Model()->SortKey(), 2);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("a")); // 08:30 before 09:30
    Frame()->close();
    // Read from the settings after the close, which is when the view's sort key has to have been
    // stored.
    EXPECT_EQ(Settings().GetSortListSms(), 2);
}

TEST_F(MainWindow, SearchLooksInTheChosenFieldWithoutRegardToCase) {
    SeedStore({UiSms("Inbox", "Ann", "say ABC now"), UiSms("Inbox", "Bob", "nothing")});
    Start();
    // Field and text are what the recorded search dialog will return, so they are set before the
    // command runs.
    dialogs.searchField = 1;
    dialogs.searchText = QStringLiteral("abc");
    Frame()->RunCommand(CommandId::SearchSms);
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Text(0), QStringLiteral("say ABC now"));
    // The total follows the list and not the folder: one hit out of two messages.
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanTotal")->text(), QStringLiteral("1"));
    // The next search starts from the whole folder again.
    dialogs.searchText = QStringLiteral("noth");
    Frame()->RunCommand(CommandId::SearchSms);
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 3), QStringLiteral("nothing"));
}

TEST_F(MainWindow, MappedButtonsRunFromThePreviewEvenWhenMappingIsOff) {
    SeedStore({UiSms("Drafts", "", "d")});
    CSetting s = Settings();
    // Mapping is off, so F9 in the list must do nothing. The same key in the preview is the
    // exception tested here.
    s.SetIsAktifButMapper(0);
    s.SetButton1(8); // Switch Folder
    Start();
    View()->OpenFolderTab(QStringLiteral("Drafts"));
    QTest::keyClick(List(), Qt::Key_F9);
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Drafts"));
    QTest::keyClick(View()->Preview(), Qt::Key_F9);
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Inbox")); // Drafts -> Inbox
}

// An empty folder gives the view the focus: the mapped buttons go on working from there.
TEST_F(MainWindow, MappedButtonsWorkWithTheFocusOnAnEmptyFolder) {
    SeedStore({UiSms("Inbox", "Ann", "i", "20", "08", 1)});
    CSetting s = Settings();
    s.SetIsAktifButMapper(1);
    s.SetButton1(8); // Switch Folder
    Start();
    // The list has the focus only for this first press; after that the folders are empty and the
    // keys have to go to the view.
    QTest::keyClick(List(), Qt::Key_F9);
    ASSERT_EQ(View()->CurrentFolder(), QStringLiteral("Outbox"));
    ASSERT_TRUE(View()->hasFocus()) << "the empty Outbox gives the view the focus";
    QTest::keyClick(View(), Qt::Key_F9);
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Sent"));
    QTest::keyClick(View(), Qt::Key_F9);
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Drafts"));
}

// Choosing a filter fills the folder as opening it does: the top item is selected and read.
TEST_F(MainWindow, ChoosingAFilterSelectsAndReadsTheTopMessage) {
    SeedStore({UiSms("Inbox", "Ann", "read one", "21", "08", 1),
               UiSms("Inbox", "Bob", "unread old", "19"),
               UiSms("Inbox", "Cy", "unread new", "20")});
    Start();
    ASSERT_EQ(Text(0), QStringLiteral("read one"));
    auto* filter = Find<QComboBox>("m_cbDisplaySms");
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the signal is sent by hand on the next line.
    filter->setCurrentIndex(1);
    Q_EMIT filter->activated(1);
    ASSERT_EQ(List()->model()->rowCount(), 2);
    EXPECT_TRUE(PreviewShown().endsWith(QLatin1String(": unread new")));
    // Two messages pass the filter and the top one, from the 20th, was read on being selected, so
    // one is left.
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("1"));
    // The list takes the focus back from the combo box, so the arrow keys and Delete act on
    // messages again.
    EXPECT_TRUE(List()->hasFocus());
}

// The number the screen shows with its "+" is the one copied, dialled and replied to.
TEST_F(MainWindow, SenderNumberCommandsUseTheNumberAsShown) {
    SeedStore({UiSms("Inbox", "Budi", "hello")});
    Start();
    ASSERT_EQ(PreviewShown(), QStringLiteral("+6281234567890: hello"));
    // The record holds the number without the "+", so each of these three commands has to take the
    // displayed form and not the stored one.
    Frame()->RunCommand(CommandId::CopySenderNumber);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("+6281234567890"));
    Frame()->RunCommand(CommandId::Call);
    EXPECT_EQ(dialogs.dialled, QStringList{"+6281234567890 (auto)"});
    Frame()->RunCommand(CommandId::AddToContact);
    EXPECT_EQ(dialogs.contactNumbers, QStringList{"+6281234567890"});
}

// A message sent to several people: Call rings the first of them, not their numbers run
// together.
TEST_F(MainWindow, CallOnAMessageToSeveralRingsTheFirst) {
    CSMS sent = UiSms("Sent", "", "to two", "20", "08", 1);
    // Several recipients share one field, divided by a semicolon; only the part before the first
    // one may be dialled.
    sent.m_strToNumber = QStringLiteral("0811222;0812333");
    SeedStore({sent});
    Start();
    View()->OpenFolderTab(QStringLiteral("Sent"));
    ASSERT_EQ(List()->model()->rowCount(), 1);
    Frame()->RunCommand(CommandId::Call);
    EXPECT_EQ(dialogs.dialled, QStringList{"0811222 (auto)"});
}

// Receive asked for by hand makes the retrieval due at start-up unneeded.
TEST_F(MainWindow, ReceiveByHandCancelsTheStartUpRetrieval) {
    Settings().SetIsGetSmsWhenActive(1);
    Start();
    // Makes sure that there is a pending retrieval to cancel, or the check after the command would
    // prove nothing.
    ASSERT_TRUE(View()->StartUpTimer().isActive());
    Frame()->RunCommand(CommandId::Receive);
    EXPECT_FALSE(View()->StartUpTimer().isActive());
    // Lets the retrieval just started come to its end before the fixture is taken down.
    WaitIdle();
}

// Quitting while another program holds the store would lose what is only in memory: the user
// is asked, may stay, and the next quit saves.
TEST_F(MainWindow, QuittingWhileAnotherProgramHoldsTheStoreAsksFirst) {
    SeedStore({UiSms("Inbox", "Ann", "kept", "20", "08", 1)});
    Start();
    // Exists in memory only, so there is something to lose if the window closes without saving.
    Session().Store().AddRecord(UiSms("Inbox", "Bob", "only in memory", "21"));
    auto other = std::make_unique<StoreLock>(profile.Paths(), QStringLiteral("mrsms-cli"));
    // If the lock were not held, the first close would simply save and ask nothing.
    ASSERT_TRUE(other->Acquire(0).Held());
    boxes.QueueAnswers({MsgAnswer::No});
    Frame()->close();
    EXPECT_TRUE(Frame()->isVisible()) << "No: the window stays";
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes.first().text.startsWith(QLatin1String("Another program is using")));
    // Destroying the lock object gives the store free, so the second close needs no question.
    other.reset();
    Frame()->close();
    EXPECT_FALSE(Frame()->isVisible());
    // The seeded message and the one that was only in memory: the close that went through saved
    // both.
    EXPECT_EQ(OnDisk().size(), 2u);
}

TEST_F(MainWindow, FolderDeletionAsksAndShowsTheEmptyFolder) {
    SeedStore({UiSms("Sent", "", "s1"), UiSms("Sent", "", "s2"), UiSms("Inbox", "Ann", "i")});
    Start();
    boxes.QueueAnswers({MsgAnswer::Yes});
    Frame()->findChild<QAction*>(QStringLiteral("actDeleteAllSent"))->trigger();
    EXPECT_TRUE(
        boxes.SawBox(QStringLiteral("All SMS in Sent will be erased, do you want to continue ?"),
                     QStringLiteral("Confirmation")));
    // The start showed the Inbox; the command itself switches to the folder it emptied.
    EXPECT_EQ(View()->CurrentFolder(), QStringLiteral("Sent"));
    EXPECT_EQ(List()->model()->rowCount(), 0);
    // Three records less the two in Sent; the Inbox message is untouched.
    EXPECT_EQ(Session().Store().Count(), 1);
    // Reset answered Yes then No changes nothing.
    boxes.QueueAnswers({MsgAnswer::Yes, MsgAnswer::No});
    // Reset asks twice, and a No to the second question is enough to stop it.
    Frame()->findChild<QAction*>(QStringLiteral("actResetAll"))->trigger();
    EXPECT_EQ(Session().Store().Count(), 1);
}

TEST_F(MainWindow, ClearHistoryEmptiesEverySlotAndSaysSo) {
    CSetting s = Settings();
    // Two slots far apart are filled, so clearing just the first would be noticed.
    s.SetHistory(0, QStringLiteral("Ann<+62811>"));
    s.SetHistory(14, QStringLiteral("0812"));
    Start();
    Frame()->findChild<QAction*>(QStringLiteral("actClearHistory"))->trigger();
    EXPECT_TRUE(
        boxes.SawBox(QStringLiteral("Sent History number has been deleted"), QStringLiteral("OK")));
    EXPECT_EQ(Settings().GetHistory(0), QString());
    EXPECT_EQ(Settings().GetHistory(14), QString());
}

TEST_F(MainWindow, SchedulerNeverFiresFasterThanThreeMinutes) {
    CSetting s = Settings();
    s.SetIsScheduled(1);
    // 0 h 0 min would make the timer fire without pause; the floor turns it into 3 minutes, 180000
    // ms.
    s.SetSchedulerHour(0);
    s.SetSchedulerMinute(0);
    Start();
    EXPECT_TRUE(View()->SchedulerTimer().isActive());
    EXPECT_EQ(View()->SchedulerTimer().interval(), 3 * 60000);
    s.SetSchedulerHour(1);
    s.SetSchedulerMinute(30);
    // Reads the settings again while the program runs: 1 h 30 min is 90 minutes, 5400000 ms, well
    // above the floor and so used as it is.
    View()->ArmScheduler();
    EXPECT_EQ(View()->SchedulerTimer().interval(), 90 * 60000);
}

TEST_F(MainWindow, CloseSavesTheLayout) {
    Start();
    List()->horizontalHeader()->resizeSection(2, 333);
    // Only the index is set and no choice is signalled, so the close has to read the filter from
    // the combo box itself.
    Find<QComboBox>("m_cbDisplaySms")->setCurrentIndex(1);
    Frame()->close();
    // colPen holds the width of column 2, the one resized above.
    EXPECT_EQ(Settings().GetColumnWidths().colPen, 333);
    EXPECT_EQ(Settings().GetNoFilterShowSms(), 1);
}

// Tests, screen readers and automation find every control of the main screen by its name.
TEST_F(MainWindow, EveryControlHasAnObjectNameAndAnAccessibleName) {
    Start();
    QStringList unnamed;
    for (QWidget* w : View()->findChildren<QWidget*>()) {
        // The kinds of widget a user reads or operates. Plain containers are left out, as they
        // need no name of their own.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QProgressBar*>(w);
        // Parts Qt makes inside a control (a combo's list, a table's header) are the control's.
        QWidget* p = w->parentWidget();
        // Looks up to two levels up, because the content of a scroll area sits inside its
        // viewport. The combo box's popup container is a private Qt class without a public header,
        // so it is matched by class name.
        const bool inner = qobject_cast<QAbstractScrollArea*>(p) ||
                           (p && qobject_cast<QAbstractScrollArea*>(p->parentWidget())) ||
                           qobject_cast<QComboBox*>(p) ||
                           (p && p->inherits("QComboBoxPrivateContainer"));
        // What a screen reader reads: the accessible name, else a label's own text.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // A widget without an accessibility interface counts as not readable.
        const bool read = iface && !iface->text(QAccessible::Name).isEmpty();
        if (control && !inner && (w->objectName().isEmpty() || !read)) {
            unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                           w->objectName();
        }
    }
    // Compared with an empty list and not by its size, so a failure prints the class and name of
    // each control at fault.
    EXPECT_EQ(unnamed, QStringList());
    for (QAction* a : Frame()->findChildren<QAction*>()) {
        // Separators, actions without a text and the title entries of submenus are not commands
        // and need no name.
        if (!a->isSeparator() && !a->text().isEmpty() && !a->menu()) {
            EXPECT_FALSE(a->objectName().isEmpty())
                << "action " << a->text().toStdString() << " of "
                << a->parent()->metaObject()->className();
        }
    }
}

} // namespace
