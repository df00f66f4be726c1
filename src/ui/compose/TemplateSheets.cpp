// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/TemplateSheets.h"

#include "compose/CDlgMyText.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"
#include "settings/CDlgSmsOpt.h"

#include <QCoreApplication>

namespace TemplateSheets {

// Builds the property sheets that hold the template pages and hands each new sheet to the caller
// as a unique_ptr. A page gets its sheet as its last constructor argument and is then registered
// with AddPage, whose call order sets the page order. NewSmsOptionsSheet adds a page of its own
// and leaves the others to AddTemplatePages.
std::unique_ptr<CCePropertySheet> NewSmsOptionsSheet(DesktopSession& session, QWidget* parent) {
    auto sheet = std::make_unique<CCePropertySheet>(
        QCoreApplication::translate("TemplateSheets", "Options"), parent);
    sheet->setObjectName(QStringLiteral("SmsOptionsSheet"));
    sheet->AddPage(new CDlgSmsOpt(session.Paths(), sheet.get()));
    AddTemplatePages(*sheet, session);
    return sheet;
}

// The sheet stays the caller's, and pages it already holds are left alone, so this can extend a
// sheet built elsewhere.
void AddTemplatePages(CCePropertySheet& sheet, DesktopSession& session) {
    const DataPaths& paths = session.Paths();
    sheet.AddPage(new CDlgMyText(CTextTemplates::MyTextKind(), paths, session.Ui(), &sheet));
    sheet.AddPage(new CDlgMyText(CTextTemplates::QuickReplyKind(), paths, session.Ui(), &sheet));
}

std::unique_ptr<CCePropertySheet> NewMyTextSheet(DesktopSession& session, QWidget* parent) {
    auto sheet = std::make_unique<CCePropertySheet>(QStringLiteral("MyText"), parent);
    sheet->setObjectName(QStringLiteral("MyTextSheet"));
    sheet->AddPage(
        new CDlgMyText(CTextTemplates::MyTextKind(), session.Paths(), session.Ui(), sheet.get()));
    return sheet;
}

} // namespace TemplateSheets
