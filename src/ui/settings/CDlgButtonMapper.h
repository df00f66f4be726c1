// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"
#include "settings/SettingsEffects.h"

class QCheckBox;
class QComboBox;
class QListWidget;

// The Button page: which function each of the four application buttons (F9 to F12) runs,
// each written as it is chosen, and the switch of the mapping, written when clicked.
class CDlgButtonMapper : public CPropertyPage {
    Q_OBJECT
public:
    CDlgButtonMapper(const DataPaths& paths, SettingsEffects effects, QWidget* parent = nullptr);

    void Load() override;
    // The buttons follow the switch again.
    void Apply() override;

    // "Button 1 : " followed by "-Name-" of the function (none for unknown numbers).
    static QString LineFor(int button, int function);
    // The combo entry a line names: its text between the first two dashes; -1 for none.
    static int FunctionOfLine(const QString& line);

private:
    void OnLineSelected();
    void OnFunctionChosen(int function);

    DataPaths m_paths;
    SettingsEffects m_effects;
    QCheckBox* m_chkActive = nullptr;
    QComboBox* m_cbFunction = nullptr;
    QListWidget* m_lstButtons = nullptr;
};
