/*
 * Builds the main window around the message view and sends its commands where they belong. Menus,
 * tool bar and shortcuts hold only command ids, which all go through RunCommand: it does the few
 * that concern the window itself and passes the rest to FrameCommands or ViewCommands. Closing the
 * window is the orderly end of the session: the worker is stopped, the store is saved and the
 * layout is written, in that order, and the user can still stay when saving fails.
 */
#include "main/CMainFrame.h"

#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "main/CMarvosa_smsView.h"
#include "main/CommandIds.h"
#include "main/FrameCommands.h"
#include "main/IconFactory.h"
#include "main/ViewCommands.h"
#include "settings/CNotify.h"
#include "settings/CRegistry.h"
#include "settings/CSetting.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

namespace {
// The window's place and size, beside the view's split in the same key.
const QString kWindowPosKey = QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\WindowPos");
// Holds the bytes of saveGeometry() as Base64, because the value is written and read as a string.
const QString kGeometryValue = QStringLiteral("Geometry");
} // namespace

// The view comes first, as both command objects take a reference to it. The command objects must
// in turn exist before any menu entry, button or shortcut can fire, because RunCommand uses them
// without a check.
CMainFrame::CMainFrame(DesktopSession& session, DialogFactory& dialogs, QWidget* parent)
    : QMainWindow(parent), m_session(session) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(QStringLiteral("Marvosa SMS"));
    setWindowIcon(IconFactory::AppIcon());
    m_view = new CMarvosa_smsView(session, this);
    setCentralWidget(m_view);
    m_commands = std::make_unique<ViewCommands>(session, *m_view, dialogs);
    m_frame = std::make_unique<FrameCommands>(session, *m_view, dialogs, this);
    // The way back from the view's commands: an id that the window has to carry out is sent
    // through RunCommand like one from a menu.
    connect(m_commands.get(), &ViewCommands::frameCommand, this, &CMainFrame::RunCommand);
    connect(&session.Notifier(), &DesktopNotifier::activateRequested, this,
            &CMainFrame::BringToFront);
    BuildMenus();
    BuildToolBar();
    BuildShortcuts();
    RestoreGeometry();
}

