// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgThemeColor.h"

#include "main/ListFont.h"
#include "settings/CColourPicker.h"
#include "settings/CSetting.h"
#include "settings/SkinList.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

// Shows the background colour and the dialer skin, which reach the settings by two ways. A newly
// selected skin is stored at once by the list's signal; the colour stays in the picker until Apply
// stores it and runs the applyBackground effect. The constructor keeps only paths and effects, and
// Load makes the widgets that Apply reads, so it must run first.
CDlgThemeColor::CDlgThemeColor(const DataPaths& paths, SettingsEffects effects, QWidget* parent)
    : CPropertyPage(tr("Theme"), parent), m_paths(paths), m_effects(std::move(effects)) {
    setObjectName(QStringLiteral("CDlgThemeColor"));
}

// Whether the folders exist is not checked here. An empty share folder is left out, as it would
// otherwise turn into "/skins" at the root.
QStringList CDlgThemeColor::SkinFolders() const {
    QStringList folders{m_paths.File(QStringLiteral("skins"))};
    const QString share = m_paths.ShareDir();
    if (!share.isEmpty()) {
        folders.append(share + QStringLiteral("/skins"));
    }
    return folders;
}

void CDlgThemeColor::Load() {
    setFont(ListFont::FromSettings(m_paths));
    CSetting s(m_paths);
    m_picker = new CColourPicker(this);
    m_picker->setObjectName(QStringLiteral("btnColor"));
    m_picker->SetColour(s.GetBgColor());
    m_lstSkins = new QListWidget(this);
    m_lstSkins->setObjectName(QStringLiteral("lstSkins"));
    m_lstSkins->setAccessibleName(tr("Choose Dialer Skin"));
    const QStringList names = SkinList::Names(SkinFolders());
    m_lstSkins->addItems(names);
    m_lstSkins->setCurrentRow(SkinList::IndexOf(names, s.GetDialerSkin()));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Background Color"), this), 0, 0);
    grid->addWidget(m_picker, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Choose Dialer Skin"), this), 1, 0, 1, 2);
    grid->addWidget(m_lstSkins, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    // Connected after the list is filled and its row set, so that opening the page writes nothing.
    // The name is empty when no row is current, and that must not replace the stored skin.
    connect(m_lstSkins, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) {
            CSetting(m_paths).SetDialerSkin(name);
        }
    });
}

void CDlgThemeColor::Apply() {
    // Stored before the effect runs, because the effect is given no colour.
    CSetting(m_paths).SetBgColor(m_picker->Colour());
    SettingsEffects::Run(m_effects.applyBackground);
}
