// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ColourPopup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows colour buttons in a popup window and reports the one taken. m_buttons ties the parts
// together: the constructor fills it in walking order and puts the event filter on its entries,
// eventFilter finds the pressed button's index in it, and Next works out the neighbour from that
// index. A choice leaves through the chosen signal and Cancel through cancelled; neither closes
// the popup here, so that is up to the receiver.
constexpr int kCellPixels = 18;

// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
// Higher bits are dropped.
QColor ToQColor(int ref) {
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The thicker border on focus shows where the arrow keys have arrived.
QString CellStyle(const QColor& c) {
    return QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }"
                          "QToolButton:hover, QToolButton:focus { border: 2px solid #000000; }")
        .arg(c.name());
}

} // namespace

ColourPopup::ColourPopup(const QList<int>& cells, int columns, int current, int automatic,
                         QWidget* parent)
    : QFrame(parent, Qt::Popup), m_columns(columns) {
    setObjectName(QStringLiteral("colourPopup"));
    setAccessibleName(tr("Background colours"));
    // Closing deletes the popup, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* autoButton = new QPushButton(tr("Automatic"), this);
    autoButton->setObjectName(QStringLiteral("btnAutomatic"));
    connect(autoButton, &QPushButton::clicked, this,
            [this, automatic] { Q_EMIT chosen(automatic); });
    m_buttons.append(autoButton);
    // The fallback when no cell has the current colour. If several have it, the last one takes the
    // focus.
    m_start = autoButton;
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < cells.size(); ++i) {
        const int ref = cells[i];
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("cell%1").arg(i));
        const QString name =
            ref == 0xFFFFFF ? tr("White") : ToQColor(ref).name(QColor::HexRgb).toUpper();
        cell->setToolTip(name);
        cell->setAccessibleName(name);
        cell->setFocusPolicy(Qt::StrongFocus);
        cell->setFixedSize(kCellPixels, kCellPixels);
        cell->setStyleSheet(CellStyle(ToQColor(ref)));
        connect(cell, &QToolButton::clicked, this, [this, ref] { Q_EMIT chosen(ref); });
        // Fills row by row, so columns must not be 0. With 8 columns cell 10 lands in row 1,
        // column 2.
        grid->addWidget(cell, i / columns, i % columns);
        m_buttons.append(cell);
        if (ref == current) {
            m_start = cell;
        }
    }
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancelColour"));
    connect(cancel, &QPushButton::clicked, this, &ColourPopup::cancelled);
    m_buttons.append(cancel);
    for (QAbstractButton* b : std::as_const(m_buttons)) {
        b->installEventFilter(this);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(autoButton);
    column->addLayout(grid);
    column->addWidget(cancel);
}

void ColourPopup::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    // Never null, as the constructor sets at least the "Automatic" button.
    m_start->setFocus(Qt::PopupFocusReason);
}

// With 20 cells the list has 22 buttons: 0 is "Automatic", 1 to 20 are the cells and 21 is
// "Cancel".
QAbstractButton* ColourPopup::Next(int index, int key) const {
    const int cells = int(m_buttons.size()) - 2;
    const int last = cells + 1; // Cancel
    if (index == 0 || index == last) {
        // From "Automatic" down into the first row, from "Cancel" up into the last.
        if (key == Qt::Key_Down && index == 0) {
            return m_buttons.value(1);
        }
        if (key == Qt::Key_Up && index == last) {
            // Gives the first cell of the last row: for 20 cells in 8 columns, 20 - 19 % 8 = 17,
            // which is cell 16 counted from 0.
            return m_buttons.value(cells - (cells - 1) % m_columns);
        }
        return nullptr;
    }
    const int cell = index - 1;
    switch (key) {
    case Qt::Key_Left:
        return cell % m_columns > 0 ? m_buttons[index - 1] : nullptr;
    case Qt::Key_Right:
        // The second test matters in a short last row: cell 19 of 20 is not in the last column but
        // has nothing to its right.
        return cell % m_columns < m_columns - 1 && cell + 1 < cells ? m_buttons[index + 1]
                                                                    : nullptr;
    case Qt::Key_Up:
        return cell >= m_columns ? m_buttons[index - m_columns] : m_buttons[0];
    case Qt::Key_Down:
        // A gap below also leads to "Cancel": of 20 cells in 8 columns, cell 13 would go to 21,
        // which does not exist.
        return cell + m_columns < cells ? m_buttons[index + m_columns] : m_buttons[last];
    default:
        return nullptr;
    }
}

bool ColourPopup::eventFilter(QObject* watched, QEvent* e) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const int index = button ? int(m_buttons.indexOf(button)) : -1;
    if (e->type() != QEvent::KeyPress || index < 0) {
        return QFrame::eventFilter(watched, e);
    }
    const auto* key = static_cast<QKeyEvent*>(e);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (QAbstractButton* next = Next(index, key->key())) {
            next->setFocus(Qt::OtherFocusReason);
        }
        // Swallowed even when there is no neighbour, so the focus stays at the edge and Qt does
        // not move it elsewhere.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The receiver of this click may close the popup, so nothing of the button is used
        // afterwards.
        button->click();
        return true;
    default:
        // Space passes on to the button, which handles it itself.
        return QFrame::eventFilter(watched, e);
    }
}
