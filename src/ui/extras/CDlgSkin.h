// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/CCePropertySheet.h"

#include <QStringList>

class CSetting;
class QListWidget;

// Choose Dialer Skin: lists the skins of the folders; choosing one writes DialerSkin at once.
class CDlgSkin : public CPropertyPage {
    Q_OBJECT
public:
    CDlgSkin(CSetting& settings, const QStringList& folders, QWidget* parent = nullptr);

    void Load() override;
    QString SkinName() const { return m_strSkin; }
    // The chosen skin's file (which may not exist when no skin is listed).
    QString SkinPath() const { return m_strSkinPath; }
    bool Opened() const { return m_bOpened; }

private:
    void Choose(int row);

    CSetting& m_settings;
    QStringList m_folders;
    QListWidget* m_lstSkin = nullptr;
    QString m_strSkin;
    QString m_strSkinPath;
    bool m_bOpened = false;
};
