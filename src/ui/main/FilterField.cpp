// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/FilterField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

FilterField::FilterField(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("filterField"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    m_lblFiltered = new QLabel(this);
    m_lblFiltered->setObjectName(QStringLiteral("m_lblFiltered"));
    m_lblFiltered->setAccessibleDescription(tr("Messages the filter leaves"));
    m_lblFiltered->hide();
    m_edtFilter = new QLineEdit(this);
    m_edtFilter->setObjectName(QStringLiteral("m_edtFilter"));
    m_edtFilter->setPlaceholderText(tr("Filter messages"));
    m_edtFilter->setAccessibleName(tr("Filter messages"));
    m_edtFilter->setToolTip(tr("Shows only the messages whose sender, number, name or text "
                               "holds what you type"));
    m_edtFilter->setClearButtonEnabled(true);
    const int character = m_edtFilter->fontMetrics().averageCharWidth();
    m_edtFilter->setMinimumWidth(character * 16);
    m_edtFilter->setMaximumWidth(character * 36);
    m_edtFilter->installEventFilter(this);
    row->addWidget(m_lblFiltered);
    row->addWidget(m_edtFilter);
    connect(m_edtFilter, &QLineEdit::textChanged, this, &FilterField::textChanged);
    connect(m_edtFilter, &QLineEdit::returnPressed, this, &FilterField::leaveRequested);
}

QString FilterField::Text() const {
    return m_edtFilter->text();
}

void FilterField::Clear() {
    m_edtFilter->clear();
}

void FilterField::Focus() {
    m_edtFilter->setFocus(Qt::ShortcutFocusReason);
    m_edtFilter->selectAll();
}

void FilterField::ShowCounts(int shown, int total) {
    const bool filtering = !m_edtFilter->text().isEmpty();
    m_lblFiltered->setVisible(filtering);
    m_lblFiltered->setText(filtering ? tr("filtered: %1 of %2").arg(shown).arg(total) : QString());
}

bool FilterField::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_edtFilter && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (m_edtFilter->text().isEmpty()) {
            Q_EMIT leaveRequested();
        } else {
            m_edtFilter->clear();
        }
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
