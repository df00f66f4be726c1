// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A drop-down list that acts only on a confirmed choice: a click on an item of the open list or
// Return in it. The wheel, the arrow keys and typed letters never change the item; the keys that
// would move it open the list instead.
class CChoiceComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CChoiceComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void chosen(int index);
    // The list closed without a choice (Escape, a click beside it).
    void dismissed();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_bOpen = false;
};
