#include "CliUserInterface.h"

#include <QByteArray>

MsgAnswer CliUserInterface::MessageBox(const QString& text, const QString& caption,
                                       MsgButtons buttons, MsgIcon icon) {
    const bool question = buttons != MsgButtons::Ok;
    const bool yes = m_answering == Answering::Yes;
    QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    if (question) {
        line += yes ? QStringLiteral(" [answered yes]")
                    : (m_answering == Answering::No
                           ? QStringLiteral(" [answered no]")
                           : QStringLiteral(" [answered no; --yes to confirm]"));
    }
    std::fprintf(m_out, "%s\n", line.toLocal8Bit().constData());
    std::fflush(m_out);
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
        return yes ? MsgAnswer::Yes : MsgAnswer::Cancel;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel; // a script has nobody to fix the cause before a retry
    }
    return MsgAnswer::Cancel;
}

void CliUserInterface::SetStatus(const QString& text) {
    if (!m_verbose)
        return;
    std::fprintf(m_out, "%s\n", text.toLocal8Bit().constData());
    std::fflush(m_out);
}
