// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class UserInterface;

// Text reading and writing for the logs and templates: written UTF-16LE with a byte-order mark;
// read by their mark (UTF-16LE or UTF-8), else as UTF-8 or the 8-bit code page Windows-1252.
// Files are opened and closed inside each call.
class CTextFile {
public:
    explicit CTextFile(UserInterface* ui = nullptr) : m_ui(ui) {}

    // The encoding is found as TextEncodingDetector says; a byte-order mark is dropped. CR LF
    // and LF end lines. Unicode: each line is trimmed, empty lines and lines holding "to
    // CDialog target" are left out. 8-bit: every non-empty line is kept as it stands. False
    // when the file cannot be read, has a line over 1 MiB, or (unicode) holds NUL bytes but is
    // not UTF-16LE (shown, and named by LastError); lines is then left as it was.
    bool ReadLines(const QString& path, QStringList& lines, bool unicode);

    // append false: (re)creates the file (owner-only) with the mark and the text, replacing
    // the old one only once the new one is complete. append true: adds the text to the end of
    // an existing file. False when the file cannot be created, opened or fully written, or is a
    // link that is not followed (see SecureFile).
    bool WriteText(const QString& path, const QString& text, bool append);

    QString LastError() const { return m_lastError; }

private:
    bool Create(const QString& path, const QByteArray& bytes);
    bool Append(const QString& path, const QByteArray& bytes);
    bool RefusedLink(const QString& path);
    void Show(const QString& text);

    UserInterface* m_ui;
    QString m_lastError;
};
