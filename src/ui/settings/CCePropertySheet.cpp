// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CCePropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// Loads tab pages when they are first looked at and applies them once as the dialog ends. A page's
// first show event sets its shown flag and runs Load(). AddPage() fills two parallel lists, pages
// and apply steps, and done() goes through them before the dialog finishes, so Apply() can still
// read the page's widgets.
CPropertyPage::CPropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {}

void CPropertyPage::showEvent(QShowEvent* e) {
    if (!m_shown) {
        m_shown = true;
        Load();
    }
    QWidget::showEvent(e);
}

CCePropertySheet::CCePropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CCePropertySheet"));
    setWindowTitle(caption.isEmpty() ? tr("Marvosa SMS") : caption);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    // A Close button has the reject role, so its click arrives as rejected; wired to accept, it
    // ends the sheet with the Accepted result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addWidget(buttons);
}

void CCePropertySheet::AddPage(CPropertyPage* page, int applyStep) {
    m_pages.append(page);
    m_applySteps.append(applyStep);
    m_tabs->addTab(page, page->Title());
}

void CCePropertySheet::ApplyShownPages() {
    if (m_applied) {
        return;
    }
    m_applied = true;
    QList<int> order;
    for (int i = 0; i < m_pages.size(); ++i) {
        order.append(i);
    }
    // Indexes are sorted, not pages, so the two lists stay paired: steps 2, 0, 0 give the order 1,
    // 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_applySteps[a] < m_applySteps[b]; });
    for (int i : order) {
        if (m_pages[i]->WasShown()) {
            m_pages[i]->Apply();
        }
    }
}

void CCePropertySheet::done(int result) {
    ApplyShownPages(); // Close, Escape and the window's close button all end here
    QDialog::done(result);
}
