// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the desktop program's windows on the demo profile into PNG files, offscreen, so that
// a reviewer can look at them: scripts/screenshots runs it.
#include "../DesktopPalettes.h"
#include "ConversationScreenshots.h"
#include "ExtrasScreenshots.h"
#include "app/CMarvosa_smsDoc.h"
#include "compose/CDlgComposeSms.h"
#include "compose/CDlgQuickReply.h"
#include "compose/TemplateSheets.h"
#include "contacts/CContactListCtrl.h"
#include "contacts/CDlgAddContact.h"
#include "contacts/CDlgContact.h"
#include "contacts/CDlgSyncContact.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/Translations.h"
#include "desktop/WindowUserInterface.h"
#include "main/CDlgSearchSms.h"
#include "main/CDlgSmsLog.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsApp.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "main/CommandIds.h"
#include "main/FilterField.h"
#include "main/IconFactory.h"
#include "services/DataPaths.h"
#include "services/OperationControl.h"
#include "services/RecordingUserInterface.h"
#include "settings/CCePropertySheet.h"
#include "settings/CColourPicker.h"
#include "settings/CDlgLogin.h"
#include "settings/CDlgSound.h"
#include "settings/CSetting.h"
#include "settings/CSettingsSheet.h"
#include "transfer/CDlgExport.h"
#include "transfer/CDlgImport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <optional>

namespace {

// Starts one program on the given profile with demo: as its phone, retrieves the messages, then
// puts window after window into a chosen state and grabs it. The retrieval has to end first, since
// the pictures select and open the messages it brings. The helpers share the output folder and a
// count of failures, which decides the exit code. They also share the profile and the store, so
// what one helper changes there can be seen by the next, and the conversation pictures, which add
// messages, come last.
QString g_out;
// Raised by Save and by the numbers that the extras and conversation functions return; main exits
// with 1 unless it is still 0.
int g_failures = 0;

// Pending events run first, so that layout and texts set just before are in the picture. A file
// that cannot be written is counted and the run goes on.
void Save(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QString path = g_out + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        ++g_failures;
        return;
    }
    QTextStream(stdout) << path << "\n";
}

