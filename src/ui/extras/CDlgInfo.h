// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class CCreditsScroller;

// About: the credits scrolling up, and a button that opens the feedback form.
class CDlgInfo : public QDialog {
    Q_OBJECT
public:
    using FeedbackOpener = std::function<void(QWidget* parent)>;

    CDlgInfo(const QString& credits, FeedbackOpener openFeedback, QWidget* parent = nullptr);
    CCreditsScroller* Scroller() const { return m_scroller; }

    // The credits of this build: the program and its version, who made it, thanks, rights.
    static QString Credits();

private:
    CCreditsScroller* m_scroller = nullptr;
};
