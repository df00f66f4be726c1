#include "settings/CColourPicker.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Escape closes the popup and keeps the colour, saying so once; a popup that goes with its
// picker (open, or closed and waiting to be deleted) says nothing from a half-destroyed picker.
TEST(ColourPicker, PopupClosedWithoutAChoiceAndPopupGoingWithThePicker) {
    auto picker = std::make_unique<CColourPicker>();
    picker->SetColour(0x8E8EFF);
    picker->show();
    QSignalSpy cancelled(picker.get(), &CColourPicker::selectionCancelled);
    QSignalSpy closed(picker.get(), &CColourPicker::closeUp);

    QTest::mouseClick(picker.get(), Qt::LeftButton);
    ASSERT_NE(picker->Popup(), nullptr);
    QTest::keyClick(picker->Popup(), Qt::Key_Escape);
    QTRY_COMPARE(picker->Popup(), nullptr);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(picker->Colour(), 0x8E8EFF);

    QTest::mouseClick(picker.get(), Qt::LeftButton);
    QTest::mouseClick(picker->Popup()->findChild<QPushButton*>("btnCancelColour"), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 2);
    QTest::mouseClick(picker.get(), Qt::LeftButton);
    ASSERT_NE(picker->Popup(), nullptr);
    picker.reset(); // one popup waits for its deferred delete, one is still open
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_EQ(closed.count(), 2);
}

} // namespace
