// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/CDlgDialer.h"

#include "compose/CDlgAddEditText.h"
#include "contacts/CContactTable.h"
#include "contacts/CDialerContactList.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "extras/CDlgSkin.h"
#include "extras/DialerContactPanel.h"
#include "extras/DialerPad.h"
#include "extras/DialerRules.h"
#include "extras/SkinFiles.h"
#include "link/operations/PhoneOperations.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Runs the dialer window: a skinned keypad, a contact list that can be shown with it, and a number
// the two share. Taps and keys on the pad end in Press, which changes the number through SetNumber
// or starts an action. Dialling is handed to the session's phone worker, and its result comes back
// as dialFinished. m_bDialing marks the time between, keeping a second dial out and telling the
// destructor whether there is work to stop.
QString Caption() {
    return CDlgDialer::tr("Marvosa SMS");
}
QString Keys() {
    return CDlgDialer::tr(
        "Type the number; Return dials, Backspace removes a digit, Delete clears it, Ctrl+L shows "
        "the contacts (Return takes one), F2 edits the number, Ctrl+C and Ctrl+V copy and paste "
        "it");
}

// Both the choice of the saved skin and the background page use this list, so they search the same
// folders.
QStringList SkinFolders(DesktopSession& session) {
    return SkinFiles::Folders(session.Paths().DataDir(), session.Paths().ShareDir());
}

