#include "SmsImporter.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/CTextFile.h"
#include "app/Cp1252.h"
#include "app/StringHelpers.h"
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

bool HasUtf16Mark(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the reader names the failure
    return file.read(2) == QByteArray("\xFF\xFE", 2);
}

// MPhone files are Windows-1252 text without a mark, so unlike the text reader's 8-bit mode
// this keeps the first character: it belongs to the first line.
bool ReadCsvLines(const QString& path, QStringList& lines, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QString text = Cp1252::ToUnicode(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& piece : SplitString(text, u'\n')) {
        if (!piece.isEmpty())
            lines.append(piece);
    }
    return true;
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
                           QString& error, UserInterface* ui) {
    lines.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(path);
        return false;
    }
    if (info.size() > kMaxFileBytes) {
        error = QStringLiteral("%1 is too large for a message file (%2 bytes)")
                    .arg(path)
                    .arg(info.size());
        return false;
    }
    const bool unicode = ImportLineParser::IsUnicode(format);
    if (unicode && info.size() > 0 && !HasUtf16Mark(path)) {
        error = QStringLiteral("%1 is not a UTF-16 text file (it does not begin with the "
                               "byte-order mark FF FE)")
                    .arg(path);
        return false;
    }
    bool read = false;
    QString why;
    if (unicode) {
        CTextFile file(ui);
        read = file.ReadLines(path, lines, true);
        why = file.LastError();
    } else {
        read = ReadCsvLines(path, lines, why);
    }
    if (!read) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, why);
        lines.clear();
        return false;
    }
    return true;
}

SmsImporter::Result SmsImporter::AddLines(const QStringList& lines, ImportFormat format) {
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
            if (result.unreadable++ == 0) {
                result.firstUnreadableLine = n + 1;
                result.firstUnreadableReason = why;
            }
            continue;
        }
        const std::optional<CSMS> record = ImportLineParser::Parse(line, format, m_lookup);
        if (!record) {
            ++result.headers;
        } else if (m_store.HasKey(record->m_strKey)) {
            ++result.duplicates;
        } else {
            m_store.AddRecord(*record);
            ++result.added;
        }
    }
    return result;
}

bool SmsImporter::Import(const QString& path, ImportFormat format) {
    m_result = Result();
    if (path.isEmpty()) {
        m_ui.MessageBox(QStringLiteral("Please fill the import filename"), QStringLiteral("Info"),
                        MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    BusyScope busy(m_ui, m_notifier);
    QStringList lines;
    QString error;
    if (!ReadFile(path, format, lines, error, &m_ui)) {
        busy.End();
        m_ui.MessageBox(QStringLiteral("Nothing was imported: ") + error, QStringLiteral("Error"),
                        MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_result = AddLines(lines, format);
    m_result.halfCharacterAtEnd =
        ImportLineParser::IsUnicode(format) && QFileInfo(path).size() % 2 == 1;
    const bool saved = m_store.SaveStore();
    busy.End();
    if (m_result.unreadable > 0 || m_result.halfCharacterAtEnd)
        TellUnreadable();
    if (!saved)
        return false;
    const QString finished = FinishedText(m_result.lines);
    m_ui.MessageBox(finished, QStringLiteral("Info"), MsgButtons::Ok, MsgIcon::Information);
    m_ui.SetStatus(finished);
    return true;
}

void SmsImporter::TellUnreadable() const {
    QStringList parts;
    if (m_result.unreadable > 0) {
        parts.append(QStringLiteral("%1 of the %2 lines of the file could not be read and were "
                                    "not imported; the first is line %3: %4.")
                         .arg(m_result.unreadable)
                         .arg(m_result.lines)
                         .arg(m_result.firstUnreadableLine)
                         .arg(m_result.firstUnreadableReason));
    }
    if (m_result.halfCharacterAtEnd)
        parts.append(QStringLiteral("The file ends in the middle of a character; its last byte "
                                    "was not read."));
    m_ui.MessageBox(parts.join(u' '), QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
}
