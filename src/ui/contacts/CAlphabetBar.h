// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

// Nine zones of three letters ("#ABC" ... "YZ"): each tap on a zone gives its next letter.
class CAlphabetBar : public QWidget {
    Q_OBJECT
public:
    explicit CAlphabetBar(QWidget* parent = nullptr);
    QChar Current() const { return m_current; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void letterChosen(QChar letter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<int, 9> m_taps{};
    QChar m_current;
};