// Keeps the event loop running while the worker is busy, for at most about the given milliseconds.
// The last round of events lets through what was queued as the work ended. False means that the
// worker is still busy.
bool WaitIdle(DesktopSession& s, int ms) {
    QElapsedTimer t;
    t.start();
    while (s.Worker().IsBusy() && t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QApplication::processEvents();
    return !s.Worker().IsBusy();
}

// The main window with a popup menu drawn where it opened.
void SaveWithMenu(CMainFrame* frame, QMenu* menu, const QPoint& at, const QString& name) {
    // The menu is never popped up here, so it has to be given its size before it is grabbed.
    menu->adjustSize();
    QPixmap shot = frame->grab();
    QPainter p(&shot);
    // The position comes in screen coordinates and is turned into the frame's own, as the picture
    // begins at the frame's corner.
    p.drawPixmap(frame->mapFromGlobal(at), menu->grab());
    // The painter must let go of the pixmap before the pixmap is saved.
    p.end();
    const QString path = g_out + QLatin1Char('/') + name + QStringLiteral(".png");
    shot.save(path);
    QTextStream(stdout) << path << "\n";
}

// Each menu of the menu bar, drawn open below its title.
void SaveMenuBarMenus(CMainFrame* frame) {
    for (QAction* title : frame->menuBar()->actions()) {
        // Each title in the bar is expected to carry a menu; the code below uses it without
        // asking.
        QMenu* menu = title->menu();
        const QRect where = frame->menuBar()->actionGeometry(title);
        const QPoint at = frame->menuBar()->mapToGlobal(where.bottomLeft());
        // The file is named after the menu's object name without its first four letters:
        // "menuMessage" gives "main-menu-message".
        SaveWithMenu(frame, menu, at,
                     QStringLiteral("main-menu-") + menu->objectName().mid(4).toLower());
    }
}

// While an operation runs: the commands that need the phone or change the store are greyed.
void SaveBusy(CMainFrame* frame, DesktopSession& session) {
    // Set here and read by the operation on the worker's thread, hence atomic. The operation holds
    // a reference to it, so the function waits for the worker before it returns.
    std::atomic<bool> done{false};
    session.Worker().Start(
        QStringLiteral("Receive"),
        [&done](OperationControl& control) {
            // The operation only waits, so the worker stays busy for as long as the picture takes;
            // a cancel ends it too.
            while (!done && !control.Cancelled()) {
                QThread::msleep(5);
            }
            return true;
        },
        frame, [](bool) {});
    // The operation was given straight to the worker and not started by a command of the window,
    // so the view is told by hand that it is busy.
    frame->View()->SetBusy(true);
    QApplication::processEvents();
    QMenu* message = frame->findChild<QMenu*>(QStringLiteral("menuMessage"));
    const QRect where = frame->menuBar()->actionGeometry(message->menuAction());
    SaveWithMenu(frame, message, frame->menuBar()->mapToGlobal(where.bottomLeft()),
                 QStringLiteral("main-busy"));
    // Only after the picture is taken may the operation end; the view is released once the worker
    // has been waited for.
    done = true;
    WaitIdle(session, 10000);
    frame->View()->SetBusy(false);
}

// The compose dialog as a reply with quote, prefix and signature, and a new message with the
// smiley panel open; the template sheet and Quick Reply.
void SaveComposeDialogs(CMainFrame* frame, DesktopSession& session) {
    // These settings go into the profile before the dialogs are built, so that the dialogs can
    // find them when they open.
    CSetting settings(session.Paths());
    settings.SetSignature(QStringLiteral("-- sent from my desk"));
    settings.SetIsSmsPrefix(1);
    settings.SetSmsPrefix(QStringLiteral("Hi! "));
    std::optional<CSMS> inbox;
    for (const CSMS& r : session.Store().Records()) {
        if (r.IsInFolder(Folder::Inbox()) && !inbox) {
            inbox = r;
        }
    }
    // The first Inbox record in the store's order serves as the message replied to. Without one
    // the two reply pictures are left out and the rest still follow.
    if (inbox) {
        const CSMS source = *inbox;
        CDlgComposeSms reply(session, QStringLiteral("Reply"), &source, true, false, true, frame);
        reply.show();
        Save(&reply, QStringLiteral("dialog-compose-reply-quote"));
        CDlgComposeSms last(session, QStringLiteral("Reply"), &source, false, false, false, frame);
        last.show();
        Save(&last, QStringLiteral("dialog-compose-reply-last-message"));
    }
    // The new message is shown without the prefix; the signature stays set until its picture is
    // taken.
    settings.SetIsSmsPrefix(0);
    CDlgComposeSms fresh(session, QStringLiteral("Baru"), nullptr, false, false, false, frame);
    // Shows both ways to give a recipient, a name with its number and a bare number, parted by a
    // semicolon.
    fresh.findChild<QLineEdit*>(QStringLiteral("m_edtTo"))
        ->setText(QStringLiteral("Ann<0811>;0812"));
    // The sentence has 45 characters, so four of them make 180, more than the 160 that a single
    // plain SMS holds.
    fresh.findChild<QPlainTextEdit*>(QStringLiteral("m_edtMessage"))
        ->setPlainText(
            QString(QStringLiteral("A longer message, typed to show the counter. ")).repeated(4));
    fresh.show();
    fresh.findChild<QToolButton*>(QStringLiteral("m_btnSmiley"))->click();
    Save(&fresh, QStringLiteral("dialog-compose-smileys"));
    fresh.hide();
    settings.SetSignature(QString());

    // The first picture takes the sheet as it opens, so it counts on the first tab being the
    // current one.
    auto sheet = TemplateSheets::NewSmsOptionsSheet(session, frame);
    sheet->show();
    Save(sheet.get(), QStringLiteral("dialog-sms-options-sms"));
    sheet->Tabs()->setCurrentIndex(1);
    Save(sheet.get(), QStringLiteral("dialog-sms-options-mytext"));
    sheet->Tabs()->setCurrentIndex(2);
    Save(sheet.get(), QStringLiteral("dialog-sms-options-quick-reply"));
    sheet->hide();

    CDlgQuickReply quick(session.Store().m_strQuickReplyPath, session.Ui(), frame);
    quick.show();
    Save(&quick, QStringLiteral("dialog-quick-reply"));
    quick.hide();
}

// Every page of the Settings sheet, the colour popup, the login dialog and the Sound dialog.
void SaveSettingsDialogs(CMainFrame* frame, DesktopSession& session) {
    CSettingsSheet sheet(session, CSettingsSheet::EffectsOn(*frame->View()), frame);
    sheet.show();
    // File names for the pages, matched by position only. The loop below runs over the sheet's
    // tabs, so a page that is added or moved needs its name here at the same place.
    const char* const pages[] = {"connection", "general",  "font",  "scheduler",
                                 "theme",      "password", "button"};
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
        sheet.Tabs()->setCurrentIndex(i);
        Save(&sheet, QStringLiteral("dialog-settings-") + QLatin1String(pages[i]));
    }
    // Index 4 is the page called "theme" above, the one with the colour button.
    sheet.Tabs()->setCurrentIndex(4);
    QApplication::processEvents();
    auto* picker = sheet.findChild<CColourPicker*>(QStringLiteral("btnColor"));
    picker->click();
    QApplication::processEvents();
    // The popup is grabbed separately and drawn just under the button's lower left corner. If none
    // has opened, this picture is skipped.
    if (QFrame* popup = picker->Popup()) {
        popup->adjustSize();
        QPixmap shot = sheet.grab();
        QPainter p(&shot);
        p.drawPixmap(picker->mapTo(&sheet, QPoint(0, picker->height())), popup->grab());
        p.end();
        const QString path = g_out + QStringLiteral("/dialog-settings-theme-colours.png");
        shot.save(path);
        QTextStream(stdout) << path << "\n";
        popup->close();
    }
    sheet.hide();

    {
        // A typed port is shown as it was typed.
        CSetting settings(session.Paths());
        // Kept so that the profile gets its own connection back once the picture is taken. The
        // typed one must be stored before the sheet is built, as the sheet gets it only through
        // the profile.
        const QString stored = settings.GetConnection();
        settings.SetConnection(QStringLiteral("tcp:192.0.2.10:3333"));
        CSettingsSheet typed(session, CSettingsSheet::EffectsOn(*frame->View()), frame);
        typed.show();
        Save(&typed, QStringLiteral("dialog-settings-connection-typed"));
        typed.hide();
        settings.SetConnection(stored);
    }

    CDlgLogin login(session.Paths(), session.Ui(), session.GetClock(), true, frame);
    login.show();
    // Two keys are pressed so that the password field is not empty in the picture.
    login.findChild<QPushButton*>(QStringLiteral("btnKey4"))->click();
    login.findChild<QPushButton*>(QStringLiteral("btnKey2"))->click();
    Save(&login, QStringLiteral("dialog-login"));
    login.hide();

    CDlgSound sound(session.Paths(), session.Notifier(), frame);
    sound.show();
    Save(&sound, QStringLiteral("dialog-sound"));
    sound.hide();
}

