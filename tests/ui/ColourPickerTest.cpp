// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CColourPicker.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

struct Walk {
    int colour;        // the picker's colour when the popup opens
    const char* start; // what has the focus then
    std::vector<Qt::Key> keys;
    const char* end; // what has it after the keys
};

// The popup opens from the keyboard on the colour set and the arrows walk it: along a row and
// stopping at its ends, up into "Automatic", down into "Cancel", back into the grid.
const Walk kWalks[] = {
    {0x8E8EFF, "cell8", {Qt::Key_Right, Qt::Key_Right}, "cell10"},
    {0x8E8EFF, "cell8", {Qt::Key_Left}, "cell8"},
    {0x8E8EFF, "cell8", {Qt::Key_Up, Qt::Key_Up}, "btnAutomatic"},
    {CColourPicker::kAutomatic, "btnAutomatic", {Qt::Key_Down, Qt::Key_Down}, "cell8"},
    {0xFFFFFF, "cell39", {Qt::Key_Right}, "cell39"},
    {0xFFFFFF, "cell39", {Qt::Key_Down}, "btnCancelColour"},
    {0xFFFFFF, "cell39", {Qt::Key_Down, Qt::Key_Up}, "cell32"},
    {0x00123456, "btnAutomatic", {Qt::Key_Down, Qt::Key_Right}, "cell1"},
};

TEST(ColourPicker, ArrowKeysWalkThePopupAndReturnTakesTheColour) {
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.end);
        CColourPicker picker;
        picker.SetColour(w.colour);
        picker.show();
        picker.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        picker.setFocus();
        QSignalSpy chosen(&picker, &CColourPicker::selectionEndedOk);
        QTest::keyClick(&picker, Qt::Key_Space);
        ASSERT_NE(picker.Popup(), nullptr);
        EXPECT_EQ(FocusName(), QString::fromLatin1(w.start));
        for (Qt::Key key : w.keys) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(FocusName(), QString::fromLatin1(w.end));
        const QString end = FocusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(picker.Popup(), nullptr);
        if (end.startsWith(QStringLiteral("cell"))) {
            const int cell = end.mid(4).toInt();
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(picker.Colour(), CColourPicker::CellColour(cell));
        } else if (end == QStringLiteral("btnAutomatic")) {
            EXPECT_EQ(picker.Colour(), CColourPicker::kAutomatic);
        } else {
            EXPECT_EQ(chosen.count(), 0);
            EXPECT_EQ(picker.Colour(), w.colour);
        }
    }
}

// While it is open the popup is the picker's child on the accessibility tree, with its cells
// named, and the cell with the focus says so.
TEST(ColourPicker, TheOpenPopupIsOnTheAccessibilityTree) {
    CColourPicker picker;
    picker.SetColour(0xFFFFFF);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Background colour"));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("White"));
    EXPECT_EQ(button->childCount(), 0);
    QTest::mouseClick(&picker, Qt::LeftButton);
    ASSERT_NE(picker.Popup(), nullptr);
    ASSERT_EQ(button->childCount(), 1);
    QAccessibleInterface* popup = button->child(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object(), picker.Popup());
    EXPECT_EQ(popup->parent(), button);
    EXPECT_EQ(button->indexOfChild(popup), 0);
    EXPECT_EQ(popup->text(QAccessible::Name), QStringLiteral("Background colours"));
    QStringList names;
    for (int i = 0; i < popup->childCount(); ++i) {
        names << popup->child(i)->text(QAccessible::Name);
    }
    ASSERT_EQ(names.size(), CColourPicker::kCells + 2) << names.join(", ").toStdString();
    EXPECT_EQ(names.first(), QStringLiteral("Automatic"));
    EXPECT_EQ(names.last(), QStringLiteral("Cancel"));
    EXPECT_TRUE(names.contains(QStringLiteral("#FF8E8E"))) << "cells are named by colour";
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QAccessibleInterface* focused =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("White"));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->parent(), popup);
    picker.Popup()->close();
    QTRY_COMPARE(button->childCount(), 0);
}

} // namespace
