// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"
#include "settings/SettingsEffects.h"

class QCheckBox;
class QLineEdit;

// The General page: its checks and the preview length are written as they change, and the
// list's preview length follows at once.
class CDlgOptionUmum : public CPropertyPage {
    Q_OBJECT
public:
    CDlgOptionUmum(const DataPaths& paths, SettingsEffects effects, QWidget* parent = nullptr);

    void Load() override;
    // The list is drawn again (its values are written already).
    void Apply() override;

private:
    QCheckBox* Check(const QString& text, const QString& name, int value);
    void OnLimitChanged();

    DataPaths m_paths;
    SettingsEffects m_effects;
    QCheckBox* m_chkGetWhenActive = nullptr;
    QCheckBox* m_chkSplash = nullptr;
    QCheckBox* m_chkLed = nullptr;
    QCheckBox* m_chkLimit = nullptr;
    QLineEdit* m_edtLimit = nullptr;
};
