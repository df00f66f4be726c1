// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgScheduler.h"

#include "settings/CSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

// Sets whether messages are retrieved periodically and how many hours and minutes lie between.
// Load makes the controls from the settings, with the period enabled only while the check is on.
// Apply stores the check and the period and then runs armScheduler. A second group for a daily
// time is built by DailyGroup but stays hidden, and Apply does not touch its values.
CDlgScheduler::CDlgScheduler(const DataPaths& paths, SettingsEffects effects, QWidget* parent)
    : CPropertyPage(tr("Scheduler"), parent), m_paths(paths), m_effects(std::move(effects)) {
    setObjectName(QStringLiteral("CDlgScheduler"));
}

void CDlgScheduler::Load() {
    CSetting s(m_paths);
    auto* group = new QGroupBox(tr("Scheduled Synchronization"), this);
    m_chkPeriodic = new QCheckBox(tr("Retrieve sms periodically"), group);
    m_chkPeriodic->setObjectName(QStringLiteral("chkRetrievePeriodically"));
    m_spinHour = new QSpinBox(group);
    m_spinHour->setObjectName(QStringLiteral("spinSchedulerHour"));
    m_spinHour->setAccessibleName(tr("Hour"));
    m_spinHour->setRange(0, 99);
    m_spinMinute = new QSpinBox(group);
    m_spinMinute->setObjectName(QStringLiteral("spinSchedulerMinute"));
    m_spinMinute->setAccessibleName(tr("Min"));
    // 0 minutes are allowed beside whole hours; a period under 3 minutes is run as 3.
    m_spinMinute->setRange(0, 59);
    m_spinMinute->setToolTip(tr("The period is at least 3 minutes"));
    // One minimum width for both boxes, measured in the page's font, with 48 pixels beyond three
    // digits.
    const int spinWidth = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 48;
    m_spinHour->setMinimumWidth(spinWidth);
    m_spinMinute->setMinimumWidth(spinWidth);
    m_chkPeriodic->setChecked(s.GetIsScheduled() == 1);
    // A stored value out of range is brought to the nearest end, 120 hours to 99 and -1 to 0, and
    // Apply later stores the corrected number.
    m_spinHour->setValue(qBound(0, s.GetSchedulerHour(), 99));
    m_spinMinute->setValue(qBound(0, s.GetSchedulerMinute(), 59));

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(tr("Hour"), group));
    period->addWidget(m_spinHour);
    period->addSpacing(12);
    period->addWidget(m_spinMinute);
    period->addWidget(new QLabel(tr("Min"), group));
    period->addStretch(1);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_chkPeriodic);
    inner->addLayout(period);
    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addWidget(DailyGroup(s));
    column->addStretch(1);

    // The box was ticked before its signal was connected, so the first state of the period is set
    // by hand.
    EnablePeriod(m_chkPeriodic->isChecked());
    connect(m_chkPeriodic, &QCheckBox::toggled, this, &CDlgScheduler::EnablePeriod);
}

// The controls are kept in no member, so the rest of the page cannot reach them; the group owns
// them and the page owns the group.
QWidget* CDlgScheduler::DailyGroup(const CSetting& s) {
    // A daily start of the program needs a facility outside it (a timer of the session or
    // cron starting "mrsms WakeUp"), so the daily time is shown to nobody and never written.
    auto* daily = new QGroupBox(tr("Daily Synchronization"), this);
    daily->setObjectName(QStringLiteral("grpDaily"));
    auto* check = new QCheckBox(tr("Retrieve sms daily at"), daily);
    check->setChecked(s.GetIsScheduledDay() == 1);
    auto* hour = new QSpinBox(daily);
    hour->setRange(0, 12);
    hour->setValue(s.GetSchedulerHourDay());
    auto* minute = new QSpinBox(daily);
    minute->setRange(0, 59);
    minute->setValue(s.GetSchedulerMinuteDay());
    auto* half = new QComboBox(daily);
    half->addItems({tr("AM"), tr("PM")});
    half->setCurrentIndex(s.GetIsScheduledAM() == 1 ? 1 : 0);
    auto* row = new QHBoxLayout(daily);
    // The casts give the list one element type, without which the loop does not compile.
    for (QWidget* w : {static_cast<QWidget*>(check), static_cast<QWidget*>(hour),
                       static_cast<QWidget*>(minute), static_cast<QWidget*>(half)}) {
        row->addWidget(w);
    }
    // A child hidden explicitly stays hidden when the page is shown, and the layout leaves no room
    // for it.
    daily->hide();
    return daily;
}

void CDlgScheduler::EnablePeriod(bool on) {
    m_spinHour->setEnabled(on);
    m_spinMinute->setEnabled(on);
}

// The period is stored even with the check off, so it is there again when the user turns retrieval
// back on. It is stored as entered: 0 hours and 1 minute are written as 0 and 1, not raised to 3
// minutes here.
void CDlgScheduler::Apply() {
    CSetting s(m_paths);
    s.SetIsScheduled(m_chkPeriodic->isChecked() ? 1 : 0);
    s.SetSchedulerHour(m_spinHour->value());
    s.SetSchedulerMinute(m_spinMinute->value());
    // Must follow the writes, so that a timer armed from the settings gets the new period.
    SettingsEffects::Run(m_effects.armScheduler);
}
