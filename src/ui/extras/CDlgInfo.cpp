// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/CDlgInfo.h"

#include "extras/CCreditsScroller.h"

#include <QPushButton>
#include <QVBoxLayout>

#ifndef MRSMS_VERSION
// Must be a string literal when the build defines it, because Credits() passes it to
// QStringLiteral.
#define MRSMS_VERSION "unknown"
#endif

// Builds the about box: a button on top and the scrolling credits beneath it. The dialog does not
// know the feedback form; a click calls the opener it was given, with this dialog as parent. The
// credits text comes in from the caller, and Credits() supplies the one for this build.
CDlgInfo::CDlgInfo(const QString& credits, FeedbackOpener openFeedback, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CDlgInfo"));
    setWindowTitle(tr("Info"));
    auto* ask = new QPushButton(tr("Ask the makers of Marvosa SMS a question"), this);
    ask->setObjectName(QStringLiteral("btnFeedback"));
    // The opener is captured by value because the constructor's parameter is gone by the time of a
    // click.
    connect(ask, &QPushButton::clicked, this, [this, openFeedback] {
        // Calling an empty std::function would throw, so without an opener the button does
        // nothing.
        if (openFeedback)
            openFeedback(this);
    });
    m_scroller = new CCreditsScroller(credits, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ask);
    layout->addWidget(m_scroller, 1);
    // The scroller keeps its height: the text's bottom line is the area's.
    m_scroller->setFixedHeight(m_scroller->sizeHint().height());
}

// Puts the version in place of %1, the text's only placeholder; the tab and carriage return that
// begin some lines stay in the string for whoever shows it.
QString CDlgInfo::Credits() {
    return QStringLiteral("\tMarvosa SMS %1\n"
                          "\n"
                          "Written and designed by\n"
                          "the Marvosa SMS developers\n"
                          "\n"
                          "\tThanks to\n"
                          "everyone who tried it with\n"
                          "their phones and modems,\n"
                          "and the users who told us\n"
                          "what to mend.\n"
                          "----------------------------------------\n"
                          "\rCopyright 2026\n"
                          "the Marvosa SMS developers.\n"
                          "Help: the Help menu's manual.")
        .arg(QStringLiteral(MRSMS_VERSION));
}
