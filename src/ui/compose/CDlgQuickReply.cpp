// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/CDlgQuickReply.h"

#include "app/TextTemplates.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDlgQuickReply::CDlgQuickReply(const QString& path, UserInterface& ui, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CDlgQuickReply"));
    setWindowTitle(tr("Quick Reply"));
    m_lstReply = new QListWidget(this);
    m_lstReply->setObjectName(QStringLiteral("m_lstReply"));
    m_lstReply->setAccessibleName(tr("Quick replies"));
    m_lstReply->addItems(
        CTextTemplates::LoadForDisplay(CTextTemplates::QuickReplyKind(), path, &ui));
    if (m_lstReply->count() > 0) {
        m_lstReply->setCurrentRow(0);
    }
    // One click on a text chooses it; a click beside the texts sends nothing, as a paid SMS
    // should not go by a slip of the mouse.
    connect(m_lstReply, &QListWidget::itemClicked, this, &QDialog::accept);
    // OK (and Return) sends the selected text; Cancel sends nothing.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstReply);
    layout->addWidget(buttons);
    m_lstReply->setFocus();
    resize(380, 260);
}

// The text is stored before the base call, because that emits the finished signals and a connected
// slot may already read Chosen.
void CDlgQuickReply::done(int result) {
    const QListWidgetItem* item = m_lstReply->currentItem();
    m_strChosen = item ? item->text() : QString();
    QDialog::done(result);
}
