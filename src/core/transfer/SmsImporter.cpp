// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmsImporter.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/LineReader.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace {
// Keeps the display on and the wait cursor up while the import runs, whichever way it ends.
class BusyScope {
public:
    BusyScope(UserInterface& ui, Notifier* notifier) : m_ui(ui), m_notifier(notifier) {
        if (m_notifier)
            m_notifier->KeepDisplayAwake(true);
        m_ui.SetWaitCursor(true);
    }
    ~BusyScope() { End(); }
    void End() {
        // Import calls End before it shows a message box, and the destructor calls it again on the
        // way out; the flag makes the second call do nothing.
        if (m_ended)
            return;
        m_ended = true;
        m_ui.SetWaitCursor(false);
        if (m_notifier)
            m_notifier->KeepDisplayAwake(false);
    }

private:
    UserInterface& m_ui;
    Notifier* m_notifier;
    bool m_ended = false;
};

// The non-empty lines of a file, read in chunks so that blank lines cost nothing and a line over
// the limit is never held. The own and Simple SMS files are UTF-16LE after their mark, trimmed
// as the text reader trims; MPhone files are Windows-1252 without a mark, each line as it stands.
bool ReadLines(QFile& file, bool unicode, SmsImporter::FileLines& out, QString& error) {
    if (unicode)
        file.seek(2);
    LineReader reader(file, unicode ? LineReader::Encoding::Utf16Le : LineReader::Encoding::Cp1252);
    QString line;
    for (;;) {
        const LineReader::Status status = reader.Next(&line);
        if (status == LineReader::Status::End)
            return true;
        if (status == LineReader::Status::Error) {
            error = file.errorString();
            return false;
        }
        if (status == LineReader::Status::TooLong) {
            out.tooLong.append(reader.LineNumber());
            continue;
        }
        if (unicode) {
            line = line.trimmed();
            if (line.contains(QLatin1String("to CDialog target")))
                continue; // left out, as the text reader leaves it out
        }
        // MPhone lines are not trimmed above, so one made of spaces alone passes here and is later
        // counted as unreadable for want of a comma.
        if (line.isEmpty())
            continue;
        // Both lists grow together: numbers[i] must stay the file's line number of lines[i],
        // because AddLines pairs them by index.
        out.lines.append(line);
        out.numbers.append(reader.LineNumber());
    }
}

// Lines too long to be read count as lines that could not be read (those before the line it
// stopped at, when it was cancelled).
void AddTooLong(SmsImporter::Result& result, QList<qint64> tooLong, qint64 stoppedAt) {
    if (result.cancelled) {
        tooLong.erase(std::remove_if(tooLong.begin(), tooLong.end(),
                                     [stoppedAt](qint64 n) { return n > stoppedAt; }),
                      tooLong.end());
    }
    if (tooLong.isEmpty())
        return;
    result.lines += static_cast<int>(tooLong.size());
    result.linesRead += static_cast<int>(tooLong.size());
    result.unreadable += static_cast<int>(tooLong.size());
    if (result.firstUnreadableLine == 0 || tooLong.first() < result.firstUnreadableLine) {
        result.firstUnreadableLine = tooLong.first();
        result.firstUnreadableReason =
            QStringLiteral("longer than %1 bytes").arg(LineReader::kMaxLineBytes);
    }
}
} // namespace

SmsImporter::SmsImporter(CMarvosa_smsDoc& store, UserInterface& ui, NameLookup lookup,
                         Notifier* notifier)
    : m_store(store), m_ui(ui), m_lookup(std::move(lookup)), m_notifier(notifier) {}

QString SmsImporter::FinishedText(int lines) {
    return QCoreApplication::translate("SmsImporter",
                                       "importing SMS finished. ## messages has been imported.")
        .replace(QStringLiteral("##"), QString::number(lines));
}

QString SmsImporter::SummaryText(const Result& r) {
    const QString head =
        r.cancelled
            ? QCoreApplication::translate(
                  "SmsImporter", "importing SMS cancelled after line %1/%2; what was read is kept.")
                  .arg(r.linesRead)
                  .arg(r.lines)
            : FinishedText(r.lines);
    QStringList lines{head + QCoreApplication::translate(
                                 "SmsImporter", " (%1 added, %2 already stored, %3 unreadable)")
                                 .arg(r.added)
                                 .arg(r.duplicates)
                                 .arg(r.unreadable)};
    lines += r.notes.Texts();
    return lines.join(u'\n');
}

bool SmsImporter::ReadFile(const QString& path, ImportFormat format, QStringList& lines,
                           QString& error) {
    FileLines read;
    const bool ok = ReadFile(path, format, read, error);
    lines = ok ? read.lines : QStringList();
    return ok;
}

