// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Registry value types, with the numbers the registry itself uses (and hex(n) in a .reg file).
enum RegType : quint32 {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

// One value as the registry holds it: a type and raw bytes (REG_SZ is UTF-16LE with its
// terminating zero, REG_DWORD four little-endian bytes).
struct RegValue {
    QString name; // "" is the key's default value, "@" in the file
    quint32 type = kRegSz;
    QByteArray data;

    static RegValue Sz(const QString& name, const QString& text);
    static RegValue Dword(const QString& name, qint32 value);
    // The text up to the first zero, whatever the type.
    QString Text() const;
    bool operator==(const RegValue& o) const {
        return name == o.name && type == o.type && data == o.data;
    }
};

// A registry file in the Windows Registry Editor 5.00 text format, held line by line so that
// rewriting it keeps comments, blank lines, unknown values and their layout as they were. Only
// values changed through SetValue are written anew. Pure: bytes in, bytes out.
class RegDocument {
public:
    enum class Encoding { Utf16Le, Utf8Bom, Utf8, Latin1 };

    // The largest value data a file may hold or be given (a signature, a path, a number are far
    // smaller), and the longest line of the file in bytes.
    static constexpr qsizetype kMaxValueBytes = 64 * 1024;
    static constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;

    // An empty registry: the header line only (written UTF-16LE with CR LF, as regedit does).
    RegDocument();
    // Reads UTF-16LE or UTF-8 text, with or without a byte-order mark; empty bytes give an
    // empty registry. Fails when the header line is not a registry header, or a line or a
    // value is over its limit (error names the line).
    static std::optional<RegDocument> Parse(const QByteArray& bytes, QString* error = nullptr);
    QByteArray Serialize() const;

    // Key paths are full ("HKEY_LOCAL_MACHINE\SOFTWARE\..."); names compare without case.
    bool HasKey(const QString& path) const;
    // Adds sections for the key and its missing parents below the hive. False if already there.
    bool CreateKey(const QString& path);
    const RegValue* FindValue(const QString& keyPath, const QString& name) const;
    // Sets a value, creating the key when missing. False when nothing changed, or when its data
    // is over kMaxValueBytes.
    bool SetValue(const QString& keyPath, const RegValue& value);
    // Names of the direct subkeys, sorted without case.
    QStringList Subkeys(const QString& keyPath) const;

    Encoding TextEncoding() const { return m_encoding; }

    // Whether a key path can be written to the file without breaking its line structure.
    static bool IsValidKeyPath(const QString& path);

private:
    struct Line {
        QStringList source; // the file's lines of this entry, joined with the line end
        bool isValue = false;
        RegValue value;
    };
    struct Section {
        QString path;
        bool deletion = false; // "[-path]": not a key of ours, kept as text
        QString header;
        QVector<Line> lines;
    };

    static QStringList SplitLines(const QString& text, QString* eol);
    // False with error naming the line when an entry is over its limit.
    bool ParseBody(const QStringList& lines, int first, QString* error);
    int LastSection(const QString& path) const;
    Section& AppendSection(const QString& path);

    QString m_header;
    QVector<Line> m_preamble; // between the header and the first section
    QVector<Section> m_sections;
    Encoding m_encoding = Encoding::Utf16Le;
    QString m_eol;
};
