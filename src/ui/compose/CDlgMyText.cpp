// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/CDlgMyText.h"

#include "compose/CDlgAddEditText.h"
#include "main/ListFont.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString TitleFor(const QString& kind) {
    return kind == CTextTemplates::MyTextKind() ? QStringLiteral("MyText")
                                                : CDlgMyText::tr("Quick Reply");
}

QString FileFor(const QString& kind, const DataPaths& paths) {
    return kind == CTextTemplates::MyTextKind() ? paths.MyTextPath() : paths.QuickReplyPath();
}
} // namespace

CDlgMyText::CDlgMyText(const QString& kind, const DataPaths& paths, UserInterface& ui,
                       QWidget* parent)
    : CPropertyPage(TitleFor(kind), parent), m_templates(kind, FileFor(kind, paths), &ui) {
    setObjectName(QStringLiteral("CDlgMyText_") + kind);
    setFont(ListFont::FromSettings(paths));
    auto* add = new QPushButton(tr("Add"), this);
    add->setObjectName(QStringLiteral("btnAdd"));
    auto* edit = new QPushButton(tr("Edit"), this);
    edit->setObjectName(QStringLiteral("btnEdit"));
    auto* remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("btnDelete"));
    m_lstText = new QListWidget(this);
    m_lstText->setObjectName(QStringLiteral("m_lstText"));
    m_lstText->setAccessibleName(tr("%1 texts").arg(TitleFor(kind)));
    m_lstText->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(add, &QPushButton::clicked, this, &CDlgMyText::OnAdd);
    connect(edit, &QPushButton::clicked, this, &CDlgMyText::OnEdit);
    connect(remove, &QPushButton::clicked, this, &CDlgMyText::OnDelete);
    connect(m_lstText, &QListWidget::itemDoubleClicked, this, &CDlgMyText::OnEdit);

    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(edit);
    row->addWidget(remove);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_lstText);
}

void CDlgMyText::Load() {
    m_templates.Open();
    Refill(m_templates.Texts().isEmpty() ? -1 : 0);
}

void CDlgMyText::Apply() {
    m_templates.Save();
}

// Clearing the widget loses the selection, so the caller names the row to select again; a value
// outside the list, such as -1, selects nothing.
void CDlgMyText::Refill(int select) {
    m_lstText->clear();
    m_lstText->addItems(m_templates.Texts());
    if (select >= 0 && select < m_lstText->count()) {
        m_lstText->setCurrentRow(select);
    }
}

// text is both input and result. The built-in dialog changes it only when accepted; an editor that
// was set replaces that dialog entirely.
bool CDlgMyText::EditText(QString& text) {
    if (m_editor) {
        return m_editor(this, text);
    }
    CDlgAddEditText dialog(text, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    text = dialog.Text();
    return true;
}

void CDlgMyText::OnAdd() {
    QString text;
    // Add is not reached after a cancel, and when it returns false the widget is left as it is.
    if (EditText(text) && m_templates.Add(text)) {
        Refill(0);
    }
}

void CDlgMyText::OnEdit() {
    const int row = m_lstText->currentRow();
    // currentRow() is -1 when no row is current, and at() below must not get an index outside the
    // list.
    if (row < 0 || row >= m_templates.Texts().size()) {
        return;
    }
    QString text = m_templates.Texts().at(row);
    if (EditText(text) && m_templates.Edit(row, text)) {
        Refill(row);
    }
}

void CDlgMyText::OnDelete() {
    QList<int> rows;
    for (const QListWidgetItem* item : m_lstText->selectedItems()) {
        rows.append(m_lstText->row(item));
    }
    // selectedItems() promises no order, so rows picked as 4, 1 are handed over as 1, 4. Delete
    // returns the row to select afterwards.
    std::sort(rows.begin(), rows.end());
    const int next = m_templates.Delete(rows);
    Refill(next);
}
