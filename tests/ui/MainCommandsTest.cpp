// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "desktop/DesktopNotifier.h"
#include "main/CommandActions.h"
#include "main/CommandIds.h"
#include "main/CommandTable.h"
#include "main/MappedFunctions.h"
#include "services/OperationControl.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <atomic>

namespace {

// Checks that a command acts alike from a button, a menu, a key or its number, above all while the
// worker is busy. A test seeds the store, calls Start, and may then call Occupy to hold the worker
// in an operation that lasts until Release or a cancel. Commands given in between are either
// refused or carried out, and Traces, taken before and after, tells which. Settings that the
// start-up reads have to be written before Start, and an Occupy needs its Release before idle
// behaviour can be checked.
class MainCommands : public UiTest {
protected:
    // Keeps the worker busy with an operation of its own until Release(); work runs first.
    void Occupy(std::function<void()> work = {}) {
        // An earlier Release left this true; not reset, the new operation would end at once.
        released = false;
        ASSERT_TRUE(Session().Worker().Start(
            QStringLiteral("Test work"),
            [this, work](OperationControl& control) {
                // Calling an empty std::function throws, and the default argument is an empty one.
                if (work) {
                    work();
                }
                // Looks at the flag every 2 ms. Heeding the cancel as well lets the operation end
                // if a test stops before its Release.
                while (!released && !control.Cancelled()) {
                    QThread::msleep(2);
                }
                return true;
            },
            View(), [](bool) {}));
    }
    // Sets the flag and then waits for idle, so that the caller sees the state after the
    // operation's end and not while it is still winding down.
    void Release() {
        released = true;
        ASSERT_TRUE(WaitIdle());
    }
    // Looks the action up by object name. EXPECT is used because the ASSERT macros need a function
    // that returns void.
    QAction* Action(const char* name) const {
        auto* a = Frame()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QString Status() const { return View()->StatusLine()->text(); }
    // Everything a command could have touched: the store and the dialogs and boxes asked for.
    QStringList Traces() const {
        // One string for each record with folder, text and read flag: a read Inbox message "hello"
        // gives "Inbox/hello1". A deletion, an addition or a changed read mark therefore all show
        // up.
        QStringList t;
        for (const CSMS& r : Session().Store().Records()) {
            t << r.m_strFolder + QLatin1Char('/') + r.m_strText + QString::number(r.m_bRead);
        }
        // Dialogs and boxes are recorded, not shown, so a command that only opens one leaves the
        // store alone but changes a number here.
        t << QStringLiteral("composed %1 dialled %2 opened %3 boxes %4 quick %5 contacts %6")
                 .arg(dialogs.composed.size())
                 .arg(dialogs.dialled.size())
                 .arg(dialogs.opened.join(QLatin1Char(',')))
                 .arg(boxes.boxes.size())
                 .arg(dialogs.quickRepliesShown)
                 .arg(dialogs.contactNumbers.size());
        t << QStringLiteral("settings %1 options %2 sounds %3 about %4 log %5")
                 .arg(dialogs.settingsShown)
                 .arg(dialogs.smsOptionsShown)
                 .arg(dialogs.soundsShown)
                 .arg(dialogs.aboutShown)
                 .arg(dialogs.logsShown.size());
        return t;
    }
    // Atomic because the test's thread writes it while the worker's thread reads it in the loop of
    // Occupy.
    std::atomic<bool> released{false};
};

// Two actions on one key would leave the key dead (Qt calls it ambiguous and runs neither);
// every number a button or a mapped key uses names a command of the table.
TEST(CommandTable, NamesAndKeysAreUniqueAndEveryNumberResolves) {
    QStringList names;
    QStringList keys;
    for (const CommandTable::Entry* e = CommandTable::Begin(); e != CommandTable::End(); ++e) {
        names << QString::fromLatin1(e->name);
        // An empty key text means that the command has no key. Such entries are left out, or
        // several of them would look like duplicates.
        if (*e->keys) {
            // Read and written back by QKeySequence, so that two spellings of one key become the
            // same string before they are compared.
            keys << QKeySequence::fromString(QString::fromLatin1(e->keys)).toString();
        }
    }
    // A set keeps one of each name, so the sizes are equal only when no name occurs twice.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size())
        << keys.join(' ').toStdString();
    EXPECT_FALSE(keys.contains(QString())) << "a key text Qt cannot read";
    using namespace CommandId;
    for (int id : {int(CommandId::Delete), int(ReplyButton), int(ForwardButton), int(MenuReceive),
                   int(MenuSend), int(MenuSendReceive), int(ViewLog)}) {
        // Two steps, because a number may stand for another command: Resolve gives the command
        // meant, and Find must then have an entry for it.
        EXPECT_NE(CommandTable::Find(CommandTable::Resolve(id).id), nullptr) << id;
    }
    for (int function = 1; function <= 11; ++function) {
        const int id = MappedFunctions::CommandFor(function);
        EXPECT_NE(CommandTable::Find(CommandTable::Resolve(id).id), nullptr) << function;
    }
}

// One action per command: the button, the menu bar, the tool bar and the message menu hold the
// same object, so that the busy worker greys it everywhere at once.
TEST_F(MainCommands, EachCommandIsOneActionWhereverItIsOffered) {
    SeedStore({UiSms("Inbox", "Ann", "hello")});
    Start();
    QAction* receive = Action("actReceive");
    // Compares pointers and not texts: two actions with equal texts would have to be greyed
    // separately.
    EXPECT_EQ(Find<QToolButton>("m_bmpReceive")->defaultAction(), receive);
    EXPECT_TRUE(Find<QMenu>("menuSync")->actions().contains(receive));
    EXPECT_EQ(receive->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(Find<QToolButton>("m_bmpReceive")->toolTip(), QStringLiteral("Receive (F5)"));
    QAction* del = Action("actDelete");
    EXPECT_EQ(Find<QToolButton>("m_bmpDel")->defaultAction(), del);
    // BuildContextMenu leaves the menu to its caller, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(List()->BuildContextMenu());
    EXPECT_TRUE(menu->actions().contains(del));
    EXPECT_TRUE(Find<QMenu>("menuMessage")->actions().contains(del));
    QAction* settings = Action("actSettings");
    // The tool bar makes its own button for an action; widgetForAction returns that button, which
    // must be the one named btnSettings.
    EXPECT_EQ(Find<QToolBar>("commandBar")->widgetForAction(settings),
              Find<QToolButton>("btnSettings"));

    Occupy();
    // Lets a queued change of the worker's state reach the actions before they are checked.
    QApplication::processEvents();
    EXPECT_FALSE(receive->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("m_bmpReceive")->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(Action("actImportSms")->isEnabled());
    // Settings needs neither the phone nor the store and so stays available.
    EXPECT_TRUE(settings->isEnabled());
    Release();
    EXPECT_TRUE(receive->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("m_bmpDel")->isEnabled());
    // No selection, nothing to delete.
    List()->clearSelection();
    // Delete depends on two things, an idle worker and a selected message. The worker is idle
    // here, so the missing selection alone greys it.
    EXPECT_FALSE(del->isEnabled());
}

// A number no command has does nothing (it used to go round the dispatchers for ever).
TEST_F(MainCommands, ANumberNoCommandHasDoesNothing) {
    Start();
    const QStringList before = Traces();
    // The same unknown case by both ways in: a number given to the frame, and below it one sent by
    // the view's signal.
    Frame()->RunCommand(4242);
    Q_EMIT View()->commandRequested(-1);
    EXPECT_EQ(Traces(), before);
    EXPECT_EQ(Status(), QStringLiteral("standby"));
}

// While an operation runs the commands that need the phone or change the store are refused
// (by their action and by their number) and touch nothing; the others still run.
TEST_F(MainCommands, WhileAnOperationRunsTheTableDecides) {
    using namespace CommandId;
    // Already marked read, like the top Inbox message below, so showing either of them leaves no
    // read mark waiting to be stored.
    CSMS draft = UiSms("Drafts", "", "draft", "20", "09", 1);
    SeedStore(
        {UiSms("Inbox", "Ann", "in", "21", "10", 1), UiSms("Inbox", "Bob", "two", "20"), draft});
    // Without the question, the Delete at the end runs through with no answer queued.
    Settings().SetIsConfirmDelSms(0);
    Start();
    // Each row gives a command, the folder to show first, and whether it may run while the worker
    // is busy. SendSelected and Modify use Drafts because in the Inbox they are greyed for that
    // folder alone, which would hide the effect of the worker.
    const struct {
        int id;
        const char* folder;
        bool runs;
    } cases[] = {
        {CommandId::Delete, "Inbox", false},
        {DeleteItem, "Inbox", false},
        {DeleteAllInbox, "Inbox", false},
        {CommandId::ResetAll, "Inbox", false},
        {CommandId::RebuildNames, "Inbox", false},
        {ImportSms, "Inbox", false},
        {ExportSms, "Inbox", false},
        {SyncPhoneBook, "Inbox", false},
        {CommandId::Receive, "Inbox", false},
        {MenuSendReceive, "Inbox", false},
        {CommandId::SendOutbox, "Inbox", false},
        {CommandId::QuickReply, "Inbox", false},
        {CommandId::Call, "Inbox", false},
        {CommandId::SendSelected, "Drafts", false},
        {NewMessage, "Inbox", true},
        {ForwardButton, "Inbox", true},
        {CommandId::Modify, "Drafts", true},
        {CommandId::Settings, "Inbox", true},
        {SmsOptions, "Inbox", true},
        {CommandId::Dialer, "Inbox", true},
        {CommandId::AddToContact, "Inbox", true},
        {ViewLog, "Inbox", true},
    };
    Occupy();
    for (const auto& c : cases) {
        View()->OpenFolderTab(QString::fromLatin1(c.folder));
        // Opening a folder selects a message. Without one, commands that need a selection would be
        // greyed for a reason that has nothing to do with the worker.
        ASSERT_EQ(View()->SelectedId() != 0, true) << c.id;
        // Wipes the busy line left by the row before, so the text found below comes from this
        // command.
        View()->SetStatus(QStringLiteral("standby"));
        const QStringList before = Traces();
        QAction* action = Frame()->Actions()->Action(c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->isEnabled(), c.runs) << action->objectName().toStdString();
        // A number does not pass through the greyed action, so the refusal has to be made here a
        // second time.
        Frame()->RunCommand(c.id);
        if (c.runs) {
            // A command allowed to run must change something Traces records, or this row could not
            // tell running from doing nothing.
            EXPECT_NE(Traces(), before) << action->objectName().toStdString();
        } else {
            EXPECT_EQ(Traces(), before) << action->objectName().toStdString();
            // The name in the message is the one Occupy gave its operation.
            EXPECT_EQ(Status(), QStringLiteral("busy: Test work is still running"))
                << action->objectName().toStdString();
        }
    }
    Release();
    // Free again, the refused ones run: Delete takes the selected message.
    View()->OpenFolderTab(QStringLiteral("Inbox"));
    EXPECT_TRUE(Action("actDelete")->isEnabled());
    // The counterpart to the refusals above: the same number, with the worker idle, now takes
    // exactly one record away.
    const int count = Session().Store().Count();
    Frame()->RunCommand(CommandId::Delete);
    EXPECT_EQ(Session().Store().Count(), count - 1);
}

// A message read while an operation runs is marked in the store when it ends; a scheduled
// retrieval due meanwhile is skipped without a word and does not come later.
TEST_F(MainCommands, ReadMarksWaitAndTheSchedulerSkipsWhileBusy) {
    SeedStore(
        {UiSms("Inbox", "Ann", "seen", "21", "10", 1), UiSms("Inbox", "Bob", "unseen", "20")});
    Start();
    Occupy();
    // Row 1 is "unseen", dated the 20th; "seen" from the 21st stands above it.
    ClickRow(1);
    ASSERT_TRUE(PreviewShown().endsWith(QLatin1String("unseen")));
    // The list drops the "*" of an unread sender at once, although the store still holds 0.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Bob"));
    // Gives the flag held in the store, or -1 if the record is gone, which matches neither
    // expected value.
    auto storedRead = [this] {
        for (const CSMS& r : Session().Store().Records()) {
            if (r.m_strText == QLatin1String("unseen")) {
                return r.m_bRead;
            }
        }
        return -1;
    };
    EXPECT_EQ(storedRead(), 0) << "written while the worker owns the store";
    View()->SetStatus(QStringLiteral("standby"));
    Q_EMIT View()->commandRequested(CommandId::ScheduledReceive);
    // A refused command writes a busy line; nobody asked for this one, so the line stays as it
    // was.
    EXPECT_EQ(Status(), QStringLiteral("standby"));
    Release();
    EXPECT_EQ(storedRead(), 1);
    // Gives a retrieval that was queued instead of dropped the chance to start, so that the next
    // check would see it.
    QApplication::processEvents();
    EXPECT_FALSE(Session().Worker().IsBusy()) << "the skipped tick ran afterwards";
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.BoxTexts().join(" / ").toStdString();
}

// While the password lock is on, the notification of new messages names nobody.
TEST_F(MainCommands, TheNotificationNamesNoSenderWhileTheLockIsOn) {
    const struct {
        int lock;
        const char* text;
    } cases[] = {{0, "2 new messages from Ann, Bob"}, {1, "2 new messages"}};
    Start();
    for (const auto& c : cases) {
        // Changed while the program runs, so the lock has to be looked up when the notification is
        // made and not just at the start.
        Settings().SetIsActivePass(c.lock);
        // Both rounds add the same two messages. The store holds four after the second, yet the
        // text must still say 2, the number that came with this operation.
        Occupy([this] {
            Session().Store().AddRecord(UiSms("Inbox", "Ann", "one"));
            Session().Store().AddRecord(UiSms("Inbox", "Bob", "two"));
        });
        Release();
        EXPECT_EQ(Session().Notifier().LastNotification(), QString::fromLatin1(c.text)) << c.lock;
    }
}

// Quick Reply answers a sender: outside the Inbox there is none, and its mapped key does
// nothing there either.
TEST_F(MainCommands, QuickReplyOnlyWhereThereIsASenderToAnswer) {
    // Dated the 19th, so it stands below Ann's message in row 1. It shows that the Inbox alone is
    // not enough: there must be a number to answer.
    CSMS noNumber = UiSms("Inbox", "", "from nobody", "19", "10", 1);
    noNumber.m_strFromNumber.clear();
    SeedStore({UiSms("Inbox", "Ann", "in", "21", "10", 1), UiSms("Sent", "", "out"), noNumber});
    CSetting s = Settings();
    s.SetButton1(9); // Quick Reply
    s.SetIsAktifButMapper(1);
    Start();
    // The dialog is shown but nothing is picked, so no reply goes out and only the count of
    // dialogs changes.
    dialogs.quickReplyChosen = false;
    EXPECT_TRUE(Action("actQuickReply")->isEnabled());
    QTest::keyClick(List(), Qt::Key_F9);
    EXPECT_EQ(dialogs.quickRepliesShown, 1);
    ClickRow(1);
    ASSERT_TRUE(PreviewShown().endsWith(QLatin1String("from nobody")));
    EXPECT_FALSE(Action("actQuickReply")->isEnabled());
    View()->OpenFolderTab(QStringLiteral("Sent"));
    EXPECT_FALSE(Action("actQuickReply")->isEnabled());
    QTest::keyClick(List(), Qt::Key_F9);
    // Still the one from the first key press; F9 in Sent added none.
    EXPECT_EQ(dialogs.quickRepliesShown, 1);
}

// A send that fails leaves why on the status line, not the step it was at.
TEST_F(MainCommands, AFailedSendLeavesItsReasonOnTheStatusLine) {
    CSMS draft = UiSms("Drafts", "", "to nobody", "20", "09", 1);
    // Number and name are both emptied, so the draft has no recipient of any kind.
    draft.m_strToNumber.clear();
    draft.m_strToName.clear();
    SeedStore({draft});
    Start(QStringLiteral("demo:"));
    View()->OpenFolderTab(QStringLiteral("Drafts"));
    Frame()->RunCommand(CommandId::SendSelected);
    // Waits for the send to finish before the line is read, as a step on the way would also write
    // to it.
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("Please fill the 'TO' field !")));
    EXPECT_EQ(Status(), QStringLiteral("Please fill the 'TO' field !"));
}

// The menu bar keeps its entries, gains a Message menu, and every menu has a mnemonic.
TEST_F(MainCommands, MenusKeepTheirEntriesAndGainAMessageMenu) {
    Start();
    QStringList titles;
    for (QAction* a : Frame()->menuBar()->actions()) {
        titles << a->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Message", "&Sync", "&Tools"}));
    // Lists a menu as "text key", for example "Receive F5", or the text alone where there is no
    // key. Separators are left out, and a submenu shows as its title.
    auto entries = [](QMenu* m) {
        QStringList texts;
        for (QAction* a : m->actions()) {
            if (!a->isSeparator()) {
                texts << a->text() + (a->shortcut().isEmpty()
                                          ? QString()
                                          : QLatin1Char(' ') + a->shortcut().toString());
            }
        }
        return texts;
    };
    EXPECT_EQ(entries(Find<QMenu>("menuSync")),
              (QStringList{"Receive F5", "Send", "Send + Receive", "Sync PhoneBook"}));
    EXPECT_EQ(entries(Find<QMenu>("menuToolsFrame")),
              (QStringList{"Sounds", "Search SMS Ctrl+F", "Settings Ctrl+,"}));
    EXPECT_EQ(entries(Find<QMenu>("menuFile")),
              (QStringList{"About mrSMS", "Help F1", "Folder", "Data", "Exit Ctrl+Q"}));
    EXPECT_EQ(entries(Find<QMenu>("menuDeleteAll")),
              (QStringList{"Drafts", "Sent", "Outbox", "Inbox"}));
    // Checked entry by entry and not as a whole list, so the menu may hold more than these seven.
    const QStringList message = entries(Find<QMenu>("menuMessage"));
    for (const char* e : {"New Ctrl+N", "Reply Ctrl+R", "Forward Ctrl+L", "Quick Reply",
                          "Delete Del", "Search SMS Ctrl+F", "Show Folder"}) {
        EXPECT_TRUE(message.contains(QLatin1String(e))) << e;
    }
    EXPECT_EQ(entries(Find<QMenu>("menuShowFolder")),
              (QStringList{"Inbox Ctrl+1", "Outbox Ctrl+2", "Sent Ctrl+3", "Drafts Ctrl+4",
                           "Next Folder Ctrl+Tab", "Previous Folder Ctrl+Shift+Tab"}));
}

// The keys reach their commands from the list and from the preview alike.
TEST_F(MainCommands, KeysOpenFoldersSettingsAndTheToolsMenu) {
    SeedStore({UiSms("Inbox", "Ann", "in", "21", "10", 1)});
    Start();
    Frame()->show();
    Frame()->activateWindow();
    // Qt runs a window's shortcuts only while that window is active, so without this the keys
    // below would go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    // The rows build on each other: after the first four the Inbox is open, Ctrl+Tab goes on to
    // Outbox and Sent, and the three backward steps give Outbox, Inbox and then, round the end,
    // Drafts. Shift+Tab is sent as Key_Backtab, the key Qt reports for it.
    const struct {
        QWidget* focus;
        QKeyCombination keys;
        const char* folder;
    } cases[] = {
        {List(), Qt::CTRL | Qt::Key_2, "Outbox"},
        {View()->Preview(), Qt::CTRL | Qt::Key_4, "Drafts"},
        {List(), Qt::CTRL | Qt::Key_3, "Sent"},
        {View()->Preview(), Qt::CTRL | Qt::Key_1, "Inbox"},
        {List(), Qt::CTRL | Qt::Key_Tab, "Outbox"},
        {View()->Preview(), Qt::CTRL | Qt::Key_Tab, "Sent"},
        {View(), Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, "Outbox"},
        {View(), Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, "Inbox"},
        {View(), Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, "Drafts"},
    };
    for (const auto& c : cases) {
        c.focus->setFocus();
        QTest::keyClick(c.focus, c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_EQ(View()->CurrentFolder(), QString::fromLatin1(c.folder))
            << QKeySequence(c.keys).toString().toStdString();
    }
    QTest::keyClick(List(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(dialogs.settingsShown, 1);
    QTest::keyClick(List(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(dialogs.composed.size(), 1u);
    EXPECT_EQ(dialogs.composed[0].mode, QStringLiteral("Baru"));
    // Alt+T comes from the "&T" in the title of the Tools menu and is no shortcut of a command.
    QTest::keyClick(Frame(), Qt::Key_T, Qt::AltModifier);
    QMenu* tools = Find<QMenu>("menuToolsFrame");
    EXPECT_TRUE(tools->isVisible());
    tools->close();
}

// A screen reader finds the message menu by its name, and Call in it.
TEST_F(MainCommands, TheMessageMenuIsOnTheAccessibilityBus) {
    SeedStore({UiSms("Inbox", "Ann", "in", "21", "10", 1)});
    Start();
    // The rectangle is in the viewport's coordinates, so the event goes to the viewport and
    // carries the same point mapped to the screen.
    const QRect r = List()->visualRect(List()->model()->index(0, 2));
    QContextMenuEvent open(QContextMenuEvent::Mouse, r.center(),
                           List()->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(List()->viewport(), &open);
    // The menu is open when sendEvent returns, so it can be looked at here without a timer.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Message menu"));
    QStringList names;
    // Only direct children are listed: "Tools" appears as an entry, and Call is looked for in that
    // submenu further down.
    for (int i = 0; i < iface->childCount(); ++i) {
        names << iface->child(i)->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Tools"))) << names.join(", ").toStdString();
    QMenu* tools = menu->findChild<QMenu*>(QStringLiteral("menuTools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->actions().contains(Action("actCall")));
    // An open popup would go on taking the mouse and the keys.
    menu->close();
}

} // namespace
