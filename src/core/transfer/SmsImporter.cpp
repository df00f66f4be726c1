/*
 * Brings a message file into the store in three stages: ReadFile collects the non-empty lines with
 * their numbers, AddLines parses them and adds the new records in memory, and Import saves the
 * store once and reports to the user. A line that cannot be read is counted and passed over, while
 * a fault of the file as a whole stops the import before any record is added. The counts gather in
 * a Result, where lines is the sum of added, duplicates, headers and unreadable. Import keeps it
 * for LastResult.
 */
#include "SmsImporter.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/LineReader.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

#include <QFile>
#include <QFileInfo>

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

// Lines too long to be read count as lines that could not be read.
void AddTooLong(SmsImporter::Result& result, const QList<qint64>& tooLong) {
    if (tooLong.isEmpty())
        return;
    result.lines += static_cast<int>(tooLong.size());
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
    return QStringLiteral("importing SMS finished. ## messages has been imported.")
        .replace(QStringLiteral("##"), QString::number(lines));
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
    const QString progressText = QStringLiteral("importing SMS line ##");
    for (int n = 0; n < result.lines; ++n) {
        if (m_progress) {
            m_progress(QString(progressText)
                           .replace(QStringLiteral("##"),
                                    QStringLiteral("%1/%2").arg(n + 1).arg(result.lines)));
        }
        const QString& line = lines.at(n);
        const QString why = ImportLineParser::WhyUnreadable(line, format);
        if (!why.isEmpty()) {
            // Only the first unreadable line is remembered by number and reason; later ones just
            // raise the count.
            if (result.unreadable++ == 0) {
                result.firstUnreadableLine =
                    numbers && n < numbers->size() ? numbers->at(n) : n + 1;
                result.firstUnreadableReason = why;
            }
            continue;
        }
        const std::optional<CSMS> record = ImportLineParser::Parse(line, format, m_lookup);
        // An empty result is no failure here: only an MPhone header line gives one.
        if (!record) {
            ++result.headers;
        } else if (m_store.HasKey(record->m_strKey)) {
            ++result.duplicates;
        } else {
            // Each record goes in before the next line is looked at, so a message that occurs
            // twice in one file is checked against a store that was already given the first.
            m_store.AddRecord(*record);
            ++result.added;
        }
    }
    return result;
}

bool SmsImporter::Import(const QString& path, ImportFormat format) {
    // Reset before anything can fail, so LastResult does not show the counts of an earlier import.
    m_result = Result();
    if (path.isEmpty()) {
        m_ui.MessageBox(QStringLiteral("Please fill the import filename"), QStringLiteral("Info"),
                        MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    BusyScope busy(m_ui, m_notifier);
    FileLines read;
    QString error;
    if (!ReadFile(path, format, read, error)) {
        busy.End();
        m_ui.MessageBox(QStringLiteral("Nothing was imported: ") + error, QStringLiteral("Error"),
                        MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_result = AddLines(read.lines, format, &read.numbers);
    // Must follow AddLines, whose result replaces m_result and would wipe these counts.
    AddTooLong(m_result, read.tooLong);
    // The mark and each UTF-16 unit take two bytes, so an odd size such as 101 means that the last
    // unit is cut in half.
    m_result.halfCharacterAtEnd =
        ImportLineParser::IsUnicode(format) && QFileInfo(path).size() % 2 == 1;
    const bool saved = m_store.SaveStore();
    busy.End();
    // Told before the result of saving is looked at, so the user learns of skipped lines even when
    // the save failed.
    if (m_result.unreadable > 0 || m_result.halfCharacterAtEnd)
        TellUnreadable(path);
    if (!saved)
        return false;
    const QString finished = FinishedText(m_result.lines);
    m_ui.MessageBox(finished, QStringLiteral("Info"), MsgButtons::Ok, MsgIcon::Information);
    m_ui.SetStatus(finished);
    return true;
}

void SmsImporter::TellUnreadable(const QString& path) const {
    // Import calls this only when at least one of the two conditions holds, so the message is not
    // empty.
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
    m_ui.MessageBox(parts.join(u' '), QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
}
