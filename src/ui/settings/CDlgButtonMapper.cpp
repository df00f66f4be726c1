// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgButtonMapper.h"

#include "main/MappedFunctions.h"
#include "settings/CSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Lets the user bind a function to each of four buttons and saves the choice at once. Load()
// builds the widgets and fills the list from the settings, keeping each line's function number as
// item data. Selecting a line shows its function in the combo; choosing another one there rewrites
// the line, its data and the setting. Closing the sheet writes nothing more and only runs the
// effect that grabs the buttons.
int Stored(const CSetting& s, int button) {
    switch (button) {
    case 1:
        return s.GetButton1();
    case 2:
        return s.GetButton2();
    case 3:
        return s.GetButton3();
    case 4:
        return s.GetButton4();
    default:
        return -1;
    }
}

void Store(CSetting& s, int button, int function) {
    switch (button) {
    case 1:
        s.SetButton1(function);
        break;
    case 2:
        s.SetButton2(function);
        break;
    case 3:
        s.SetButton3(function);
        break;
    case 4:
        s.SetButton4(function);
        break;
    default:
        break;
    }
}
} // namespace

CDlgButtonMapper::CDlgButtonMapper(const DataPaths& paths, SettingsEffects effects, QWidget* parent)
    : CPropertyPage(tr("Button"), parent), m_paths(paths), m_effects(std::move(effects)) {
    setObjectName(QStringLiteral("CDlgButtonMapper"));
}

QString CDlgButtonMapper::LineFor(int button, int function) {
    return tr("Button %1 : -%2-").arg(button).arg(MappedFunctions::Name(function));
}

// Splitting "Button 2 : -Name-" at the dashes gives "Button 2 : ", "Name" and an empty piece, so
// the name is piece 1. A name that holds a dash itself would be cut there and not be found.
int CDlgButtonMapper::FunctionOfLine(const QString& line) {
    const QStringList pieces = line.split(QLatin1Char('-'));
    if (pieces.size() < 2) {
        return -1;
    }
    for (int f = MappedFunctions::None; f <= MappedFunctions::Quit; ++f) {
        if (MappedFunctions::Name(f) == pieces[1]) {
            return f;
        }
    }
    return -1;
}

void CDlgButtonMapper::Load() {
    CSetting s(m_paths);
    auto* group = new QGroupBox(tr("Button Mapper"), this);
    m_chkActive = new QCheckBox(tr("Activate mapping button"), group);
    m_chkActive->setObjectName(QStringLiteral("chkActivateMapping"));
    m_chkActive->setChecked(s.GetIsAktifButMapper() == 1);
    auto* note = new QLabel(tr("This feature is active when you're at mrSMS main "
                               "screen"),
                            group);
    note->setWordWrap(true);
    m_cbFunction = new QComboBox(group);
    m_cbFunction->setObjectName(QStringLiteral("cbFunction"));
    m_cbFunction->setAccessibleName(tr("Function"));
    // The slots below use the combo index as the function number, so the entries must start at 0
    // and follow the numbers without a gap.
    for (int f = MappedFunctions::None; f <= MappedFunctions::Quit; ++f) {
        m_cbFunction->addItem(MappedFunctions::Name(f), f);
    }
    m_cbFunction->setCurrentIndex(-1);
    m_lstButtons = new QListWidget(group);
    m_lstButtons->setObjectName(QStringLiteral("lstButtons"));
    m_lstButtons->setAccessibleName(tr("Buttons"));
    for (int button = 1; button <= 4; ++button) {
        auto* item = new QListWidgetItem(LineFor(button, Stored(s, button)), m_lstButtons);
        item->setData(Qt::UserRole, Stored(s, button));
        // Button 1 gives F9 and button 4 gives F12.
        item->setToolTip(tr("Application button %1: the F%2 key").arg(button).arg(8 + button));
    }

    auto* functionRow = new QHBoxLayout;
    functionRow->addWidget(new QLabel(tr("Function"), group));
    functionRow->addWidget(m_cbFunction, 1);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_chkActive);
    inner->addWidget(note);
    inner->addLayout(functionRow);
    inner->addWidget(m_lstButtons, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(group);

    connect(m_chkActive, &QCheckBox::clicked, this,
            [this](bool on) { CSetting(m_paths).SetIsAktifButMapper(on ? 1 : 0); });
    connect(m_lstButtons, &QListWidget::currentRowChanged, this, &CDlgButtonMapper::OnLineSelected);
    // activated comes only from a choice by the user. With currentIndexChanged, merely selecting a
    // line would set the combo and write that line's function back to the settings.
    connect(m_cbFunction, &QComboBox::activated, this, &CDlgButtonMapper::OnFunctionChosen);
}

void CDlgButtonMapper::OnLineSelected() {
    const QListWidgetItem* item = m_lstButtons->currentItem();
    // The line's text is in the window's language: its function is kept beside it.
    m_cbFunction->setCurrentIndex(item ? item->data(Qt::UserRole).toInt() : -1);
}

void CDlgButtonMapper::OnFunctionChosen(int function) {
    const int row = m_lstButtons->currentRow();
    // The combo can be used before a line is selected; there is no button to store the function
    // for then.
    if (row < 0 || function < 0) {
        return;
    }
    // Rows count from 0, buttons from 1: row 0 is button 1.
    const int button = row + 1;
    m_lstButtons->item(row)->setText(LineFor(button, function));
    m_lstButtons->item(row)->setData(Qt::UserRole, function);
    CSetting s(m_paths);
    Store(s, button, function);
}

void CDlgButtonMapper::Apply() {
    SettingsEffects::Run(m_effects.grabButtons);
}
