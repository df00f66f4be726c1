// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CMainFrame.h"

#include "conversations/ConversationsPane.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "main/CommandActions.h"
#include "main/CommandIds.h"
#include "main/FilterField.h"
#include "main/FrameCommands.h"
#include "main/IconFactory.h"
#include "main/NotificationActions.h"
#include "main/RecordMirror.h"
#include "main/ViewCommands.h"
#include "settings/CNotify.h"
#include "settings/CRegistry.h"
#include "settings/CSetting.h"

#include <QCloseEvent>
#include <QDebug>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QToolBar>

namespace {
// The window's place and size, beside the view's split in the same key.
const QString kWindowPosKey = QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\WindowPos");
// Holds Qt's binary window geometry as Base64, because the value is stored as a string.
const QString kGeometryValue = QStringLiteral("Geometry");
} // namespace

// The order matters: the actions must exist before the view, the menus and the tool bar ask for
// them, and BuildToolBar makes the filter field that FollowFilterAndCounts connects. The geometry
// is restored last, when the menus and the tool bar are in place.
CMainFrame::CMainFrame(DesktopSession& session, DialogFactory& dialogs, QWidget* parent)
    : QMainWindow(parent), m_session(session) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(tr("Marvosa SMS"));
    setWindowIcon(IconFactory::AppIcon());
    m_view = new CMarvosa_smsView(session, this);
    setCentralWidget(m_view);
    m_commands = std::make_unique<ViewCommands>(session, *m_view, dialogs);
    m_frame = std::make_unique<FrameCommands>(session, *m_view, dialogs, this);
    m_actions = new CommandActions(this);
    // Actions carry a command's own number and go straight to Execute. The view's requests may
    // carry any number that stands for a command, so they pass through RunCommand, which resolves
    // it first.
    connect(m_actions, &CommandActions::triggered, this, &CMainFrame::Execute);
    connect(m_view, &CMarvosa_smsView::commandRequested, this, &CMainFrame::RunCommand);
    connect(&session.Notifier(), &DesktopNotifier::activateRequested, this,
            &CMainFrame::BringToFront);
    // Not kept in a member: the last argument makes this window its parent, which deletes it.
    new NotificationActions(session, *this, dialogs, this);
    m_view->UseActions([this](int id) { return m_actions->Action(id); });
    BuildMenus();
    BuildToolBar();
    FollowCommandState();
    FollowFilterAndCounts();
    RestoreGeometry();
}

// Defined here, where ViewCommands and FrameCommands are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
CMainFrame::~CMainFrame() = default;

