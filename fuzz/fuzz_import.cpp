// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary files to the import: the first byte picks the format, the rest is the file.
// Besides not crashing, the counts must add up, every added record must be complete, and a
// TAB-format record must come back unchanged from its own export line.
#include "app/CMarvosa_smsDoc.h"
#include "services/RecordingUserInterface.h"
#include "transfer/SmsExporter.h"
#include "transfer/SmsImporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_import: %s\n", what);
        std::abort();
    }
}

QString OneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text.trimmed();
}

// The export puts the day first and the second last in the date field, whose ends the import
// trims: blanks that began the day or ended the second are all a second import may lose.
QString DateAndTime(const CSMS& r) {
    QString day = r.m_strDay;
    while (!day.isEmpty() && day.front().isSpace())
        day.remove(0, 1);
    QString second = r.m_strSecond;
    while (!second.isEmpty() && second.back().isSpace())
        second.chop(1);
    return QStringList{day, r.m_strMonth, r.m_strYear, r.m_strHour, r.m_strMinute, second}.join(
        u'|');
}

void CheckRoundTrip(const CSMS& r) {
    const CSMS back = ImportLineParser::ParseTabLine(SmsExporter::Line(r));
    Check(back.m_strFolder == r.m_strFolder, "folder changed on the way back");
    Check(DateAndTime(back) == DateAndTime(r), "date or time changed on the way back");
    Check(back.m_strFromNumber == r.m_strFromNumber && back.m_strFrom == r.m_strFrom,
          "sender changed on the way back");
    Check(back.m_strToNumber == r.m_strToNumber && back.m_strToName == r.m_strToName,
          "recipient changed on the way back");
    Check(back.m_strText == OneLine(r.m_strText), "text changed on the way back");
}

struct Harness {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/fuzz_import-XXXXXX")};
    RecordingUserInterface ui;
    DataPaths paths = DataPaths::InFolder(dir.path());
    CMarvosa_smsDoc store{paths, ui};
    QString file = dir.filePath(QStringLiteral("input"));
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    if (size == 0)
        return 0;
    const ImportFormat formats[] = {ImportFormat::Own, ImportFormat::Simple, ImportFormat::MPhone};
    const ImportFormat format = formats[data[0] % 3];
    {
        QFile f(h.file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }

    h.store.RemoveAllRecords();
    CSMS seeded;
    seeded.m_strFolder = Folder::Inbox();
    h.store.AddRecord(seeded); // keyless, as a record made in this session

    QStringList lines;
    QString error;
    if (!SmsImporter::ReadFile(h.file, format, lines, error)) {
        Check(!error.isEmpty() && lines.isEmpty(), "a refused file names no reason");
        return 0;
    }
    SmsImporter importer(h.store, h.ui);
    const SmsImporter::Result r = importer.AddLines(lines, format);
    Check(r.lines == lines.size(), "line count");
    Check(r.added + r.duplicates + r.headers + r.unreadable == r.lines, "counts do not add up");
    Check(h.store.Count() == 1 + r.added, "store count");
    Check((r.unreadable > 0) == (r.firstUnreadableLine > 0), "first unreadable line");
    for (auto it = std::next(h.store.Records().begin()); it != h.store.Records().end(); ++it) {
        Check(it->m_bRead == 1 && it->m_bFlash == 0 && it->m_bLinked == 0, "record flags");
        Check(it->m_strKey == it->MakeKey(), "record key");
        if (format == ImportFormat::MPhone)
            Check(it->m_strFolder == Folder::Inbox(), "MPhone folder");
        else
            CheckRoundTrip(*it);
    }
    return 0;
}
