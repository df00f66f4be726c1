// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CSettingsSheet.h"

#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "settings/CDlgButtonMapper.h"
#include "settings/CDlgOptionUmum.h"
#include "settings/CDlgPasswordOpt.h"
#include "settings/CDlgPilihFont.h"
#include "settings/CDlgScheduler.h"
#include "settings/CDlgThemeColor.h"
#include "settings/CSetting.h"

#include <QApplication>

// Puts seven settings pages on one sheet and applies them as it closes. The constructor makes the
// pages and gives each a tab place and an apply step; done has the shown ones applied before the
// base class ends the sheet. EffectsOn builds the callbacks through which pages change an open
// main view, in the form the constructor takes.
CSettingsSheet::CSettingsSheet(DesktopSession& session, SettingsEffects effects, QWidget* parent,
                               CDlgConnection::PortLister ports)
    : CCePropertySheet(QString(), parent) {
    setObjectName(QStringLiteral("CSettingsSheet"));
    setWindowTitle(tr("Settings"));
    const DataPaths& paths = session.Paths();
    m_connection = new CDlgConnection(session, std::move(ports));
    m_general = new CDlgOptionUmum(paths, effects);
    m_font = new CDlgPilihFont(paths, effects);
    m_scheduler = new CDlgScheduler(paths, effects);
    m_theme = new CDlgThemeColor(paths, effects);
    m_password = new CDlgPasswordOpt(paths, session.Ui());
    m_buttons = new CDlgButtonMapper(paths, effects);
    const CSetting s(paths);
    // Only a stored 1 counts as on, for both flags.
    m_password->SetFlags(s.GetIsActivePass() == 1, s.GetIsMaskPass() == 1);
    // The tabs in their order, each with its step in the order of applying.
    const struct {
        CPropertyPage* page;
        // Independent of the tab's place: General is the second tab but has step 6, the last. Each
        // step from 0 to 6 is used once.
        int applyStep;
    } pages[] = {
        {m_connection, 0}, {m_general, 6},  {m_font, 2},    {m_scheduler, 3},
        {m_theme, 1},      {m_password, 4}, {m_buttons, 5},
    };
    for (const auto& p : pages) {
        AddPage(p.page, p.applyStep);
    }
    resize(560, 440);
}

// The callbacks refer to the view and do not own it, so it must outlive them and the pages that
// hold them.
SettingsEffects CSettingsSheet::EffectsOn(CMarvosa_smsView& view) {
    SettingsEffects e;
    e.applyBackground = [&view] { view.ApplyBackground(); };
    e.applyFont = [&view] { view.ApplyFont(); };
    e.armScheduler = [&view] { view.ArmScheduler(); };
    e.setPreviewLimit = [&view](int limit) { view.SetPreviewLimit(limit); };
    // A scroll area draws its content on the viewport, so that is what must be updated; the
    // repaint follows from the event loop.
    e.redrawList = [&view] { view.List()->viewport()->update(); };
    // The mapped keys read IsAktifButMapper at each press: nothing is held to release.
    return e;
}

// The result is not looked at, so the pages apply on a cancelling close too. Override cursors are
// stacked, and the one set here must be taken off again.
void CSettingsSheet::done(int result) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyShownPages();
    QApplication::restoreOverrideCursor();
    CCePropertySheet::done(result);
}