// The contact picker with two ticks and a Find text, and Add to Contact filled in.
void SaveContactDialogs(CMainFrame* frame, DesktopSession& session) {
    CDlgContact picker(session, frame);
    picker.show();
    QAbstractItemModel* model = picker.List()->model();
    // The ticks are set through the model, on the first and third rows, so that an unticked row
    // stands between them.
    for (int row : {0, 2}) {
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    Save(&picker, QStringLiteral("dialog-contact-picker"));
    // Typed only after the first picture, which shows the list before any search.
    picker.findChild<QLineEdit*>(QStringLiteral("m_edtFind"))->setText(QStringLiteral("B"));
    Save(&picker, QStringLiteral("dialog-contact-picker-find"));
    picker.hide();

    CDlgAddContact add(session, QStringLiteral("+6281234567890"), frame);
    add.findChild<QLineEdit*>(QStringLiteral("m_strFirstName"))->setText(QStringLiteral("Dewi"));
    add.findChild<QLineEdit*>(QStringLiteral("m_strLastName"))->setText(QStringLiteral("Lestari"));
    add.show();
    Save(&add, QStringLiteral("dialog-add-contact"));
    add.hide();

    // Three numbers in one text, parted by semicolons, as when a message has several recipients.
    CDlgAddContact several(session, QStringLiteral("+6281111111;0812222222;+6285333333"), frame);
    several.findChild<QLineEdit*>(QStringLiteral("m_strFirstName"))
        ->setText(QStringLiteral("Budi"));
    several.show();
    Save(&several, QStringLiteral("dialog-add-contact-recipients"));
    several.hide();
}

// The phone book sync page, the export, and the import with its progress line.
void SaveTransferDialogs(CMainFrame* frame, DesktopSession& session) {
    auto sync = CDlgSyncContact::NewSheet(session, frame);
    sync->show();
    // No sync is started: the progress text is written straight into the label, and so is the
    // result further down, so the pictures need no phone.
    sync->findChild<QLabel*>(QStringLiteral("m_strStatus"))
        ->setText(QStringLiteral("reading phonebook no:3/12"));
    Save(sync.get(), QStringLiteral("dialog-sync-phonebook"));
    sync->findChild<QLabel*>(QStringLiteral("m_strStatus"))
        ->setText(
            QStringLiteral("sync contact cancelled\n3 contacts not written: Budi, Cici, Dedi"));
    Save(sync.get(), QStringLiteral("dialog-sync-phonebook-not-written"));
    sync->hide();

    CDlgExport exporter(session, frame);
    exporter.show();
    Save(&exporter, QStringLiteral("dialog-export"));
    exporter.hide();

    CDlgImport importer(session, frame);
    // The path and the progress line are filled in by hand here as well; no import is started.
    importer.findChild<QLineEdit*>(QStringLiteral("m_edtPath"))
        ->setText(QDir::homePath() + QStringLiteral("/MarvosaSms.bck.txt"));
    importer.findChild<QLabel*>(QStringLiteral("m_lblProgress"))
        ->setText(QStringLiteral("importing SMS line 12/40"));
    importer.show();
    Save(&importer, QStringLiteral("dialog-import"));
    importer.hide();
}

} // namespace

