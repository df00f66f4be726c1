// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/CCePropertySheet.h"
#include "settings/CDlgConnection.h"
#include "settings/SettingsEffects.h"

class CDlgButtonMapper;
class CDlgOptionUmum;
class CDlgPasswordOpt;
class CDlgPilihFont;
class CDlgScheduler;
class CDlgThemeColor;
class CMarvosa_smsView;
class DesktopSession;

// The Settings sheet: Connection, General, Font, Scheduler, Theme, Password and Button. The
// pages that were shown apply when it closes, however it closes: the connection page first,
// then Theme, Font, Scheduler, Password, Button and General, with the wait cursor meanwhile.
class CSettingsSheet : public CCePropertySheet {
    Q_OBJECT
public:
    CSettingsSheet(DesktopSession& session, SettingsEffects effects, QWidget* parent = nullptr,
                   CDlgConnection::PortLister ports = {});

    // What applying does to the main view.
    static SettingsEffects EffectsOn(CMarvosa_smsView& view);

    void done(int result) override;

    CDlgConnection* ConnectionPage() const { return m_connection; }
    CDlgPasswordOpt* PasswordPage() const { return m_password; }

private:
    CDlgConnection* m_connection = nullptr;
    CDlgOptionUmum* m_general = nullptr;
    CDlgPilihFont* m_font = nullptr;
    CDlgScheduler* m_scheduler = nullptr;
    CDlgThemeColor* m_theme = nullptr;
    CDlgPasswordOpt* m_password = nullptr;
    CDlgButtonMapper* m_buttons = nullptr;
};
