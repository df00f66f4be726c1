// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// Declares the dialog in which contacts are ticked and then read back as one text.
class CAlphabetBar;
class CContactListCtrl;
class DesktopSession;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Picks any number of contact numbers and gives them as a To text ("Ann<0811>;Bob<0812>").
class CDlgContact : public QDialog {
    Q_OBJECT
public:
    explicit CDlgContact(DesktopSession& session, QWidget* parent = nullptr);

    // Empty until accept() has gone through; Cancel does not set it.
    QString Result() const { return m_strResult; }
    CContactListCtrl* List() const { return m_lstContact; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFilters();
    void FillContactList();
    void OnChoiceChanged();
    void OnLetter(QChar letter);
    void RefreshContacts();

    // Held by reference, so the session must outlive the dialog.
    DesktopSession& m_session;
    QString m_strResult;
    // The widgets are created in the constructor as children of the dialog, which deletes them.
    QLineEdit* m_edtFind = nullptr;
    QComboBox* m_cmbFilter = nullptr;
    QComboBox* m_cmbCategory = nullptr;
    QCheckBox* m_chkSelectAll = nullptr;
    CAlphabetBar* m_wndAlphabet = nullptr;
    CContactListCtrl* m_lstContact = nullptr;
};