// Menus take the shared QAction of each command, so one call of UpdateActions changes an entry
// wherever it appears. SearchSms, for instance, stands in both the Message and the Tools menu. The
// object names are fixed, untranslated identifiers.
void CMainFrame::BuildMenus() {
    using namespace CommandId;
    auto menu = [](QMenu* in, const QString& title, const char* name) {
        QMenu* m = in->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto add = [this](QMenu* to, std::initializer_list<int> ids) {
        for (int id : ids) {
            // In these lists 0 is no command but a separator, so {0, Exit} puts a line above Exit.
            if (id == 0) {
                to->addSeparator();
            } else {
                to->addAction(m_actions->Action(id));
            }
        }
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    add(file, {About, Help});
    QMenu* folder = menu(file, tr("Folder"), "menuFolder");
    QMenu* deleteAll = menu(folder, tr("Delete All SMS"), "menuDeleteAll");
    add(deleteAll, {DeleteAllDrafts, DeleteAllSent, DeleteAllOutbox, DeleteAllInbox});
    QMenu* data = menu(file, tr("Data"), "menuData");
    add(data, {ClearHistory, ImportSms, ExportSms});
    QMenu* database = menu(data, tr("Database"), "menuDatabase");
    add(database, {RebuildNames, ResetAll});
    add(file, {0, Exit});

    QMenu* message = menuBar()->addMenu(tr("&Message"));
    message->setObjectName(QStringLiteral("menuMessage"));
    add(message, {NewMessage,
                  0,
                  Reply,
                  ReplyWithQuote,
                  QuickReply,
                  Forward,
                  ForwardWithSender,
                  0,
                  Modify,
                  ReCompose,
                  SendSelected,
                  Resend,
                  0,
                  DeleteItem,
                  MarkRead,
                  MarkUnread,
                  0,
                  CopySenderNumber,
                  CopyDestNumber,
                  Call,
                  AddToContact,
                  Dialer,
                  0,
                  SearchSms,
                  FocusFilter});
    QMenu* show = menu(message, tr("Show Folder"), "menuShowFolder");
    add(show, {ShowInbox, ShowOutbox, ShowSent, ShowDrafts, 0, NextFolder, PreviousFolder});

    QMenu* sync = menuBar()->addMenu(tr("&Sync"));
    sync->setObjectName(QStringLiteral("menuSync"));
    add(sync, {Receive, SendOutbox, SendReceive, SyncPhoneBook});

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("menuToolsFrame"));
    add(tools, {Sounds, SearchSms, Settings});
}

void CMainFrame::BuildToolBar() {
    using namespace CommandId;
    m_commandBar = addToolBar(tr("Command bar"));
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setMovable(false);
    m_commandBar->toggleViewAction()->setObjectName(QStringLiteral("actShowCommandBar"));
    m_commandBar->setIconSize(QSize(16, 16));
    const struct {
        const char* name;
        int id;
    } buttons[] = {
        {"btnExit", Exit},         {"btnSwitchOff", SwitchOff}, {"btnSmsOptions", SmsOptions},
        {"btnSettings", Settings}, {"btnHelp", Help},
    };
    for (const auto& b : buttons) {
        QAction* a = m_actions->Action(b.id);
        m_commandBar->addAction(a);
        // The button exists only once its action has been added to the bar, so the name can't be
        // set earlier. The accessible name is needed because the button may show just an icon.
        QWidget* button = m_commandBar->widgetForAction(a);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAccessibleName(a->text());
    }
    // This empty widget takes up the spare width and so pushes the filter field to the far end of
    // the bar.
    auto* gap = new QWidget(m_commandBar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_commandBar->addWidget(gap);
    m_filter = new FilterField(m_commandBar);
    m_commandBar->addWidget(m_filter);
}

// Needs m_filter from BuildToolBar. The field's text goes to the view, and the counts come back
// from either the list model or the conversations pane.
void CMainFrame::FollowFilterAndCounts() {
    SmsListModel* model = m_view->Model();
    connect(m_filter, &FilterField::textChanged, m_view, &CMarvosa_smsView::SetFilter);
    connect(m_filter, &FilterField::leaveRequested, m_view->List(),
            [this] { m_view->List()->setFocus(Qt::ShortcutFocusReason); });
    connect(model, &SmsListModel::countsChanged, m_filter, [this, model] {
        // While the conversations are visible their pane supplies the counts, so the list's
        // numbers must not overwrite them.
        if (!m_view->Conversations()->isVisible()) {
            m_filter->ShowCounts(model->ItemCount(), model->UnfilteredCount());
        }
    });
    connect(m_view->Conversations(), &ConversationsPane::countsChanged, m_filter,
            &FilterField::ShowCounts);
    connect(&m_session.Mirror(), &RecordMirror::unreadChanged, this, &CMainFrame::ShowUnreadCounts);
    // Sets the title and tool tip once now, since unreadChanged comes only with the next change.
    ShowUnreadCounts();
}

// The messages that came and are not read yet: in the title and the tray icon's tool tip.
void CMainFrame::ShowUnreadCounts() {
    const QString name = tr("Marvosa SMS");
    const int unread = m_session.Mirror().UnreadIn(MirrorRow::Box::Inbox);
    // With 3 unread the title reads "Marvosa SMS (3)", and with none just the name. The tool tip
    // has a separate text for exactly one message.
    setWindowTitle(unread > 0 ? tr("%1 (%2)").arg(name).arg(unread) : name);
    const QString tip = unread == 1  ? tr("%1: 1 unread message").arg(name)
                        : unread > 1 ? tr("%1: %2 unread messages").arg(name).arg(unread)
                                     : name;
    m_session.Notifier().SetToolTip(tip);
}

// The enabled states follow the worker, the store, the folder shown and the selection.
void CMainFrame::FollowCommandState() {
    connect(&m_session.Worker(), &PhoneWorker::busyChanged, this, &CMainFrame::UpdateActions);
    connect(&m_session, &DesktopSession::storeLoaded, this, &CMainFrame::UpdateActions);
    CSmsListCtrl* list = m_view->List();
    // Bound to the selection model the list has at this moment; giving the list another model or
    // selection model later would need these connections made again.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMainFrame::UpdateActions);
    QAbstractItemModel* model = list->model();
    // A reset clears the selection without a selectionChanged signal, so the model's own signals
    // are needed as well.
    connect(model, &QAbstractItemModel::modelReset, this, &CMainFrame::UpdateActions);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CMainFrame::UpdateActions);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CMainFrame::UpdateActions);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CMainFrame::UpdateActions);
    // Refreshes the states once more just before the list's menu opens.
    connect(list, &CSmsListCtrl::menuAboutToOpen, this, &CMainFrame::UpdateActions);
    UpdateActions();
}