// The command objects are members and so are destroyed before the base class deletes its child
// widgets, the view they refer to among them.
CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenus() {
    using namespace CommandId;
    // Creates one menu entry. The id is captured by value, since the connection outlives this
    // call; the object name lets the action be found by findChild. Without keys no shortcut is
    // set.
    auto add = [this](QMenu* menu, const QString& text, int id, const QString& name,
                      const QKeySequence& keys = QKeySequence()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    add(file, QStringLiteral("About mrSMS"), About, QStringLiteral("actAbout"));
    // HelpContents is the platform's standard help key rather than a fixed one.
    add(file, QStringLiteral("Help"), Help, QStringLiteral("actHelp"), QKeySequence::HelpContents);
    QMenu* folder = file->addMenu(QStringLiteral("Folder"));
    folder->setObjectName(QStringLiteral("menuFolder"));
    // Each folder has its own command id, so the handler needs no further argument to know which
    // one to empty.
    QMenu* deleteAll = folder->addMenu(QStringLiteral("Delete All SMS"));
    deleteAll->setObjectName(QStringLiteral("menuDeleteAll"));
    add(deleteAll, QStringLiteral("Drafts"), DeleteAllDrafts, QStringLiteral("actDeleteAllDrafts"));
    add(deleteAll, QStringLiteral("Sent"), DeleteAllSent, QStringLiteral("actDeleteAllSent"));
    add(deleteAll, QStringLiteral("Outbox"), DeleteAllOutbox, QStringLiteral("actDeleteAllOutbox"));
    add(deleteAll, QStringLiteral("Inbox"), DeleteAllInbox, QStringLiteral("actDeleteAllInbox"));
    QMenu* data = file->addMenu(QStringLiteral("Data"));
    data->setObjectName(QStringLiteral("menuData"));
    add(data, QStringLiteral("Clear history"), ClearHistory, QStringLiteral("actClearHistory"));
    add(data, QStringLiteral("Import SMS"), ImportSms, QStringLiteral("actImportSms"));
    add(data, QStringLiteral("Export SMS"), ExportSms, QStringLiteral("actExportSms"));
    QMenu* database = data->addMenu(QStringLiteral("Database"));
    database->setObjectName(QStringLiteral("menuDatabase"));
    add(database, QStringLiteral("Rebuild Contacts Name"), RebuildNames,
        QStringLiteral("actRebuildNames"));
    add(database, QStringLiteral("Reset all SMS"), ResetAll, QStringLiteral("actResetAll"));
    file->addSeparator();
    add(file, QStringLiteral("Exit"), Exit, QStringLiteral("actExit"),
        QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* sync = menuBar()->addMenu(QStringLiteral("Sync"));
    sync->setObjectName(QStringLiteral("menuSync"));
    add(sync, QStringLiteral("Receive"), MenuReceive, QStringLiteral("actReceive"),
        QKeySequence(Qt::Key_F5));
    add(sync, QStringLiteral("Send"), MenuSend, QStringLiteral("actSendOutbox"));
    add(sync, QStringLiteral("Send + Receive"), MenuSendReceive, QStringLiteral("actSendReceive"));
    add(sync, QStringLiteral("Sync PhoneBook"), SyncPhoneBook, QStringLiteral("actSyncPhoneBook"));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("menuToolsFrame"));
    add(tools, QStringLiteral("Sounds"), Sounds, QStringLiteral("actSounds"));
    add(tools, QStringLiteral("Search SMS"), SearchSms, QStringLiteral("actSearchSms"),
        QKeySequence(Qt::CTRL | Qt::Key_F));
    add(tools, QStringLiteral("Settings"), Settings, QStringLiteral("actSettings"));
}

void CMainFrame::BuildToolBar() {
    using namespace CommandId;
    m_commandBar = addToolBar(QStringLiteral("Command bar"));
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setMovable(false);
    // The tool bar's built-in show/hide action gets a name like the other actions, so it can be
    // found the same way.
    m_commandBar->toggleViewAction()->setObjectName(QStringLiteral("actShowCommandBar"));
    m_commandBar->setIconSize(QSize(16, 16));
    // One row for each button. The icon is a theme name, and the glyph and colour are handed over
    // with it to IconFactory::Themed. A new button needs only a new row with its command id.
    const struct {
        const char* name;
        const char* text;
        const char* icon;
        const char* glyph;
        QRgb colour;
        int id;
    } buttons[] = {
        {"btnExit", "Exit", "application-exit", "\u21e5", 0x616161, Exit},
        {"btnSwitchOff", "Switch off (hide to the tray)", "system-shutdown", "\u25cf", 0x424242,
         SwitchOff},
        {"btnSmsOptions", "Message and template options", "preferences-other", "T", 0x00695c,
         SmsOptions},
        {"btnSettings", "Settings", "preferences-system", "\u2699", 0x37474f, Settings},
        {"btnHelp", "Help", "help-contents", "?", 0x1565c0, Help},
    };
    for (const auto& b : buttons) {
        QAction* a = m_commandBar->addAction(IconFactory::Themed(QString::fromLatin1(b.icon),
                                                                 QString::fromUtf8(b.glyph),
                                                                 QColor(b.colour)),
                                             QString::fromLatin1(b.text));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setToolTip(QString::fromLatin1(b.text));
        // The id is copied out of the row, because the table is gone when the button is pressed.
        connect(a, &QAction::triggered, this, [this, id = b.id] { RunCommand(id); });
    }
}

// Keys for commands that have no entry in the menus above. A key must not be bound in both places:
// Qt treats two matching shortcuts in one window as ambiguous and triggers neither action.
void CMainFrame::BuildShortcuts() {
    using namespace CommandId;
    const struct {
        QKeySequence keys;
        int id;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), NewMessage},
        {QKeySequence(Qt::CTRL | Qt::Key_R), ReplyButton},
        {QKeySequence(Qt::Key_Delete), DeleteItem},
    };
    for (const auto& s : shortcuts) {
        auto* shortcut = new QShortcut(s.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = s.id] { RunCommand(id); });
    }
}

