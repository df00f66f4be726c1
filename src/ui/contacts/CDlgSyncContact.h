// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/CCePropertySheet.h"

#include <memory>

class DesktopSession;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The phone book sync page: the direction, the two confirmations (stored as they are clicked)
// and Sync, which runs one synchronisation on the worker and shows its progress here.
class CDlgSyncContact : public CPropertyPage {
    Q_OBJECT
public:
    explicit CDlgSyncContact(DesktopSession& session, QWidget* parent = nullptr);
    ~CDlgSyncContact() override;

    void Load() override;
    bool IsSyncing() const { return m_bSyncing; }
    int Direction() const;

    // The sheet "Sync PhoneBook" with this page.
    static std::unique_ptr<CCePropertySheet> NewSheet(DesktopSession& session, QWidget* parent);

private:
    void OnSync();
    void ShowStatus(const QString& text);

    DesktopSession& m_session;
    QRadioButton* m_rdoToPhone = nullptr;
    QRadioButton* m_rdoToPda = nullptr;
    QRadioButton* m_rdoBoth = nullptr;
    QCheckBox* m_chkConfirmReplace = nullptr;
    QCheckBox* m_chkConfirmAdd = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btnSync = nullptr;
    bool m_bSyncing = false;
};
