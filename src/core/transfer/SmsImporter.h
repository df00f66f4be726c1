// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportLineParser.h"
#include "ImportNotes.h"
#include "app/NameLookup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class CMarvosa_smsDoc;
class Notifier;
class UserInterface;

// Reads a message file of one of the three formats into the store: new messages go to the
// tail, messages already stored (same identity key) are dropped, and the store is saved once.
class SmsImporter {
public:
    // Files beyond this size are not message exports; reading one would only exhaust memory.
    static constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

    struct Result {
        int lines = 0;      // non-empty lines read, whatever became of them
        int added = 0;      // records added to the store
        int duplicates = 0; // records dropped because the store holds them already
        int headers = 0;    // MPhone header lines
        int unreadable = 0; // lines that are not lines of the format
        qint64 firstUnreadableLine = 0;
        QString firstUnreadableReason;
        bool halfCharacterAtEnd = false; // a UTF-16 file of an odd number of bytes
        bool cancelled = false;          // stopped before the last line; the rest was not read
        int linesRead = 0;               // lines looked at before it stopped (all when it ran out)
        ImportNotes notes;               // what was added that the window cannot show as given
    };
    // Gets "importing SMS line n/N" before each line is read.
    using Progress = std::function<void(const QString& text)>;

    SmsImporter(CMarvosa_smsDoc& store, UserInterface& ui, NameLookup lookup = NoLookup,
                Notifier* notifier = nullptr);
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // Asked before each line; true stops the import there: what was read before is added
    // and saved.
    void SetCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    // The whole import as the user starts it: reads the file, adds what is new, saves the
    // store and tells the user. False when the path is empty, the file cannot be read as the
    // format, or the store could not be saved (the user was told).
    bool Import(const QString& path, ImportFormat format);
    const Result& LastResult() const { return m_result; }

    // What a message file holds: its non-empty lines, the line number of each in the file, and
    // the numbers of the lines too long to be read (they are not held).
    struct FileLines {
        QStringList lines;
        QList<qint64> numbers;
        QList<qint64> tooLong;
    };
    // The lines of a file of the format, read in chunks. False with error naming what is wrong
    // with the file as a whole.
    static bool ReadFile(const QString& path, ImportFormat format, FileLines& read, QString& error);
    // The same, without the line numbers and the lines too long to read.
    static bool ReadFile(const QString& path, ImportFormat format, QStringList& lines,
                         QString& error);
    // Adds the records of these lines that are not stored yet, in one step at the end (the
    // store's observers hear of them once); memory only. numbers, when given, are the lines'
    // numbers in the file, for naming an unreadable one; else the first line is 1, the next 2.
    Result AddLines(const QStringList& lines, ImportFormat format,
                    const QList<qint64>* numbers = nullptr);

    static QString FinishedText(int lines);
    // The words of the box that ends an import: the finished (or cancelled) text with the
    // counts, then one line for each kind of record the window will not show as given.
    static QString SummaryText(const Result& result);
    // The file chooser's pattern for a format.
    static QString FilePattern(ImportFormat format) {
        return format == ImportFormat::MPhone ? QStringLiteral("*.csv") : QStringLiteral("*.txt");
    }

private:
    void TellUnreadable(const QString& path) const;

    CMarvosa_smsDoc& m_store;
    UserInterface& m_ui;
    NameLookup m_lookup;
    Notifier* m_notifier;
    Progress m_progress;
    std::function<bool()> m_cancelled;
    Result m_result;
};
