#pragma once

#include <QString>
#include <QStringList>

class UserInterface;

// Whole-file text reading and writing for the logs, templates and message exports: UTF-16LE
// with a byte-order mark as written, or 8-bit Windows-1252 text when read without the unicode
// flag. Files are opened and closed inside each call.
class CTextFile {
public:
    explicit CTextFile(UserInterface* ui = nullptr) : m_ui(ui) {}

    // Unicode: the first character (the mark) is dropped, CR LF and LF end lines, each line is
    // trimmed, empty lines and lines holding "to CDialog target" are left out. 8-bit: the
    // first character is dropped too, and every non-empty line is kept as it stands.
    // False when the file cannot be read; lines is then left as it was.
    bool ReadLines(const QString& path, QStringList& lines, bool unicode);

    // append false: (re)creates the file (owner-only) with the mark and the text, replacing
    // the old one only once the new one is complete. append true: adds the text to the end of
    // an existing file. False when the file cannot be created, opened or fully written.
    bool WriteText(const QString& path, const QString& text, bool append);

    QString LastError() const { return m_lastError; }

private:
    bool ReadAll(const QString& path, QByteArray& bytes, const QString& noMemoryText);
    bool Create(const QString& path, const QByteArray& bytes);
    bool Append(const QString& path, const QByteArray& bytes);
    void Show(const QString& text);

    UserInterface* m_ui;
    QString m_lastError;
};
