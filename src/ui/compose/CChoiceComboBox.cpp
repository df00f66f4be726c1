// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/CChoiceComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

CChoiceComboBox::CChoiceComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_bOpen) {
            m_bOpen = false;
            Q_EMIT chosen(index);
        }
    });
}

void CChoiceComboBox::showPopup() {
    m_bOpen = true;
    QComboBox::showPopup();
}

void CChoiceComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The choice that closes the list is reported around this call, before or after it; what
    // is still open once the events have run was dismissed.
    if (m_bOpen) {
        QTimer::singleShot(0, this, [this] {
            if (m_bOpen && !view()->isVisible()) {
                m_bOpen = false;
                Q_EMIT dismissed();
            }
        });
    }
}

void CChoiceComboBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void CChoiceComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_F4:
    case Qt::Key_Select:
        showPopup();
        event->accept();
        break;
    default:
        // Return and Escape go on to the dialog; letters would pick an item by its name.
        event->ignore();
        break;
    }
}
