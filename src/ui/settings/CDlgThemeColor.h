// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"
#include "settings/SettingsEffects.h"

class CColourPicker;
class QListWidget;

// The Theme page: the background colour (written when the sheet closes) and the dialer skin
// (written as soon as another one is selected).
class CDlgThemeColor : public CPropertyPage {
    Q_OBJECT
public:
    CDlgThemeColor(const DataPaths& paths, SettingsEffects effects, QWidget* parent = nullptr);

    void Load() override;
    void Apply() override;
    // The skins folders, the data folder's first.
    QStringList SkinFolders() const;

private:
    DataPaths m_paths;
    SettingsEffects m_effects;
    CColourPicker* m_picker = nullptr;
    QListWidget* m_lstSkins = nullptr;
};
