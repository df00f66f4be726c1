// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "compose/TemplateSheets.h"
#include "settings/CCePropertySheet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Drives the sheet's first page through its widgets and checks when edits reach the settings.
// Values seeded before Start must show up in the widgets; the settings are then compared while the
// sheet is open and again after Escape has closed it. One CSetting object both seeds the values
// and reads them back.
class SmsOptionsSheet : public UiTest {};

TEST_F(SmsOptionsSheet, SmsPageComesFirstAndWritesItsNineValuesWhenTheSheetCloses) {
    CSetting s = Settings();
    s.SetSignature(QStringLiteral("-- Ann"));
    s.SetNumCutQuotedSms(40);
    s.SetIsConfirmDelSms(1);
    Start();
    std::unique_ptr<CCePropertySheet> sheet =
        TemplateSheets::NewSmsOptionsSheet(Session(), Frame());
    sheet->show();
    QApplication::processEvents();
    ASSERT_EQ(sheet->Tabs()->count(), 3);
    EXPECT_EQ(sheet->Tabs()->tabText(0), QStringLiteral("Sms"));
    auto* signature = sheet->findChild<QPlainTextEdit*>("edtSignature");
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->toPlainText(), QStringLiteral("-- Ann"));
    EXPECT_TRUE(sheet->findChild<QCheckBox*>("chkConfirmDelSms")->isChecked());

    signature->setPlainText(QStringLiteral("Regards\nBob"));
    sheet->findChild<QCheckBox*>("chkQuoteSms")->setChecked(true);
    sheet->findChild<QCheckBox*>("chkSmsPrefix")->setChecked(true);
    sheet->findChild<QLineEdit*>("edtSmsPrefix")->setText(QStringLiteral("[work]"));
    sheet->findChild<QCheckBox*>("chkConfirmDelSms")->setChecked(false);
    auto* cut = sheet->findChild<QLineEdit*>("edtNumCutQuotedSms");
    // The seeded 40 goes first, or the typed digits would join it. Keys are sent because setText
    // would bypass a validator on the field; with the x refused, 6 and 0 leave the 60 expected
    // after closing.
    cut->clear();
    QTest::keyClicks(cut, QStringLiteral("6x0")); // only digits get in
    // Nothing is written while the sheet is open.
    EXPECT_EQ(s.GetSignature(), QStringLiteral("-- Ann"));
    EXPECT_EQ(s.GetIsQuoteSms(), 0);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(s.GetSignature(), QStringLiteral("Regards\nBob"));
    EXPECT_EQ(s.GetIsQuoteSms(), 1);
    EXPECT_EQ(s.GetIsSmsPrefix(), 1);
    EXPECT_EQ(s.GetSmsPrefix(), QStringLiteral("[work]"));
    EXPECT_EQ(s.GetIsConfirmDelSms(), 0);
    EXPECT_EQ(s.GetNumCutQuotedSms(), 60);
    // These three were neither seeded nor touched, so they must still read 0 once the page is
    // written.
    EXPECT_EQ(s.GetIsSaveSmsPrefix(), 0);
    EXPECT_EQ(s.GetIsShowSenderForwardSms(), 0);
    EXPECT_EQ(s.GetIsCutQuotedSms(), 0);
}

} // namespace
