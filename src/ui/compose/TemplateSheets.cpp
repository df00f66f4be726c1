#include "compose/TemplateSheets.h"

#include "app/CMarvosa_smsDoc.h"
#include "compose/CDlgMyText.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "settings/CCePropertySheet.h"
#include "settings/CDlgSmsOpt.h"

namespace TemplateSheets {

std::unique_ptr<CCePropertySheet> NewSmsOptionsSheet(DesktopSession& session, QWidget* parent) {
    auto sheet = std::make_unique<CCePropertySheet>(QStringLiteral("Options"), parent);
    sheet->setObjectName(QStringLiteral("SmsOptionsSheet"));
    sheet->AddPage(new CDlgSmsOpt(session.Paths(), sheet.get()));
    AddTemplatePages(*sheet, session);
    return sheet;
}

void AddTemplatePages(CCePropertySheet& sheet, DesktopSession& session) {
    CMarvosa_smsDoc& store = session.Store();
    sheet.AddPage(
        new CDlgMyText(CTextTemplates::MyTextKind(), store.m_strMyTextPath, session.Ui(), &sheet));
    sheet.AddPage(new CDlgMyText(CTextTemplates::QuickReplyKind(), store.m_strQuickReplyPath,
                                 session.Ui(), &sheet));
}

std::unique_ptr<CCePropertySheet> NewMyTextSheet(DesktopSession& session, QWidget* parent) {
    auto sheet = std::make_unique<CCePropertySheet>(QStringLiteral("MyText"), parent);
    sheet->setObjectName(QStringLiteral("MyTextSheet"));
    sheet->AddPage(new CDlgMyText(CTextTemplates::MyTextKind(), session.Store().m_strMyTextPath,
                                  session.Ui(), sheet.get()));
    return sheet;
}

} // namespace TemplateSheets
