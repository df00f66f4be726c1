// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CColourPicker.h"

#include "settings/ColourPickerAccessible.h"
#include "settings/ColourPopup.h"

#include <QPainter>
#include <QPixmap>

namespace {
const int kCellColours[CColourPicker::kCells] = {
    0xBCBCFF, 0xBEFFFF, 0xBEFFBE, 0xBEFF7D, 0xFFFFBE, 0xFFBE7D, 0xDFBEFF, 0xFFBEFF,
    0x8E8EFF, 0x8EFFFF, 0x8EFFC7, 0xAAFF8E, 0xFFFF8E, 0xE3C78E, 0xE3C7C7, 0xFF92FF,
    0xB9B9D1, 0x74DBFF, 0xA2FFA2, 0xD2D2A5, 0xD2BBA4, 0xFFD2D2, 0xB9A2D2, 0xD2A5FF,
    0xB5B5DA, 0xB5DAFF, 0xB5DAB5, 0xC5D9B2, 0xFFB4B4, 0xE3B4B4, 0xDAB5DA, 0xFFB5DA,
    0xC4C5C5, 0xC2E1E1, 0xD1E1E1, 0xE1E1E1, 0xE1E1D2, 0xF0F0F0, 0xD2C3D2, 0xFFFFFF,
};
} // namespace

CColourPicker::CColourPicker(QWidget* parent) : QToolButton(parent) {
    // Before anything asks for (and keeps) the plain button's interface.
    ColourPickerAccessible::Install();
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(tr("Color \u25BE"));
    setToolTip(tr("Background colour"));
    setAccessibleName(tr("Background colour"));
    connect(this, &QToolButton::clicked, this, &CColourPicker::OpenPopup);
    UpdateSwatch();
}

// A popup still open, or closed but not yet deleted, goes with the picker as its child inside
// ~QWidget, where this object is no longer a picker: its signal must not reach us then.
CColourPicker::~CColourPicker() {
    QObject::disconnect(m_popupGone);
}

// An index outside the table gives 0, a value that no cell holds.
int CColourPicker::CellColour(int cell) {
    return cell >= 0 && cell < kCells ? kCellColours[cell] : 0;
}

// Red is the lowest byte: 0x102030 gives red 0x30, green 0x20 and blue 0x10. The top byte is
// ignored, so kAutomatic would come out as black; callers have to test for it first.
QColor CColourPicker::ToQColor(int ref) {
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// Sends no signal, so code can set the colour without being told of its own change.
void CColourPicker::SetColour(int colourRef) {
    m_colour = colourRef;
    UpdateSwatch();
}

void CColourPicker::UpdateSwatch() {
    QPixmap swatch(28, 16);
    if (m_colour == kAutomatic) {
        swatch.fill(palette().color(QPalette::Window));
    } else {
        swatch.fill(ToQColor(m_colour));
    }
    QPainter p(&swatch);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    if (m_colour == kAutomatic) {
        p.drawText(swatch.rect(), Qt::AlignCenter, QStringLiteral("A"));
    }
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    // The swatch is all a sighted user sees of the colour.
    setAccessibleDescription(m_colour == kAutomatic ? tr("Automatic")
                             : m_colour == 0xFFFFFF ? tr("White")
                                                    : ToQColor(m_colour).name().toUpper());
}

void CColourPicker::OpenPopup() {
    if (m_popup) {
        return;
    }
    const QList<int> cells(std::begin(kCellColours), std::end(kCellColours));
    auto* popup = new ColourPopup(cells, kColumns, m_colour, kAutomatic, this);
    m_popup = popup;
    connect(popup, &ColourPopup::chosen, this, [this](int ref) { Finish(true, ref); });
    connect(popup, &ColourPopup::cancelled, this, [this] { Finish(false, m_colour); });
    // Escape or a tap outside closes the popup and keeps the colour.
    m_popupGone = connect(m_popup, &QObject::destroyed, this, [this] {
        m_popup = nullptr;
        Q_EMIT selectionCancelled();
        Q_EMIT closeUp();
    });
    m_popup->move(mapToGlobal(QPoint(0, height())));
    Q_EMIT dropDown();
    m_popup->show();
}

void CColourPicker::Finish(bool chosen, int colourRef) {
    QObject::disconnect(m_popupGone);
    QFrame* popup = m_popup;
    m_popup = nullptr;
    if (popup) {
        popup->close();
    }
    if (chosen) {
        SetColour(colourRef);
        Q_EMIT selectionChanged(colourRef);
        Q_EMIT selectionEndedOk(colourRef);
    } else {
        Q_EMIT selectionCancelled();
    }
    Q_EMIT closeUp();
}
