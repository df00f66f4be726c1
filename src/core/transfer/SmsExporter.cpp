// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmsExporter.h"

#include "services/SecureFile.h"
#include "services/UserInterface.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {
QString OneLine(QString text) {
    // A line break inside the text would split the record in two on import. Each CR or LF becomes
    // one space, so "a\r\nb" turns into "a", two spaces and "b".
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

void AppendUtf16Le(QByteArray& bytes, const QString& text) {
    const qsizetype start = bytes.size();
    // The array grows before data() is taken, because resizing may move the buffer.
    bytes.resize(start + text.size() * 2);
    qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data() + start);
}
} // namespace

QString SmsExporter::Line(const CSMS& r) {
    const bool inbox = r.IsInFolder(Folder::Inbox());
    const QChar tab(u'\t');
    QString line;
    line.reserve(48 + r.m_strText.size());
    line += r.m_strFolder + tab;
    // Both spaces are needed: ParseTabLine expects the time in the third piece after splitting at
    // spaces.
    line += r.m_strDay + u'/' + r.m_strMonth + u'/' + r.m_strYear + QStringLiteral("  ");
    line += r.m_strHour + u':' + r.m_strMinute + u':' + r.m_strSecond + tab;
    line += (inbox ? r.m_strFromNumber : r.m_strToNumber) + tab;
    line += (inbox ? r.m_strFrom : r.m_strToName) + tab;
    line += OneLine(r.m_strText) + QStringLiteral(" \r\n");
    return line;
}

bool SmsExporter::IsExported(const CSMS& r) {
    // Either part alone is enough to keep the record.
    return !(r.m_strHour.isEmpty() && r.m_strSecond.isEmpty());
}

QString SmsExporter::WithTxtExtension(const QString& name) {
    if (name.right(4).compare(QStringLiteral(".txt"), Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(".txt");
}

QString SmsExporter::ExportPath(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return QString();
    // "/docs" and "a" give "/docs/a.txt"; an empty folder leaves just the file name.
    const bool needsSeparator = !folder.isEmpty() && !folder.endsWith(u'/');
    return folder + (needsSeparator ? QStringLiteral("/") : QString()) + WithTxtExtension(name);
}

template <typename Records> QByteArray SmsExporter::BytesOf(const Records& records, int* lines) {
    QByteArray bytes("\xFF\xFE", 2);
    int count = 0;
    for (const CSMS& r : records) {
        if (!IsExported(r))
            continue;
        AppendUtf16Le(bytes, Line(r));
        ++count;
    }
    if (lines)
        *lines = count;
    return bytes;
}

QByteArray SmsExporter::FileBytes(const std::list<CSMS>& records, int* lines) {
    return BytesOf(records, lines);
}

QByteArray SmsExporter::FileBytes(const StoreRecords& records, int* lines) {
    return BytesOf(records, lines);
}

bool SmsExporter::Export(const std::list<CSMS>& records, const QString& path,
                         SecureFile::Place place) {
    if (path.isEmpty())
        return false;
    m_ui.SetWaitCursor(true);
    int lines = 0;
    const QByteArray bytes = FileBytes(records, &lines);
    return Write(bytes, lines, records.size(), path, place);
}

bool SmsExporter::Export(const StoreRecords& records, const QString& path,
                         SecureFile::Place place) {
    if (path.isEmpty())
        return false;
    m_ui.SetWaitCursor(true);
    int lines = 0;
    const QByteArray bytes = FileBytes(records, &lines);
    return Write(bytes, lines, records.size(), path, place);
}

bool SmsExporter::Write(const QByteArray& bytes, int lines, size_t records, const QString& path,
                        SecureFile::Place place) {
    QString error;
    if (lines > 0 && !SecureFile::WriteAtomic(path, bytes, &error, place)) {
        m_ui.SetWaitCursor(false);
        m_ui.MessageBox(QCoreApplication::translate("SmsExporter", "Could not create the file!"),
                        QCoreApplication::translate("SmsExporter", "Error"), MsgButtons::Ok,
                        MsgIcon::Error);
        m_ui.MessageBox(QCoreApplication::translate("SmsExporter", "error,%1").arg(error),
                        QCoreApplication::translate("SmsExporter", "Error"), MsgButtons::Ok,
                        MsgIcon::Error);
        return false;
    }
    m_ui.SetWaitCursor(false);
    m_ui.MessageBox(QCoreApplication::translate(
                        "SmsExporter", "Exporting SMS finished. ## messages has been processed.")
                        .replace(QStringLiteral("##"), QString::number(records)),
                    QCoreApplication::translate("SmsExporter", "Info"), MsgButtons::Ok,
                    MsgIcon::Information);
    return true;
}
