// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/CDlgSkin.h"

#include "extras/SkinFiles.h"
#include "settings/CSetting.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Lets the user pick a dialer skin from the GIF files in the given folders. The constructor
// already resolves the stored name to a path, so SkinName and SkinPath answer even if the page is
// never opened. Load fills the list and selects the stored skin, and from then on each change of
// row goes through Choose, which updates name and path and writes the setting. Load appends rows
// and connects the signal, so it is meant to run once per page.
CDlgSkin::CDlgSkin(CSetting& settings, const QStringList& folders, QWidget* parent)
    : CPropertyPage(tr("Skin"), parent), m_settings(settings), m_folders(folders) {
    setObjectName(QStringLiteral("CDlgSkin"));
    auto* label = new QLabel(tr("Choose Dialer Skin"), this);
    m_lstSkin = new QListWidget(this);
    m_lstSkin->setObjectName(QStringLiteral("m_lstSkin"));
    m_lstSkin->setAccessibleName(label->text());
    label->setBuddy(m_lstSkin);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_lstSkin, 1);
    m_strSkin = m_settings.GetDialerSkin();
    m_strSkinPath = SkinFiles::PathOf(m_folders, m_strSkin);
}

void CDlgSkin::Load() {
    m_bOpened = true;
    const QList<SkinFiles::Skin> skins = SkinFiles::List(m_folders);
    const QString wanted = m_settings.GetDialerSkin();
    // A user's skin of the same name as a shipped one comes first and wins, as when loading.
    int selected = -1;
    for (int i = 0; i < skins.size(); ++i) {
        auto* item = new QListWidgetItem(skins[i].name, m_lstSkin);
        // The path travels with the row, so Choose can tell apart two skins of the same name in
        // different folders.
        item->setData(Qt::UserRole, skins[i].path);
        item->setToolTip(skins[i].path);
        if (selected < 0 && skins[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            selected = i;
    }
    // The stored skin is not listed: the first row is shown instead, but the setting keeps its old
    // name until the user picks a row.
    if (selected < 0 && !skins.isEmpty())
        selected = 0;
    if (selected < 0) {
        m_strSkin.clear();
        m_strSkinPath = SkinFiles::PathOf(m_folders, QString());
    } else {
        m_lstSkin->setCurrentRow(selected);
        m_strSkin = skins[selected].name;
        m_strSkinPath = skins[selected].path;
    }
    // Connected only after the initial selection; earlier, setCurrentRow would run Choose and
    // write the setting merely because the page was opened.
    connect(m_lstSkin, &QListWidget::currentRowChanged, this, &CDlgSkin::Choose);
}

void CDlgSkin::Choose(int row) {
    QListWidgetItem* item = m_lstSkin->item(row);
    // The row is -1 when the list has no current item, and item() then returns null.
    if (!item)
        return;
    m_strSkin = item->text();
    m_strSkinPath = item->data(Qt::UserRole).toString();
    m_settings.SetDialerSkin(m_strSkin);
}
