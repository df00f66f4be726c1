/*
 * Checks which pages of a property sheet load and apply, using pages that only add a line to a
 * shared log. A page loads when it is first shown and applies when the sheet closes, by accept or
 * by Escape alike; a page that was not shown does neither.
 */
#include "settings/CCePropertySheet.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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
        // Declared before the sheet so that it outlives it, since the pages keep a reference to
        // it.
        QStringList log;
        CCePropertySheet sheet{QString()};
        sheet.AddPage(new CountingPage(QStringLiteral("A"), log));
        sheet.AddPage(new CountingPage(QStringLiteral("B"), log));
        sheet.AddPage(new CountingPage(QStringLiteral("C"), log));
        sheet.show();
        // A is shown twice but loads once, B is skipped, and A applies before C although C was
        // opened after it.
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

} // namespace
