// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgPasswordOpt.h"

#include "services/UserInterface.h"
#include "settings/CSetting.h"
#include "settings/PasswordDigest.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Edits the password lock, the mask switch and the password. SetFlags gives the two switches
// before Load shows them; clicks then change m_active and m_mask in memory, and Apply stores them.
// The password goes another way: OnUpdate stores it at once, and Apply looks in the settings for
// it before it lets the lock on. The length limit must not exceed that of the login dialog, also
// 10, or a password could be saved that cannot be typed there.
constexpr int kMaxLength = 10;

// The echo mode is left to OnMask, which sets it on both edits.
QLineEdit* PasswordEdit(QWidget* parent, const QString& name, const QString& accessible) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    edit->setMaxLength(kMaxLength);
    return edit;
}
} // namespace

CDlgPasswordOpt::CDlgPasswordOpt(const DataPaths& paths, UserInterface& ui, QWidget* parent)
    : CPropertyPage(tr("Password"), parent), m_paths(paths), m_ui(ui) {
    setObjectName(QStringLiteral("CDlgPasswordOpt"));
}

// Must come before Load, which copies the flags into the boxes; a later call would not move them.
void CDlgPasswordOpt::SetFlags(bool active, bool mask) {
    m_active = active;
    m_mask = mask;
}

void CDlgPasswordOpt::Load() {
    m_chkActive = new QCheckBox(tr("Activate password"), this);
    m_chkActive->setObjectName(QStringLiteral("chkActivePassword"));
    m_chkMask = new QCheckBox(tr("Mask Password"), this);
    m_chkMask->setObjectName(QStringLiteral("chkMaskPassword"));
    m_grpChange = new QGroupBox(tr("Change Password"), this);
    m_grpChange->setObjectName(QStringLiteral("grpChangePassword"));
    // Being children of the group, the edits and the button are enabled and disabled with it.
    m_edtPassword = PasswordEdit(m_grpChange, QStringLiteral("edtPassword"), tr("Password"));
    m_edtRetype = PasswordEdit(m_grpChange, QStringLiteral("edtRetype"), tr("Retype Pass"));
    m_btnUpdate = new QPushButton(tr("Update"), m_grpChange);
    m_btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    // Keeps Return in an edit from pressing Update by way of the dialog's default button.
    m_btnUpdate->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(tr("Password"), m_edtPassword);
    form->addRow(tr("Retype Pass"), m_edtRetype);
    auto* group = new QVBoxLayout(m_grpChange);
    group->addLayout(form);
    group->addWidget(m_btnUpdate, 0, Qt::AlignRight);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_chkActive);
    column->addWidget(m_grpChange);
    column->addWidget(m_chkMask);
    column->addStretch(1);

    m_chkActive->setChecked(m_active);
    // setChecked does not emit clicked, so the state that follows from the boxes is set by hand
    // here and for the mask below. It also means that opening the page with the lock on does not
    // bring up the reminder of OnActivate.
    EnableControls(m_active);
    m_chkMask->setChecked(m_mask);
    OnMask(m_mask);
    connect(m_chkActive, &QCheckBox::clicked, this, &CDlgPasswordOpt::OnActivate);
    connect(m_chkMask, &QCheckBox::clicked, this, &CDlgPasswordOpt::OnMask);
    connect(m_btnUpdate, &QPushButton::clicked, this, &CDlgPasswordOpt::OnUpdate);
}

// The mask box stands outside the group and needs a call of its own.
void CDlgPasswordOpt::EnableControls(bool on) {
    m_grpChange->setEnabled(on);
    m_chkMask->setEnabled(on);
}

void CDlgPasswordOpt::OnActivate(bool on) {
    if (on) {
        m_ui.MessageBox(tr("Dont forget to fill/change the password below"), tr("Warning"),
                        MsgButtons::Ok, MsgIcon::Warning);
    }
    EnableControls(on);
    // Kept in memory for now; Apply can still refuse the lock.
    m_active = on;
}

void CDlgPasswordOpt::OnMask(bool on) {
    const QLineEdit::EchoMode mode = on ? QLineEdit::Password : QLineEdit::Normal;
    m_edtPassword->setEchoMode(mode);
    m_edtRetype->setEchoMode(mode);
    m_mask = on;
}

void CDlgPasswordOpt::OnUpdate() {
    const QString first = m_edtPassword->text();
    const QString second = m_edtRetype->text();
    QString message;
    // Tested before the comparison, as two empty edits are equal and would otherwise be saved as a
    // password.
    if (first.isEmpty() || second.isEmpty()) {
        message = tr("password field still empty");
    } else if (first != second) {
        message = tr("password you've been entered do not match");
    } else {
        CSetting(m_paths).SetPassword(PasswordDigest::Make(first));
        message = tr("password has been saved");
    }
    m_ui.MessageBox(message, tr("Info"), MsgButtons::Ok, MsgIcon::Information);
}

// Reads the settings anew, so a password stored by Update a moment ago counts.
bool CDlgPasswordOpt::PasswordSaved() const {
    return PasswordDigest::IsSaved(CSetting(m_paths).GetPassword());
}

void CDlgPasswordOpt::Apply() {
    CSetting settings(m_paths);
    // A local copy takes the refusal: IsActivePass is written as 0 while m_active keeps what the
    // user ticked.
    bool active = m_active;
    if (active && !PasswordSaved()) {
        active = false;
        m_ui.MessageBox(tr("The password lock stays off: no password has been "
                           "saved. Type the password twice, press Update, then "
                           "activate the password again."),
                        tr("Warning"), MsgButtons::Ok, MsgIcon::Warning);
    }
    settings.SetIsActivePass(active ? 1 : 0);
    settings.SetIsMaskPass(m_mask ? 1 : 0);
}