// Every pictogram of our own at the sizes the windows use, with its icon-theme name.
void SaveIconSheet() {
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    const std::vector<IconFactory::Icon> icons = IconFactory::All();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const QIcon icon = IconFactory::Fallback(icons[i]);
        // Three icons to a row, each taking three cells: the small picture, the large one and the
        // name. Icon 4 goes to row 1 and starts at column 3, so its name is in column 5.
        const int row = static_cast<int>(i / 3), column = static_cast<int>(i % 3) * 3;
        for (int size : {16, 24}) {
            auto* picture = new QLabel(&sheet);
            picture->setPixmap(icon.pixmap(size, size));
            grid->addWidget(picture, row, column + (size == 16 ? 0 : 1));
        }
        grid->addWidget(new QLabel(IconFactory::ThemeName(icons[i]), &sheet), row, column + 2);
    }
    sheet.show();
    Save(&sheet, QStringLiteral("icons"));
}

// Exits with 2 for wrong arguments and with 1 when the program does not start, the retrieval does
// not end or a failure was counted.
int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows in the language of the environment, as the program shows them.
    const Translations translations(QLocale::system());
    // The program's own name is dropped. The option may stand anywhere among the arguments, as it
    // is taken out before the folders are read by position.
    QStringList args = app.arguments().mid(1);
    // --dark: the windows under a dark desktop palette.
    if (args.removeAll(QStringLiteral("--dark")) > 0) {
        // Set before the first window is built, so that all of them start with the dark colours.
        QApplication::setPalette(DesktopPalettes::Dark());
    }
    if (args.size() < 2) {
        QTextStream(stderr)
            << "usage: mrsms-screenshots [--dark] PROFILE_DIR OUT_DIR [SHARE_DIR]\n";
        return 2;
    }
    g_out = args.at(1);
    QDir().mkpath(g_out);
    const DataPaths paths = DataPaths::InFolder(args.at(0));

    RecordingUserInterface boxes;
    // A question that comes up along the way is answered with No, as nobody is there to answer it.
    boxes.defaultAnswer = MsgAnswer::No;
    CMarvosa_smsApp program(paths, QStringLiteral("demo:"), &boxes);
    if (program.StartUp({}) != CMarvosa_smsApp::Start::Running) {
        QTextStream(stderr) << "the program did not start: " << boxes.BoxTexts().join("; ") << "\n";
        return 1;
    }
    CMainFrame* frame = program.MainFrame();
    DesktopSession& session = *program.Session();
    frame->resize(900, 640);
    frame->RunCommand(CommandId::Receive);
    // Waits up to a minute. Without the retrieved messages the pictures would make no sense, so
    // the run stops here.
    if (!WaitIdle(session, 60000)) {
        QTextStream(stderr) << "the retrieval from demo: did not end\n";
        return 1;
    }
    CMarvosa_smsView* view = frame->View();
    view->OpenFolderTab(Folder::Inbox());
    Save(frame, QStringLiteral("main-inbox"));
    view->List()->SelectRow(1);
    Save(frame, QStringLiteral("main-selected"));
    // Several at once: Delete and the read marks take them all, the commands of one rest.
    view->List()->selectionModel()->select(
        QItemSelection(view->Model()->index(0, 0), view->Model()->index(2, 3)),
        QItemSelectionModel::ClearAndSelect);
    Save(frame, QStringLiteral("main-several-selected"));
    // Back to a single row, the one the context menu below is drawn on.
    view->List()->SelectRow(1);

    QMenu* menu = view->List()->BuildContextMenu();
    // The cell's rectangle is relative to the list's viewport, so the viewport, not the list
    // itself, turns its centre into a screen position.
    const QRect cell = view->List()->visualRect(view->Model()->index(1, 2));
    const QPoint at = view->List()->viewport()->mapToGlobal(cell.center());
    SaveWithMenu(frame, menu, at, QStringLiteral("main-context-menu"));
    // The menu was built for this caller, who has to delete it.
    delete menu;
    SaveMenuBarMenus(frame);
    SaveBusy(frame, session);

    for (const QString& folder : {Folder::Outbox(), Folder::Sent(), Folder::Drafts()}) {
        view->OpenFolderTab(folder);
        Save(frame, QStringLiteral("main-") + folder.toLower());
    }
    view->OpenFolderTab(Folder::Inbox());
    // "Automatic": the desktop's own colours everywhere, the list included.
    const int theme = CSetting(paths).GetBgColor();
    // As the theme is stored in the profile, the old value is read first and put back after the
    // picture; the view is told to apply it each time.
    CSetting(paths).SetBgColor(CColourPicker::kAutomatic);
    view->ApplyBackground();
    Save(frame, QStringLiteral("main-automatic"));
    CSetting(paths).SetBgColor(theme);
    view->ApplyBackground();
    view->ShowFolder(Folder::Inbox(), 1, QStringLiteral("you"));
    Save(frame, QStringLiteral("main-search-result"));
    // Leaves the search result, so that the filter is shown on the whole Inbox.
    view->OpenFolderTab(Folder::Inbox());
    frame->Filter()->Edit()->setText(QStringLiteral("you"));
    Save(frame, QStringLiteral("main-filtered"));
    // The main window is pictured again later, and the filter must not hide messages there.
    frame->Filter()->Clear();

    CDlgSearchSms search(frame);
    search.findChild<QLineEdit*>(QStringLiteral("edtLookFor"))->setText(QStringLiteral("you"));
    search.show();
    Save(&search, QStringLiteral("dialog-search"));
    search.hide();

    CDlgSmsLog log(session.Store().m_strLogPath, frame);
    log.show();
    Save(&log, QStringLiteral("dialog-sms-log"));
    log.hide();

    SaveIconSheet();
    SaveComposeDialogs(frame, session);
    SaveSettingsDialogs(frame, session);
    SaveContactDialogs(frame, session);
    // These functions do their own saving and return how many pictures failed, so their results
    // are added to the count.
    g_failures += SaveExtrasDialogs(frame, session, g_out);
    SaveTransferDialogs(frame, session);
    g_failures += SaveConversations(frame, session, g_out);

    frame->close();
    return g_failures == 0 ? 0 : 1;
}
