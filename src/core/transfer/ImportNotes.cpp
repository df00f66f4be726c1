// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportNotes.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// A number of one or two digits within [low, high], else -1.
int Part(const QString& text, int low, int high) {
    if (text.isEmpty() || text.size() > 2)
        return -1;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    const int n = text.toInt();
    return n >= low && n <= high ? n : -1;
}

QString Lines(int n) {
    return n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n);
}

// The folder as a shell word for the command that lists it.
QString ShellWord(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.,:+@%/-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

bool ImportNotes::IsKnownFolder(const QString& folder) {
    for (const QString& known :
         {Folder::Inbox(), Folder::Outbox(), Folder::Sent(), Folder::Drafts()}) {
        if (Folder::Same(folder, known))
            return true;
    }
    return false;
}

bool ImportNotes::IsPossibleDate(const CSMS& r) {
    const int day = Part(r.m_strDay, 1, 31);
    const int month = Part(r.m_strMonth, 1, 12);
    const int year = Part(r.m_strYear, 0, 99);
    if (day < 0 || month < 0 || year < 0 || r.m_strYear.size() != 2)
        return false;
    if (Part(r.m_strHour, 0, 23) < 0 || Part(r.m_strMinute, 0, 59) < 0 ||
        Part(r.m_strSecond, 0, 59) < 0)
        return false;
    return QDate(2000 + year, month, day).isValid();
}

void ImportNotes::Note(const CSMS& record, qint64 line) {
    if (!IsKnownFolder(record.m_strFolder)) {
        auto it = std::find_if(m_folders.begin(), m_folders.end(),
                               [&](const OddFolder& f) { return f.name == record.m_strFolder; });
        if (it == m_folders.end())
            it = m_folders.insert(m_folders.end(), OddFolder{record.m_strFolder, 0});
        ++it->lines;
    }
    if (!IsPossibleDate(record) && m_badDates++ == 0) {
        m_firstBadDateLine = line;
        m_firstBadDate = QStringLiteral("%1/%2/%3 %4:%5:%6")
                             .arg(record.m_strDay, record.m_strMonth, record.m_strYear,
                                  record.m_strHour, record.m_strMinute, record.m_strSecond);
    }
}

QStringList ImportNotes::Texts() const {
    QStringList texts;
    for (const OddFolder& f : m_folders) {
        if (f.name.isEmpty()) {
            texts.append(QStringLiteral("%1 without a folder, shown by mrsms-cli list --folder ''")
                             .arg(Lines(f.lines)));
        } else {
            texts.append(
                QStringLiteral("%1 with the folder %2, shown by mrsms-cli list --folder %3")
                    .arg(Lines(f.lines), f.name, ShellWord(f.name)));
        }
    }
    if (m_badDates > 0) {
        texts.append(QStringLiteral("%1 with an impossible date, kept as written (the first: line "
                                    "%2, %3)")
                         .arg(Lines(m_badDates))
                         .arg(m_firstBadDateLine)
                         .arg(m_firstBadDate));
    }
    return texts;
}
