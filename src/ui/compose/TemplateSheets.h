// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class CCePropertySheet;
class DesktopSession;
class QWidget;

// The sheets that hold the template pages.
namespace TemplateSheets {
// The message and template options sheet: the SMS options page first, then MyText and Quick
// Reply.
std::unique_ptr<CCePropertySheet> NewSmsOptionsSheet(DesktopSession& session, QWidget* parent);
// Adds the MyText and Quick Reply pages to a sheet.
void AddTemplatePages(CCePropertySheet& sheet, DesktopSession& session);
// "Edit..." of the compose dialog: a sheet with the MyText page alone.
std::unique_ptr<CCePropertySheet> NewMyTextSheet(DesktopSession& session, QWidget* parent);
} // namespace TemplateSheets
