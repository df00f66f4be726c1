// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QToolButton>

// A button showing a colour with a drop-down arrow; tapping it opens a popup below it with
// "Automatic", 40 colour cells in 8 columns and "Cancel". Colours are colour references
// (red in the low byte); "Automatic" is kAutomatic, the desktop's own colour.
class CColourPicker : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kAutomatic = int(0xFF000000);
    static constexpr int kColumns = 8;
    static constexpr int kCells = 40;

    explicit CColourPicker(QWidget* parent = nullptr);
    ~CColourPicker() override;

    int Colour() const { return m_colour; }
    void SetColour(int colourRef);
    // The colour reference of a cell, row by row.
    static int CellColour(int cell);
    static QColor ToQColor(int colourRef);
    // The popup, while it is open (tests pick from it).
    QFrame* Popup() const { return m_popup; }

Q_SIGNALS:
    void dropDown();
    void closeUp();
    void selectionChanged(int colourRef);
    void selectionEndedOk(int colourRef);
    void selectionCancelled();

private:
    void OpenPopup();
    void Finish(bool chosen, int colourRef);
    void UpdateSwatch();

    int m_colour = 0;
    QFrame* m_popup = nullptr;
    // The open popup's "closed without a choice"; cut before the popup or the picker goes.
    QMetaObject::Connection m_popupGone;
};
