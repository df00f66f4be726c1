#include "extras/DialerContactPanel.h"

#include <QGridLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

DialerContactPanel::DialerContactPanel(QWidget* parent) : QWidget(parent) {
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("m_lstContacts"));
    m_list->setAccessibleName(QStringLiteral("Contacts"));
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        Q_EMIT numberChosen(item->data(Qt::UserRole).toString());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Q_EMIT numberChosen(item->data(Qt::UserRole).toString());
    });

    // The letter bar: two rows of small buttons under the list.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("m_alphabetBar"));
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    QString letters = QStringLiteral("#");
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QChar::fromLatin1(c);
    for (int i = 0; i < letters.size(); ++i) {
        const QChar letter = letters.at(i);
        const bool all = letter == QLatin1Char('#');
        auto* b = new QToolButton(bar);
        b->setText(QString(letter).toUpper());
        b->setObjectName(QStringLiteral("letter_") +
                         (all ? QStringLiteral("all") : QString(letter)));
        b->setToolTip(all ? QStringLiteral("All contacts")
                          : QStringLiteral("Contacts starting with ") + QString(letter).toUpper());
        b->setAccessibleName(b->toolTip());
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QToolButton::clicked, this,
                [this, all, letter] { Filter(all ? QString() : QString(letter)); });
        grid->addWidget(b, i / 14, i % 14);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_list, 1);
    layout->addWidget(bar);
}

void DialerContactPanel::SetRows(const std::vector<CContactEntry>& rows) {
    m_rows = rows;
    Filter(QString());
}

void DialerContactPanel::Filter(const QString& prefix) {
    m_list->clear();
    for (const CContactEntry& row : m_rows) {
        const QString name = row.Name();
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(name + QStringLiteral("  ") + row.Number(), m_list);
        item->setData(Qt::UserRole, row.Number());
    }
}
