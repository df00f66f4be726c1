// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliUserInterface.h"

#include <QByteArray>

namespace {
// Texts carry what a phone or a file said; on a terminal its control characters could drive
// the screen. Line ends stay line ends, anything else is written as \xHH.
QString ForTerminal(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Drops the CR of a CR LF pair; the LF is kept on the next pass, so "a\r\nb" gives one
        // line break.
        if (u == '\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            continue;
        if (u == '\n' || u == '\t')
            out += text[i];
        else if (u == '\r')
            out += QLatin1Char('\n');
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += text[i];
    }
    return out;
}
} // namespace

MsgAnswer CliUserInterface::MessageBox(const QString& text, const QString& caption,
                                       MsgButtons buttons, MsgIcon icon) {
    const bool question = buttons != MsgButtons::Ok;
    // Refuse and No decline alike and differ only in the printed note.
    const bool yes = m_answering == Answering::Yes;
    QString line = ForTerminal(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    if (question) {
        line += yes ? QStringLiteral(" [answered yes]")
                    : (m_answering == Answering::No
                           ? QStringLiteral(" [answered no]")
                           : QStringLiteral(" [answered no; --yes to confirm]"));
    }
    std::fprintf(m_out, "%s\n", line.toLocal8Bit().constData());
    std::fflush(m_out);
    // Keeps the text as it came, without caption or escaping. Other boxes leave the earlier error
    // in place.
    if (icon == MsgIcon::Error || icon == MsgIcon::Warning ||
        caption.compare(QStringLiteral("error"), Qt::CaseInsensitive) == 0)
        m_lastError = text;
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return yes ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return yes ? MsgAnswer::Yes : MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        // Declining gives Cancel here, not No.
        return yes ? MsgAnswer::Yes : MsgAnswer::Cancel;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel; // a script has nobody to fix the cause before a retry
    }
    return MsgAnswer::Cancel;
}

void CliUserInterface::SetStatus(const QString& text) {
    if (!m_verbose)
        return;
    std::fprintf(m_out, "%s\n", ForTerminal(text).toLocal8Bit().constData());
    std::fflush(m_out);
}
