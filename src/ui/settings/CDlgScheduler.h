// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"
#include "settings/SettingsEffects.h"

class CSetting;
class QCheckBox;
class QSpinBox;

// The Scheduler page: periodic retrieval and its period, written when the sheet closes, which
// then arms the timer again.
class CDlgScheduler : public CPropertyPage {
    Q_OBJECT
public:
    CDlgScheduler(const DataPaths& paths, SettingsEffects effects, QWidget* parent = nullptr);

    void Load() override;
    void Apply() override;

private:
    void EnablePeriod(bool on);
    QWidget* DailyGroup(const CSetting& s);

    DataPaths m_paths;
    SettingsEffects m_effects;
    QCheckBox* m_chkPeriodic = nullptr;
    QSpinBox* m_spinHour = nullptr;
    QSpinBox* m_spinMinute = nullptr;
};
