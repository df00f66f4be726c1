// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/SecureFile.h"

#include "app/CSMS.h"
#include "app/StoreRecords.h"

#include <QByteArray>
#include <QString>
#include <list>

class UserInterface;

// Writes the whole store into one of our own export files: UTF-16LE with a byte-order mark,
// one TAB-separated line per message, oldest first.
class SmsExporter {
public:
    explicit SmsExporter(UserInterface& ui) : m_ui(ui) {}

    // The name the export offers first.
    static QString DefaultFileName() { return QStringLiteral("MarvosaSms.bck.txt"); }
    // The export line of one record, CR LF included.
    static QString Line(const CSMS& record);
    // A record without hour and second has no time to export and is left out.
    static bool IsExported(const CSMS& record);
    // The name with ".txt" appended unless it ends so already (any case).
    static QString WithTxtExtension(const QString& name);
    // The export file in a folder; empty when the name is empty.
    static QString ExportPath(const QString& folder, const QString& name);
    // The file's bytes for these records, and how many lines they hold.
    static QByteArray FileBytes(const std::list<CSMS>& records, int* lines = nullptr);
    static QByteArray FileBytes(const StoreRecords& records, int* lines = nullptr);

    // Writes the file once, replacing an old one only when the new one is complete, and tells
    // the user the store's record count. With no line to write no file is made. False when
    // the file could not be written (the user was told why; an old file is untouched). place
    // says whether path is a file of the profile's folders (see SecureFile).
    bool Export(const std::list<CSMS>& records, const QString& path,
                SecureFile::Place place = SecureFile::Place::Profile);
    bool Export(const StoreRecords& records, const QString& path,
                SecureFile::Place place = SecureFile::Place::Profile);

private:
    template <typename Records> static QByteArray BytesOf(const Records& records, int* lines);
    bool Write(const QByteArray& bytes, int lines, size_t records, const QString& path,
               SecureFile::Place place);

    UserInterface& m_ui;
};
