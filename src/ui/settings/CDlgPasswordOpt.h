// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class UserInterface;

// The Password page: the lock and its mask switch (written when the sheet closes) and the
// password itself (written by Update, in the salted form). The lock comes on only with a
// saved password: a start behind a lock nobody can open would admit nobody.
class CDlgPasswordOpt : public CPropertyPage {
    Q_OBJECT
public:
    CDlgPasswordOpt(const DataPaths& paths, UserInterface& ui, QWidget* parent = nullptr);

    // Preset by the sheet from IsActivePass and IsMaskPass before the page is shown.
    void SetFlags(bool active, bool mask);
    bool ActiveFlag() const { return m_active; }
    bool MaskFlag() const { return m_mask; }

    void Load() override;
    // Writes IsActivePass and IsMaskPass; the lock stays off (with a box saying why) while
    // no password is saved.
    void Apply() override;

private:
    void OnActivate(bool on);
    void OnMask(bool on);
    void OnUpdate();
    void EnableControls(bool on);
    bool PasswordSaved() const;

    DataPaths m_paths;
    UserInterface& m_ui;
    bool m_active = false;
    bool m_mask = false;
    QCheckBox* m_chkActive = nullptr;
    QCheckBox* m_chkMask = nullptr;
    QGroupBox* m_grpChange = nullptr;
    QLineEdit* m_edtPassword = nullptr;
    QLineEdit* m_edtRetype = nullptr;
    QPushButton* m_btnUpdate = nullptr;
};
