// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class DesktopSession;
class QComboBox;
class QLineEdit;

// Saves a message's number as a new address-book contact. A message to several recipients
// offers them to choose from, one number per contact. Save writes the contact and closes only
// when the address book took it; otherwise it says why and keeps what was typed.
class CDlgAddContact : public QDialog {
    Q_OBJECT
public:
    CDlgAddContact(DesktopSession& session, const QString& number, QWidget* parent = nullptr);

    void accept() override;

private:
    void RebuildSaveAs();

    DesktopSession& m_session;
    QLineEdit* m_edtFirstName = nullptr;
    QLineEdit* m_edtLastName = nullptr;
    QComboBox* m_cmbFileAs = nullptr;
    QComboBox* m_cmbRecipient = nullptr; // only for several recipients
    QLineEdit* m_edtNumber = nullptr;
    QComboBox* m_cmbKind = nullptr;
    QComboBox* m_cmbCategory = nullptr;
};