// The one entry point for command ids. The window's own commands are handled first, then
// FrameCommands is asked whether it knows the id, and whatever is left goes to ViewCommands.
void CMainFrame::RunCommand(int id) {
    using namespace CommandId;
    switch (id) {
    case Exit:
        // Goes through closeEvent like the window's close button, so the store is saved and the
        // user may still decide to stay.
        close();
        return;
    case TodayScreen:
        showMinimized();
        return;
    case SwitchOff:
        m_session.Notify().SetLedBlink(false);
        // Hidden only with a tray icon to bring it back; the program keeps running either way.
        if (m_session.Notifier().ShowTrayIcon()) {
            hide();
        } else {
            showMinimized();
        }
        return;
    default:
        break;
    }
    if (m_frame->Handles(id)) {
        m_frame->Run(id);
    } else {
        m_commands->Run(id);
    }
}

// Brings the window up first, so that the message does not open over a hidden or minimized window.
void CMainFrame::ShowHandedText(const QString& text) {
    BringToFront();
    m_session.Ui().MessageBox(text, QString(), MsgButtons::Ok);
}

void CMainFrame::BringToFront() {
    // show() alone leaves a minimized window minimized, so that state is undone first. The show()
    // that follows is for a window hidden to the tray.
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
    // restoreGeometry() returns false for bytes it does not recognize, so a damaged value leads to
    // the default size just as a missing one does.
    if (saved.isEmpty() || !restoreGeometry(saved)) {
        resize(900, 640);
    }
}

// The counterpart of RestoreGeometry: same key, same value, same encoding. A change to one has to
// be made in the other.
void CMainFrame::SaveGeometry() {
    CRegistry reg(CSetting(m_session.Paths()).RegistryFile());
    if (reg.Open(RegRoot::LocalMachine, kWindowPosKey, true)) {
        reg.WriteString(kGeometryValue, QString::fromLatin1(saveGeometry().toBase64()));
    }
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // The shutdown below runs to its end only once; a further close event is simply accepted.
    if (m_closed) {
        e->accept();
        return;
    }
    // Open and later questions are answered No; the operation ends at its next wait.
    m_session.Ui().SetClosing(true);
    // The worker has to be finished before the store is saved, so that the save includes what its
    // last operation changed.
    m_session.Worker().StopAndWait();
    if (!m_session.SaveStoreNow()) {
        // Quitting now loses what is only in memory: the user decides, and may stay.
        m_session.Ui().SetClosing(false);
        // The closing state is taken back before this question, because while it is set questions
        // are answered No, and this one would then keep the window open without the user being
        // asked.
        const MsgAnswer quit = m_session.Ui().MessageBox(
            m_session.LastSaveBusy()
                ? QStringLiteral("Another program is using the message store, so the messages "
                                 "could not be saved. Quit anyway? The changes since the last "
                                 "save will be lost.")
                : QStringLiteral("The messages could not be saved. Quit anyway? The changes "
                                 "since the last save will be lost."),
            QStringLiteral("Warning"), MsgButtons::YesNo, MsgIcon::Warning);
        // Only a clear Yes gives up the unsaved changes. Any other answer keeps the window open,
        // with m_closed still false, so the next attempt to close tries to save again.
        if (quit != MsgAnswer::Yes) {
            e->ignore();
            return;
        }
    }
    m_session.Notify().SetLedBlink(false);
    // Layout and geometry are written only when the window is really closing, after the last point
    // where the user could stay.
    m_view->SaveLayout();
    SaveGeometry();
    m_closed = true;
    e->accept();
}

void CMainFrame::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
}