bool SmsImporter::ReadFile(const QString& path, ImportFormat format, FileLines& read,
                           QString& error) {
    read = FileLines();
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(path);
        return false;
    }
    // The size is tested before the file is opened. A file of exactly 268435456 bytes still
    // passes.
    if (info.size() > kMaxFileBytes) {
        error = QStringLiteral("%1 is too large for a message file (%2 bytes)")
                    .arg(path)
                    .arg(info.size());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    const bool unicode = ImportLineParser::IsUnicode(format);
    // peek leaves the read position at the start. An empty file needs no mark and gives no lines,
    // but a file of one byte is refused.
    if (unicode && info.size() > 0 && file.peek(2) != QByteArray("\xFF\xFE", 2)) {
        error = QStringLiteral("%1 is not a UTF-16 text file (it does not begin with the "
                               "byte-order mark FF FE)")
                    .arg(path);
        return false;
    }
    QString why;
    if (!ReadLines(file, unicode, read, why)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, why);
        // Lines read before the error are thrown away, so a caller never gets part of a file.
        read = FileLines();
        return false;
    }
    return true;
}

SmsImporter::Result SmsImporter::AddLines(const QStringList& lines, ImportFormat format,
                                          const QList<qint64>* numbers) {
    Result result;
    result.lines = static_cast<int>(lines.size());
    const QString progressText =
        QCoreApplication::translate("SmsImporter", "importing SMS line ##");
    // Kept aside until the end, so that the list takes them in one step; a line equal to an
    // earlier one of the same file is a duplicate as one already stored is.
    std::vector<CSMS> added;
    QSet<QString> addedKeys;
    int n = 0;
    for (; n < result.lines; ++n) {
        if (m_cancelled && m_cancelled()) {
            result.cancelled = true;
            break;
        }
        if (m_progress) {
            m_progress(QString(progressText)
                           .replace(QStringLiteral("##"),
                                    QStringLiteral("%1/%2").arg(n + 1).arg(result.lines)));
        }
        const qint64 lineNumber = numbers && n < numbers->size() ? numbers->at(n) : n + 1;
        const QString& line = lines.at(n);
        const QString why = ImportLineParser::WhyUnreadable(line, format);
        if (!why.isEmpty()) {
            if (result.unreadable++ == 0) {
                result.firstUnreadableLine = lineNumber;
                result.firstUnreadableReason = why;
            }
            continue;
        }
        std::optional<CSMS> record = ImportLineParser::Parse(line, format, m_lookup);
        if (!record) {
            ++result.headers;
        } else if (m_store.HasKey(record->m_strKey) || addedKeys.contains(record->m_strKey)) {
            ++result.duplicates;
        } else {
            result.notes.Note(*record, lineNumber);
            addedKeys.insert(record->m_strKey);
            added.push_back(std::move(*record));
        }
    }
    result.linesRead = n;
    result.added = static_cast<int>(added.size());
    m_store.AddRecords(added);
    return result;
}

bool SmsImporter::Import(const QString& path, ImportFormat format) {
    m_result = Result();
    if (path.isEmpty()) {
        m_ui.MessageBox(
            QCoreApplication::translate("SmsImporter", "Please fill the import filename"),
            QCoreApplication::translate("SmsImporter", "Info"), MsgButtons::Ok,
            MsgIcon::Information);
        return false;
    }
    BusyScope busy(m_ui, m_notifier);
    FileLines read;
    QString error;
    if (!ReadFile(path, format, read, error)) {
        busy.End();
        m_ui.MessageBox(
            QCoreApplication::translate("SmsImporter", "Nothing was imported: %1").arg(error),
            QCoreApplication::translate("SmsImporter", "Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_result = AddLines(read.lines, format, &read.numbers);
    const qint64 stoppedAt = m_result.linesRead < read.numbers.size()
                                 ? read.numbers.at(m_result.linesRead)
                                 : std::numeric_limits<qint64>::max();
    AddTooLong(m_result, read.tooLong, stoppedAt);
    m_result.halfCharacterAtEnd =
        ImportLineParser::IsUnicode(format) && QFileInfo(path).size() % 2 == 1;
    const bool saved = m_store.SaveStore();
    busy.End();
    if (m_result.unreadable > 0 || m_result.halfCharacterAtEnd)
        TellUnreadable(path);
    if (!saved)
        return false;
    const QString summary = SummaryText(m_result);
    m_ui.MessageBox(summary, QCoreApplication::translate("SmsImporter", "Info"), MsgButtons::Ok,
                    MsgIcon::Information);
    m_ui.SetStatus(QString(summary).replace(u'\n', QStringLiteral("; ")));
    return !m_result.cancelled;
}

void SmsImporter::TellUnreadable(const QString& path) const {
    QStringList parts;
    if (m_result.unreadable > 0) {
        parts.append(QStringLiteral("%1 of the %2 lines of %3 could not be read and were not "
                                    "imported; the first is line %4: %5.")
                         .arg(m_result.unreadable)
                         .arg(m_result.lines)
                         .arg(path)
                         .arg(m_result.firstUnreadableLine)
                         .arg(m_result.firstUnreadableReason));
    }
    if (m_result.halfCharacterAtEnd)
        parts.append(QStringLiteral("The file ends in the middle of a character; its last byte "
                                    "was not read."));
    m_ui.MessageBox(parts.join(u' '), QCoreApplication::translate("SmsImporter", "Warning"),
                    MsgButtons::Ok, MsgIcon::Warning);
}