// Takes a fresh snapshot on each call and keeps nothing, so the action states and the checks in
// RunCommand and Execute rest on the same rules. runningName stays empty while the worker is idle.
CommandTable::State CMainFrame::CommandState() const {
    CommandTable::State s;
    s.storeFree = m_session.StoreFree();
    s.runningName = m_session.Worker().IsBusy() ? m_session.Worker().CurrentName() : QString();
    s.folder = m_view->CurrentFolder();
    s.selected = m_view->List()->SelectedCount();
    CSMS item;
    // A number made only of spaces counts as unknown. The item is looked at only when SelectedItem
    // has filled it.
    s.senderKnown = m_view->SelectedItem(item) && !item.m_strFromNumber.trimmed().isEmpty();
    return s;
}

void CMainFrame::UpdateActions() {
    m_actions->Update(CommandState());
}

// Resolves the number, plays the tap sound when the command asks for it and is going to run, then
// hands the resolved number to Execute. Execute checks the state again, so a refused command makes
// no tap but can still show its busy text.
void CMainFrame::RunCommand(int id) {
    const CommandTable::Resolved command = CommandTable::Resolve(id);
    if (command.id == 0) {
        return; // a number no command has
    }
    UpdateActions();
    const CommandTable::State state = CommandState();
    // Find's result is used without a test for null, so a nonzero number from Resolve must be in
    // the table.
    if (command.tap &&
        CommandTable::Check(*CommandTable::Find(command.id), state) == CommandTable::Verdict::Run) {
        m_session.Notify().PlayTapSound();
    }
    Execute(command.id);
}

// The one gate in front of the command handlers: whatever the caller, a command runs only if the
// table's verdict for the current state is Run.
void CMainFrame::Execute(int id) {
    const CommandTable::Entry* entry = CommandTable::Find(id);
    if (!entry) {
        return;
    }
    const CommandTable::State state = CommandState();
    switch (CommandTable::Check(*entry, state)) {
    case CommandTable::Verdict::Busy:
        // Commands marked quietWhenRefused leave the status line alone, while the others name what
        // is keeping the program busy.
        if (!entry->quietWhenRefused) {
            m_view->SetStatus(CommandTable::BusyText(state));
        }
        return;
    case CommandTable::Verdict::Unavailable:
        return;
    case CommandTable::Verdict::Run:
        break;
    }
    // Handlers are asked in turn: the window, then FrameCommands, and last ViewCommands. A handler
    // that returns true ends the search, so a number must not be claimed by two of them.
    if (!RunOwn(id) && !m_frame->Run(id)) {
        m_commands->Run(id);
    }
}

bool CMainFrame::RunOwn(int id) {
    using namespace CommandId;
    switch (id) {
    case Exit:
        close();
        return true;
    case TodayScreen:
        showMinimized();
        return true;
    case FocusFilter:
        m_filter->Focus();
        return true;
    case SwitchOff:
        // The LED is turned off first, whichever way the window then disappears.
        m_session.Notify().SetLedBlink(false);
        // Hidden only with a tray icon to bring it back; the program keeps running either way.
        if (m_session.Notifier().ShowTrayIcon()) {
            hide();
        } else {
            showMinimized();
        }
        return true;
    default:
        return false;
    }
}

