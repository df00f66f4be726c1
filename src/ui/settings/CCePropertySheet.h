// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

class QTabWidget;

// One page of a sheet: it reads its values when first shown and writes them when the sheet
// applies it. Only pages that were shown are applied.
class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& title, QWidget* parent = nullptr);
    QString Title() const { return m_title; }
    bool WasShown() const { return m_shown; }

    // Called once, the first time the page is shown.
    virtual void Load() {}
    // Called when the sheet closes, only when the page was shown.
    virtual void Apply() {}

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_title;
    bool m_shown = false;
};

// The tabbed sheet host of the options sheets. Its pages apply however it closes (Close, the
// window's close button, Escape), so it shows one Close button and no Cancel.
class CCePropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CCePropertySheet(const QString& caption, QWidget* parent = nullptr);

    // Adds a tab. Shown pages apply by their step, pages of one step in tab order (a sheet
    // whose effects have an order of their own gives each page its step here).
    void AddPage(CPropertyPage* page, int applyStep = 0);
    QList<CPropertyPage*> Pages() const { return m_pages; }
    QTabWidget* Tabs() const { return m_tabs; }
    // Applies the pages that were shown, in order; runs once, when the sheet closes.
    void ApplyShownPages();

    void done(int result) override;

private:
    QTabWidget* m_tabs = nullptr;
    QList<CPropertyPage*> m_pages;
    QList<int> m_applySteps; // one per page
    bool m_applied = false;
};
