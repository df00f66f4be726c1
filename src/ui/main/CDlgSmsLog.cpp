// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CDlgSmsLog.h"

#include "app/CTextFile.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Shows a log file as read-only text. The constructor reads the file once, so lines written later
// don't appear, and a file that can't be read leaves the box empty. The event filter replaces the
// edit's context menu with one that only copies and selects.
CDlgSmsLog::CDlgSmsLog(const QString& logPath, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CDlgSmsLog"));
    setWindowTitle(tr("SMS Log"));
    m_edtLog = new QPlainTextEdit(this);
    m_edtLog->setObjectName(QStringLiteral("edtLog"));
    m_edtLog->setAccessibleName(tr("SMS Log"));
    m_edtLog->setReadOnly(true);
    m_edtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Focus comes by click only, so the Tab key doesn't stop at the log.
    m_edtLog->setFocusPolicy(Qt::ClickFocus);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_edtLog->setFont(mono);
    m_edtLog->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_edtLog);

    QStringList lines;
    CTextFile file;
    if (file.ReadLines(logPath, lines, true)) {
        QString text;
        for (const QString& line : lines) {
            // The last line gets a break as well, so two log lines show as two lines and an empty
            // third.
            text += line + QStringLiteral("\r\n");
        }
        m_edtLog->setPlainText(text);
    }
    resize(720, 480);
}

bool CDlgSmsLog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_edtLog && e->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        QAction* copy = menu.addAction(tr("Copy"), m_edtLog, &QPlainTextEdit::copy);
        copy->setObjectName(QStringLiteral("actCopy"));
        QAction* all = menu.addAction(tr("Select All"), this, [this] {
            // Selecting all puts the cursor at the end of the text, so the view then scrolls to
            // the newest lines.
            m_edtLog->selectAll();
            m_edtLog->ensureCursorVisible();
        });
        all->setObjectName(QStringLiteral("actSelectAll"));
        menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        // True ends the event here; otherwise the edit would go on to handle it itself.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
