// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WidgetUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

// Shows a message box and waits for its answer, translating the core's button sets and icons into
// QMessageBox values on the way in and the pressed button back on the way out. The three helpers
// hold these mappings, and a new enumerator needs its case in them. The box is modal with an event
// loop of its own, so other events of the interface thread are handled before the call returns.
QMessageBox::StandardButtons ButtonsFor(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value that is none of the enumerators; the box then still has a button to
    // close it.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Escape needs no case of its own, because exec returns the button it stands for: Cancel where
// there is one, No in a Yes/No box, Ok in a box with only OK.
MsgAnswer AnswerFor(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    default:
        return MsgAnswer::Cancel;
    }
}

} // namespace

MsgAnswer WidgetUserInterface::MessageBox(const QString& text, const QString& caption,
                                          MsgButtons buttons, MsgIcon icon) {
    // m_parent is a QPointer, so a parent widget destroyed meanwhile reads as null and the box
    // opens without a parent.
    QMessageBox box(IconFor(icon), caption, text, ButtonsFor(buttons), m_parent.data());
    box.setObjectName(QStringLiteral("messageBox"));
    // The wait cursor must not hide the arrow over a question.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack. The arrow is pushed over the wait cursor here and popped
    // after exec, which brings the wait cursor back; push and pop must stay paired through the
    // same flag.
    if (waiting) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const int button = box.exec();
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
    return AnswerFor(button);
}
