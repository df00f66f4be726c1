// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgSound.h"

#include "main/IconFactory.h"
#include "main/ListFont.h"

#include "services/Notifier.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Edits the sound switches and three sound file names in widgets that the constructor fills from
// CSetting; accept writes them back. Browse and play both pass the edit's current text through
// CNotify::ResolveSound, so they work on names not yet saved. Browsing calls m_chooser, which a
// caller can replace; the function below is the default and returns an empty string on cancel.
// Playing uses the Notifier, which is held by reference and must outlive the dialog.
QString ChooseWav(QWidget* parent, const QString& start) {
    return QFileDialog::getOpenFileName(parent, CDlgSound::tr("File Open"), start,
                                        CDlgSound::tr("Sounds (*.wav)"));
}

// The button has an icon and no text, so the tip also serves as its name for screen readers. The
// parent owns it; AddFileRow connects and places it.
QToolButton* IconButton(QWidget* parent, const QString& name, const QString& tip,
                        const QIcon& icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}
} // namespace

// An empty std::function throws when called, so ChooseWav takes the place of a chooser that holds
// nothing. The switches are not connected to the file rows: the edits and buttons stay usable with
// the sound switched off.
CDlgSound::CDlgSound(const DataPaths& paths, Notifier& notifier, QWidget* parent,
                     FileChooser chooser)
    : QDialog(parent), m_paths(paths), m_notifier(notifier),
      m_chooser(chooser ? std::move(chooser) : FileChooser(&ChooseWav)) {
    setFont(ListFont::FromSettings(m_paths));
    setObjectName(QStringLiteral("CDlgSound"));
    setWindowTitle(tr("Sound"));
    CSetting s(m_paths);
    m_chkSoundOn = Check(tr("Activate Sound"), QStringLiteral("chkSoundOn"), s.GetIsSuaraOn());
    m_chkTapIcon =
        Check(tr("Tap Sound on Icon"), QStringLiteral("chkTapIcon"), s.GetIsSuaraTapIconOn());
    m_chkReceive =
        Check(tr("Receiving Sms Sound"), QStringLiteral("chkReceiveSound"), s.GetIsSuaraRecOn());
    m_chkSent = Check(tr("Sent Sms Sound"), QStringLiteral("chkSentSound"), s.GetIsSuaraSentOn());
    m_chkNewMsg =
        Check(tr("New Sms Sound"), QStringLiteral("chkNewMsgSound"), s.GetIsSuaraNewMsgOn());
    m_edtReceive = new QLineEdit(s.GetSuaraRec(), this);
    m_edtReceive->setObjectName(QStringLiteral("edtSuaraRec"));
    m_edtReceive->setAccessibleName(tr("Receiving Sms Sound file"));
    m_edtSent = new QLineEdit(s.GetSuaraSent(), this);
    m_edtSent->setObjectName(QStringLiteral("edtSuaraSent"));
    m_edtSent->setAccessibleName(tr("Sent Sms Sound file"));
    m_edtNewMsg = new QLineEdit(s.GetSuaraNewMsg(), this);
    m_edtNewMsg->setObjectName(QStringLiteral("edtSuaraNewMsg"));
    m_edtNewMsg->setAccessibleName(tr("New Sms Sound file"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_chkSoundOn);
    column->addWidget(m_chkTapIcon);
    // The edits and check boxes must exist by now, as the row takes its tips from the check's text
    // and its buttons keep a pointer to the edit.
    AddFileRow(column, m_chkReceive, m_edtReceive, QStringLiteral("m_btnSuaraReceive"),
               QStringLiteral("m_btnTestSuaraReceive"));
    AddFileRow(column, m_chkSent, m_edtSent, QStringLiteral("m_btnSuaraSent"),
               QStringLiteral("m_btnTestSuaraSent"));
    AddFileRow(column, m_chkNewMsg, m_edtNewMsg, QStringLiteral("m_btnSuaraNewMsg"),
               QStringLiteral("m_btnTestSuaraNewMsg"));
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // OK reaches this class's accept, which saves. Cancel goes to QDialog::reject, as Escape does,
    // and that closes the dialog without touching the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSound::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Asked for after the layout is complete, so that the height covers all rows. Width added
    // later goes to the edits, which have the stretch in their rows.
    resize(480, sizeHint().height());
}

// A stored value other than 1 shows as clear, and OK then replaces it with 0.
QCheckBox* CDlgSound::Check(const QString& text, const QString& name, int value) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(name);
    check->setChecked(value == 1);
    return check;
}

// Places the check box above a row of browse button, edit and play button. The tips are built from
// the check's text: "Sent Sms Sound" gives "Play Sent Sms Sound". The click handlers hold the
// edit's pointer, so the edit has to live as long as the dialog, which it does as its child.
void CDlgSound::AddFileRow(QVBoxLayout* column, QCheckBox* check, QLineEdit* edit,
                           const QString& browseName, const QString& playName) {
    const QString what = check->text();
    QToolButton* browse = IconButton(this, browseName, tr("Choose the file of %1").arg(what),
                                     IconFactory::Themed(IconFactory::Icon::DocumentOpen));
    QToolButton* play = IconButton(this, playName, tr("Play %1").arg(what),
                                   IconFactory::Themed(IconFactory::Icon::PlaybackStart));
    // A default names a file of the data folder that may not be there: the file the sound
    // really plays from is the one offered, browsed from and played.
    connect(browse, &QToolButton::clicked, this, [this, edit] {
        const QString playing = CNotify::ResolveSound(m_paths, edit->text());
        // When the text resolves to no file, its own folder is the start. absolutePath drops the
        // file name: /a/b/x.wav starts the chooser in /a/b.
        const QString chosen =
            m_chooser(this, QFileInfo(playing.isEmpty() ? edit->text() : playing).absolutePath());
        // An empty answer means the user cancelled, and the name in the edit stays.
        if (!chosen.isEmpty()) {
            edit->setText(chosen);
        }
    });
    // Played whatever the switches say; a missing file is silent.
    connect(play, &QToolButton::clicked, this, [this, edit] {
        // Resolved at the click and not when the row is made, so a name just typed or chosen can
        // be heard before OK.
        const QString file = CNotify::ResolveSound(m_paths, edit->text());
        if (!file.isEmpty()) {
            m_notifier.PlayWav(file);
        }
    });
    auto* row = new QHBoxLayout;
    row->addWidget(browse);
    row->addWidget(edit, 1);
    row->addWidget(play);
    column->addWidget(check);
    column->addLayout(row);
}

// The file names are stored as they stand in the edits, not as the paths they resolve to, so a
// default name remains a name. QDialog::accept comes last: it ends the dialog and emits its
// signals, and whoever waits for them must run after the setters.
void CDlgSound::accept() {
    CSetting s(m_paths);
    s.SetIsSuaraOn(m_chkSoundOn->isChecked() ? 1 : 0);
    s.SetIsSuaraTapIconOn(m_chkTapIcon->isChecked() ? 1 : 0);
    s.SetIsSuaraRecOn(m_chkReceive->isChecked() ? 1 : 0);
    s.SetIsSuaraSentOn(m_chkSent->isChecked() ? 1 : 0);
    s.SetIsSuaraNewMsgOn(m_chkNewMsg->isChecked() ? 1 : 0);
    s.SetSuaraRec(m_edtReceive->text());
    s.SetSuaraSent(m_edtSent->text());
    s.SetSuaraNewMsg(m_edtNewMsg->text());
    QDialog::accept();
}
