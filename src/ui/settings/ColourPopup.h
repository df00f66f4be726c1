// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QList>

class QAbstractButton;

// The colour picker's popup: "Automatic", the colour cells in rows of eight and "Cancel".
// It opens on the current colour; the arrow keys move between the cells (up from the first
// row to "Automatic", down from the last to "Cancel"), Return or Space takes the one that has
// the focus, Escape or a click outside keeps the colour.
class ColourPopup : public QFrame {
    Q_OBJECT
public:
    // cells: colour references, row by row; automatic: the marker "Automatic" gives.
    ColourPopup(const QList<int>& cells, int columns, int current, int automatic, QWidget* parent);

Q_SIGNALS:
    void chosen(int colourRef);
    void cancelled();

protected:
    // The buttons' arrow keys and Return, before a button moves the focus by itself.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The button the focus goes to from index by the key, or nullptr.
    QAbstractButton* Next(int index, int key) const;

    // Automatic, the cells, Cancel: the order the arrows walk.
    QList<QAbstractButton*> m_buttons;
    int m_columns;
    QAbstractButton* m_start = nullptr;
};
