// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CMarvosa_smsDoc;
class UserInterface;

// One of the two lists of ready-made texts, MyText and QuickReply, each in its own file: the
// texts the template page shows and its Add, Edit and Delete. Nothing is written until Save.
class CTextTemplates {
public:
    static QString MyTextKind() { return QStringLiteral("MyText"); }
    static QString QuickReplyKind() { return QStringLiteral("QuickReply"); }

    // The default texts of a kind, as they are written into a new file (with their trailing
    // blanks and line ends); none for another kind.
    static QStringList DefaultTexts(const QString& kind);
    // The MyText file for "MyText", the QuickReply file for any other kind.
    static QString FileForKind(const QString& kind, const CMarvosa_smsDoc& doc);

    // The texts of a template file: trimmed, empty ones and the "to CDialog target" ones left
    // out, in file order. Empty when the file cannot be read.
    static QStringList ReadTextList(const QString& path, UserInterface* ui = nullptr);
    // Writes the texts joined by CR LF after the byte-order mark (only the mark for none).
    static bool WriteTextList(const QString& path, const QStringList& texts,
                              UserInterface* ui = nullptr);
    // Display order: case-sensitive, by character code.
    static void SortForDisplay(QStringList& texts);
    // Writes the kind's defaults when its file is missing. False when that write failed.
    static bool EnsureFile(const QString& kind, const QString& path, UserInterface* ui = nullptr);
    // The sorted texts of a kind's file, made with the defaults when missing.
    static QStringList LoadForDisplay(const QString& kind, const QString& path,
                                      UserInterface* ui = nullptr);

    CTextTemplates(const QString& kind, const QString& path, UserInterface* ui = nullptr);

    // Loads the file (made with the defaults when missing) in display order. A file that is
    // there but cannot be read leaves the list empty and Save refused.
    void Open();
    const QStringList& Texts() const { return m_arrTexts; }
    // Open found the file but could not read it (the user was told).
    bool Unread() const { return m_bUnread; }
    QString Kind() const { return m_strKind; }
    QString File() const { return m_strFile; }

    // Puts the text first, unless it is empty or some text begins with it (any case).
    bool Add(const QString& text);
    // Replaces the text at row; false when there is no such row.
    bool Edit(int row, const QString& text);
    // Removes the selected rows and gives the row to select next: where the last removed one
    // was, or the one before when that is past the end; -1 when nothing was removed or is left.
    int Delete(const QList<int>& selectedRows);
    // Writes the list; refused (false, the user told) when Open could not read the file, since
    // the list would replace texts it never held.
    bool Save() const;

private:
    QString m_strKind;
    QString m_strFile;
    UserInterface* m_ui;
    QStringList m_arrTexts;
    bool m_bUnread = false;
};
