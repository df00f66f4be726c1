// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CCePropertySheet.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks which pages a property sheet loads and applies, and in what order, with pages that write
// "load X" or "apply X" to a log. The pages hold the log by reference, so each test declares it
// before the sheet that owns the pages' tabs. Showing a page loads it, and closing the sheet
// applies the pages that were shown.
class CountingPage : public CPropertyPage {
public:
    CountingPage(const QString& title, QStringList& log) : CPropertyPage(title), m_log(log) {}
    void Load() override { m_log << QStringLiteral("load ") + Title(); }
    void Apply() override { m_log << QStringLiteral("apply ") + Title(); }

private:
    QStringList& m_log;
};

TEST(PropertySheet, OnlyShownPagesApplyInTheirOrderHoweverTheSheetCloses) {
    for (const bool escape : {false, true}) {
        QStringList log;
        CCePropertySheet sheet{QString()};
        sheet.AddPage(new CountingPage(QStringLiteral("A"), log));
        sheet.AddPage(new CountingPage(QStringLiteral("B"), log));
        sheet.AddPage(new CountingPage(QStringLiteral("C"), log));
        sheet.show();
        // B is never shown, so it is neither loaded nor applied. Going back to A adds no second
        // "load A".
        sheet.Tabs()->setCurrentIndex(2);
        sheet.Tabs()->setCurrentIndex(0);
        if (escape) {
            QTest::keyClick(&sheet, Qt::Key_Escape);
        } else {
            sheet.accept();
        }
        EXPECT_EQ(log, (QStringList{"load A", "load C", "apply A", "apply C"})) << escape;
        EXPECT_FALSE(sheet.isVisible());
    }
}

// Every page applies: by its step, pages of one step in tab order.
TEST(PropertySheet, PagesApplyByTheirStepThenInTabOrder) {
    QStringList log;
    CCePropertySheet sheet{QString()};
    const struct {
        const char* title;
        int step;
    } pages[] = {{"A", 2}, {"B", 0}, {"C", 1}, {"D", 0}};
    for (const auto& p : pages) {
        sheet.AddPage(new CountingPage(QString::fromLatin1(p.title), log), p.step);
    }
    sheet.show();
    // A page that was not shown would not apply, so each tab is visited once; clearing the log
    // then drops the loads. B and D share step 0 and keep their tab order, C follows with 1 and A
    // with 2.
    for (int i = 0; i < sheet.Tabs()->count(); ++i) {
        sheet.Tabs()->setCurrentIndex(i);
    }
    log.clear();
    sheet.accept();
    EXPECT_EQ(log, (QStringList{"apply B", "apply D", "apply C", "apply A"}));
}

} // namespace