// The window is raised before the box opens, so the text doesn't come up behind other programs.
void CMainFrame::ShowHandedText(const QString& text) {
    BringToFront();
    m_session.Ui().MessageBox(text, QString(), MsgButtons::Ok);
}

// A minimised window needs showNormal, one hidden by SwitchOff needs show. Raising and activating
// then put it in front, as far as the desktop permits.
void CMainFrame::BringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void CMainFrame::RestoreGeometry() {
    CRegistry reg(CSetting(m_session.Paths()).RegistryFile());
    QByteArray saved;
    if (reg.Open(RegRoot::LocalMachine, kWindowPosKey, false) && reg.ValueExists(kGeometryValue)) {
        saved = QByteArray::fromBase64(reg.ReadString(kGeometryValue).toLatin1());
    }
    // A missing key, a missing value and data Qt rejects all end here with the default size of 900
    // by 640.
    if (saved.isEmpty() || !restoreGeometry(saved)) {
        resize(900, 640);
    }
}

void CMainFrame::SaveGeometry() {
    CRegistry reg(CSetting(m_session.Paths()).RegistryFile());
    if (reg.Open(RegRoot::LocalMachine, kWindowPosKey, true)) {
        reg.WriteString(kGeometryValue, QString::fromLatin1(saveGeometry().toBase64()));
    }
}

// Stops the worker, saves the store, then keeps the layout. Only a failed save can keep the window
// open, and then only if the user doesn't answer Yes.
void CMainFrame::closeEvent(QCloseEvent* e) {
    // True once FinishClosing has run, as when EndUnattended calls close(): nothing is asked or
    // saved a second time.
    if (m_closed) {
        e->accept();
        return;
    }
    // Open and later questions are answered No; the operation ends at its next wait.
    m_session.Ui().SetClosing(true);
    // Comes before the save, so that the running operation has ended and its results are part of
    // what is stored.
    m_session.Worker().StopAndWait();
    if (!m_session.SaveStoreNow()) {
        // Quitting now loses what is only in memory: the user decides, and may stay.
        m_session.Ui().SetClosing(false);
        // The closing state had to be lifted just above, or this question would itself be answered
        // No without being shown.
        const MsgAnswer quit = m_session.Ui().MessageBox(
            m_session.LastSaveBusy()
                ? tr("Another program is using the message store, so the messages "
                     "could not be saved. Quit anyway? The changes since the last "
                     "save will be lost.")
                : tr("The messages could not be saved. Quit anyway? The changes "
                     "since the last save will be lost."),
            tr("Warning"), MsgButtons::YesNo, MsgIcon::Warning);
        if (quit != MsgAnswer::Yes) {
            // The window stays usable with its changes still in memory, but the operation stopped
            // above isn't started again.
            e->ignore();
            return;
        }
    }
    FinishClosing();
    e->accept();
}

// Shared by closeEvent and EndUnattended. It belongs after the save has been dealt with, because
// m_closed makes every later close pass unasked.
void CMainFrame::FinishClosing() {
    m_session.Notify().SetLedBlink(false);
    m_view->SaveLayout();
    SaveGeometry();
    m_closed = true;
}

// The same sequence as closeEvent but without a question: a failed save leads to a rescue copy
// instead of a choice. A second call returns at once.
void CMainFrame::EndUnattended(const QString& what) {
    if (m_closed) {
        return;
    }
    qWarning().noquote() << QStringLiteral("mrsms: %1: saving and ending").arg(what);
    WindowUserInterface& ui = m_session.Ui();
    // Both flags are set before the wait, so a question the operation has open can't hold up the
    // ending.
    ui.SetUnattended(true);
    ui.SetClosing(true);
    m_session.Worker().StopAndWait();
    // Called after the operation has ended and before the save, so what it brings into the store
    // is still saved.
    m_session.EndingUnattended();
    if (!m_session.SaveStoreNow()) {
        m_session.WriteRescueCopy();
    }
    FinishClosing();
    // Arrives in closeEvent with m_closed already set and is accepted there directly.
    close();
}

void CMainFrame::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
}