// The default for m_editor. text is written only when the dialog is accepted; after a cancel it is
// as it was and the result is false.
bool EditInDialog(QWidget* parent, QString& text) {
    CDlgAddEditText dialog(text, parent);
    dialog.SetCaption(CDlgDialer::tr("Edit dest number"));
    dialog.SetLabel(CDlgDialer::tr("Dest Number"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.Text();
    return true;
}
} // namespace

// The number goes through AsNumber before anything shows it. The pad and the contact panel must
// exist before LoadContacts and LoadSkin, which use them without a check. The session is kept by
// reference and must outlive the dialog.
CDlgDialer::CDlgDialer(DesktopSession& session, const QString& number, bool autoDial,
                       QWidget* parent)
    : QDialog(parent), m_session(session), m_strNumber(DialerRules::AsNumber(number)) {
    setObjectName(QStringLiteral("CDlgDialer"));
    setWindowTitle(tr("Dialer"));
    m_editor = EditInDialog;
    // The key tone plays whatever the sound settings say.
    m_tone = [this](const QString& path) { m_session.Notifier().PlayWav(path); };

    auto* menu = new QMenuBar(this);
    QMenu* tools = menu->addMenu(tr("Tools"));
    QAction* refresh = tools->addAction(tr("Refresh Contacts"));
    refresh->setObjectName(QStringLiteral("actRefreshContacts"));
    connect(refresh, &QAction::triggered, this, &CDlgDialer::RefreshContacts);
    QAction* background = tools->addAction(tr("Choose Background"));
    background->setObjectName(QStringLiteral("actChooseBackground"));
    connect(background, &QAction::triggered, this, &CDlgDialer::ChooseBackground);

    m_pad = new DialerPad(this);
    connect(m_pad, &DialerPad::tapped, this, &CDlgDialer::Tap);
    connect(m_pad, &DialerPad::keyHit, this, &CDlgDialer::Press);
    m_contacts = new DialerContactPanel(this);
    m_contacts->hide();
    // A contact chosen: its number replaces the dialer's and the list makes way for the pad.
    connect(m_contacts, &DialerContactPanel::numberChosen, this, [this](const QString& n) {
        SetNumber(DialerRules::AsNumber(n));
        ShowContacts(false);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes the layout's size hint and cannot be resized by hand, so it follows the
    // skin's size and the showing or hiding of the contact list.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_pad);
    layout->addWidget(m_contacts);

    LoadContacts();
    LoadSkin(
        SkinFiles::PathOf(SkinFolders(m_session), m_session.Profile().Settings().GetDialerSkin()));
    m_pad->SetNumber(m_strNumber);
    m_pad->setFocus();
    if (autoDial) {
        // Waits a second and then taps at a fixed point, taking the same way through HitAt and
        // Press as a user's tap, so the point must stay on the dial button. With this as context,
        // the timer's call is dropped if the dialog is destroyed first.
        QTimer::singleShot(
            1000, this, [this] { Tap(QPoint(DialerRules::kAutoDialX, DialerRules::kAutoDialY)); });
    }
}

// The path is kept even when the picture cannot be loaded, and the pad is then given the null
// image. The reason goes into the tooltip, while the message box only says that loading failed.
void CDlgDialer::LoadSkin(const QString& path) {
    m_strSkinPath = path;
    QString why;
    const QImage skin = SkinFiles::Load(path, &why);
    m_pad->SetSkin(skin, DialerRules::IsWhiteTextSkin(path));
    // Must follow SetSkin: the width is read from the pad once it has its new skin.
    m_contacts->setFixedWidth(m_pad->width());
    if (skin.isNull()) {
        m_pad->setToolTip(why + QLatin1Char('\n') + Keys());
        m_session.Ui().MessageBox(tr("ERROR WHEN LOADING IMAGE"), Caption(), MsgButtons::Ok,
                                  MsgIcon::Error);
    } else {
        m_pad->setToolTip(Keys());
    }
}

// Changes the dialer's number and the pad's together. Writing m_strNumber alone would leave the
// pad showing a number other than the one dialled.
void CDlgDialer::SetNumber(const QString& number) {
    m_strNumber = number;
    m_pad->SetNumber(number);
}

void CDlgDialer::Tap(const QPoint& at) {
    Press(DialerRules::HitAt(at.x(), at.y()));
}

// Taps arrive here through HitAt, and keys directly from the pad, so both act alike.
void CDlgDialer::Press(const DialerRules::Hit& hit) {
    using DialerRules::Tap;
    switch (hit.tap) {
    case Tap::None:
        return;
    case Tap::Key:
        // At the limit a key is ignored altogether, without a tone. Only typed keys are checked
        // here; pasted and edited text goes through AsNumber instead.
        if (m_strNumber.size() >= DialerRules::kMaxNumberLength)
            return;
        SetNumber(DialerRules::AppendKey(m_strNumber, hit.key));
        if (m_tone) {
            // The user's own tone in the data folder, else the one that ships.
            const QString tone = CNotify::ResolveSound(
                m_session.Paths(), m_session.Paths().File(QStringLiteral("phone-tone.wav")));
            if (!tone.isEmpty())
                m_tone(tone);
        }
        return;
    case Tap::Backspace:
        // "123" becomes "12". An empty number gives left(-1), which returns the whole string,
        // still empty.
        SetNumber(m_strNumber.left(m_strNumber.size() - 1));
        return;
    case Tap::Copy:
        // Line breaks are removed from a copy, so the clipboard gets one line and the dialer's
        // number stays as it is.
        QApplication::clipboard()->setText(QString(m_strNumber).remove(QLatin1Char('\n')));
        return;
    case Tap::Paste:
        // The pasted text replaces the whole number and is not added to it.
        SetNumber(DialerRules::AsNumber(QApplication::clipboard()->text()));
        return;
    case Tap::Edit:
        Edit();
        return;
    case Tap::Contacts:
        ShowContacts(!m_bShowContacts);
        return;
    case Tap::Outgoing:
        m_session.Ui().MessageBox(tr("Outgoing Button"), Caption());
        m_pad->update();
        return;
    case Tap::Dial:
        Dial();
        return;
    case Tap::Clear:
        SetNumber(QString());
        return;
    }
}

// The editor works on a copy. A cancel, or an empty text, leaves the number unchanged, so editing
// cannot clear it; Clear does that.
void CDlgDialer::Edit() {
    QString text = m_strNumber;
    if (!m_editor || !m_editor(this, text) || text.isEmpty())
        return;
    SetNumber(DialerRules::AsNumber(text));
}

void CDlgDialer::ShowContacts(bool show) {
    // Read before the visibility changes, because hiding a widget that has the focus moves the
    // focus elsewhere. Someone using the mouse outside these widgets keeps the focus where it was.
    const bool fromKeys = show ? m_pad->hasFocus() : m_contacts->isAncestorOf(focusWidget());
    m_bShowContacts = show;
    m_contacts->setVisible(show);
    // Who came by the keyboard goes on with it: into the list, and back to the pad.
    if (fromKeys) {
        (show ? static_cast<QWidget*>(m_contacts->List()) : m_pad)->setFocus();
    }
}

void CDlgDialer::LoadContacts() {
    CContactTable* table = m_session.Profile().Contacts();
    // A profile without a contact table gives an empty list, which also clears rows shown before.
    m_contacts->SetRows(table ? table->Rows() : std::vector<CContactEntry>());
}

void CDlgDialer::RefreshContacts() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The profile must reload first, since LoadContacts only copies the rows of its present table.
    // The filter is set last, on the new rows.
    m_session.Profile().ReloadContacts();
    LoadContacts();
    m_contacts->Filter(QStringLiteral("a"));
    QApplication::restoreOverrideCursor();
}

void CDlgDialer::ChooseBackground() {
    // Declared before the sheet and so destroyed after it: the settings outlast the page's use of
    // them.
    CSetting settings = m_session.Profile().Settings();
    CCePropertySheet sheet(QString(), this);
    auto* page = new CDlgSkin(settings, SkinFolders(m_session));
    sheet.AddPage(page);
    sheet.exec();
    // The result of exec is not looked at: the skin the page names is loaded however the sheet was
    // closed. The page is asked while the sheet still exists.
    LoadSkin(page->SkinPath());
}

// Does nothing for an empty number or while this dialog's own dial is under way. Work started
// elsewhere is noticed only when Start returns false.
void CDlgDialer::Dial() {
    if (m_strNumber.isEmpty() || m_bDialing)
        return;
    // The job gets its own copies of number and device, so typing on while it runs does not change
    // what is dialled. It holds the session and not the dialog, which may be closed before the job
    // ends.
    const QString number = m_strNumber;
    DesktopSession& s = m_session;
    const QString device = s.Profile().DeviceOverride();
    const bool started = s.Worker().Start(
        tr("Dial"),
        [&s, number, device](OperationControl& control) {
            PhoneOperations phone(s.Paths(), s.Ui(), s.GetClock());
            phone.SetDevice(device);
            phone.SetControl(&control);
            return phone.Dial(number);
        },
        this,
        [this](bool ok) {
            m_bDialing = false;
            unsetCursor();
            Q_EMIT dialFinished(ok);
        });
    // Nothing was started, so the flag and the cursor stay as they are and the user can dial again
    // later.
    if (!started) {
        m_session.Ui().MessageBox(
            tr("The phone is busy with another operation; dial again when it ends."), Caption(),
            MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The end handler clears this same flag, so it has to run after these lines; called from
    // within Start, it would leave the dialer marked as dialling.
    m_bDialing = true;
    setCursor(Qt::WaitCursor);
}

// Closed while its phone work runs: nobody is left to tell, so it stops at its next wait.
CDlgDialer::~CDlgDialer() {
    // The worker is shared with the rest of the session. Without this check, closing an idle
    // dialer would stop another operation.
    if (m_bDialing) {
        m_session.Worker().RequestStop();
    }
}
