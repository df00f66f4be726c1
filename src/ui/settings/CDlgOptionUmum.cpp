// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgOptionUmum.h"

#include "main/ListFont.h"
#include "settings/CSetting.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Shows four switches and the preview length, and stores a change as soon as the user makes it.
// Load builds the controls from the settings and connects them last, so filling them in writes
// nothing. Both the limit check and the length edit lead to OnLimitChanged, which stores the
// number and hands the limit in force to the list. Apply therefore has no values left to write.
constexpr int kMaxPreviewLength = 9999;
}

// The controls are made in Load; until then their pointers are null.
CDlgOptionUmum::CDlgOptionUmum(const DataPaths& paths, SettingsEffects effects, QWidget* parent)
    : CPropertyPage(tr("General"), parent), m_paths(paths), m_effects(std::move(effects)) {
    setObjectName(QStringLiteral("CDlgOptionUmum"));
}

// A stored 1 ticks the box; 0 or another number leaves it clear.
QCheckBox* CDlgOptionUmum::Check(const QString& text, const QString& name, int value) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(name);
    check->setChecked(value == 1);
    return check;
}

// To be called once for a page: a second call would make a second set of controls, and a widget
// takes one layout.
void CDlgOptionUmum::Load() {
    // Set before the controls are made, so that they inherit the font and the edit's width below
    // is measured with it.
    setFont(ListFont::FromSettings(m_paths));
    CSetting s(m_paths);
    m_chkGetWhenActive = Check(tr("Retrieve SMS when app active"),
                               QStringLiteral("chkGetSmsWhenActive"), s.GetIsGetSmsWhenActive());
    m_chkSplash =
        Check(tr("Show Splash Screen"), QStringLiteral("chkShowSplash"), s.GetIsShowSplash());
    m_chkLed = Check(tr("Blinking LED when there's new SMS"), QStringLiteral("chkLedOnNewSms"),
                     s.GetIsLedOnNewSms());
    m_chkLimit = Check(tr("Show preview length in "), QStringLiteral("chkLimitPreviewSms"),
                       s.GetIsLimitPreviewSms());
    m_edtLimit = new QLineEdit(QString::number(s.GetNumLimitPreviewSms()), this);
    m_edtLimit->setObjectName(QStringLiteral("edtNumLimitPreviewSms"));
    m_edtLimit->setAccessibleName(tr("Preview length in characters"));
    m_edtLimit->setValidator(new QIntValidator(0, kMaxPreviewLength, m_edtLimit));
    m_edtLimit->setMaximumWidth(
        m_edtLimit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);

    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_chkLimit);
    limitRow->addWidget(m_edtLimit);
    limitRow->addWidget(new QLabel(tr("characters"), this));
    limitRow->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_chkGetWhenActive);
    column->addWidget(m_chkSplash);
    column->addWidget(m_chkLed);
    column->addLayout(limitRow);
    column->addStretch(1);

    connect(m_chkGetWhenActive, &QCheckBox::clicked, this,
            [this](bool on) { CSetting(m_paths).SetIsGetSmsWhenActive(on ? 1 : 0); });
    connect(m_chkSplash, &QCheckBox::clicked, this,
            [this](bool on) { CSetting(m_paths).SetIsShowSplash(on ? 1 : 0); });
    connect(m_chkLed, &QCheckBox::clicked, this,
            [this](bool on) { CSetting(m_paths).SetIsLedOnNewSms(on ? 1 : 0); });
    // The switch is stored first; OnLimitChanged then reads the box to choose between the number
    // and -1.
    connect(m_chkLimit, &QCheckBox::clicked, this, [this](bool on) {
        CSetting(m_paths).SetIsLimitPreviewSms(on ? 1 : 0);
        OnLimitChanged();
    });
    connect(m_edtLimit, &QLineEdit::textChanged, this, &CDlgOptionUmum::OnLimitChanged);
}

// Runs at each change of the text, so typing 120 stores 1, 12 and 120 in turn.
void CDlgOptionUmum::OnLimitChanged() {
    bool ok = false;
    const int limit = m_edtLimit->text().toInt(&ok);
    if (!ok) {
        return; // the validator lets only whole numbers in; an empty edit writes nothing
    }
    CSetting(m_paths).SetNumLimitPreviewSms(limit);
    if (m_effects.setPreviewLimit) {
        // -1 stands for no limit: with 50 in the edit the list gets 50 while the box is ticked and
        // -1 while it is clear, and 50 stays stored in both cases.
        m_effects.setPreviewLimit(m_chkLimit->isChecked() ? limit : -1);
    }
}

void CDlgOptionUmum::Apply() {
    SettingsEffects::Run(m_effects.redrawList);
}
