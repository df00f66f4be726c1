// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"
#include "settings/SettingsEffects.h"

#include <QFont>

class QCheckBox;
class QComboBox;
class QLabel;

// The Font page: the list font's face (any installed family, or a name typed as it is), its
// size and its smoothing; the preview shows the choice. Written when the sheet closes.
class CDlgPilihFont : public CPropertyPage {
    Q_OBJECT
public:
    CDlgPilihFont(const DataPaths& paths, SettingsEffects effects, QWidget* parent = nullptr);

    void Load() override;
    // Writes FontFace, FontSize, IsClearType (nothing when no face is named) and lets the
    // main view take the font.
    void Apply() override;

    QFont WorkingFont() const;

private:
    void UpdatePreview();

    DataPaths m_paths;
    SettingsEffects m_effects;
    int m_size = 8;
    QComboBox* m_cbFace = nullptr;
    QComboBox* m_cbSize = nullptr;
    QCheckBox* m_chkClearType = nullptr;
    QLabel* m_lblPreview = nullptr;
};
