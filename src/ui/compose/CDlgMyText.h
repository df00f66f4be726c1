// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/TextTemplates.h"
#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"

#include <functional>

class QListWidget;
class QPushButton;
class UserInterface;

// The page that edits one template list (MyText or QuickReply): Add, Edit, Delete. The list is
// written when the sheet applies the page.
class CDlgMyText : public CPropertyPage {
    Q_OBJECT
public:
    // The editor of one text; tests put a scripted one here. Returns false when cancelled.
    using TextEditor = std::function<bool(QWidget* parent, QString& text)>;

    // kind: "MyText" edits the MyText file, any other kind the QuickReply file.
    CDlgMyText(const QString& kind, const DataPaths& paths, UserInterface& ui,
               QWidget* parent = nullptr);

    void SetTextEditor(TextEditor editor) { m_editor = std::move(editor); }
    QStringList Texts() const { return m_templates.Texts(); }

    void Load() override;
    void Apply() override;

private:
    void Refill(int select);
    void OnAdd();
    void OnEdit();
    void OnDelete();
    bool EditText(QString& text);

    CTextTemplates m_templates;
    TextEditor m_editor;
    QListWidget* m_lstText = nullptr;
};
