// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextTemplates.h"

#include "CMarvosa_smsDoc.h"
#include "CTextFile.h"
#include "StringHelpers.h"
#include "services/UserInterface.h"

#include <algorithm>

namespace {
const char* const kMyTextDefaults[] = {
    "Hi, how are you. \n\r",   "Bye!\n\r",
    "Bad news! \n\r",          "Call me\n\r",
    "Check your mail. \n\r",   "Can you help me? \n\r",
    "Congratulations! \n\r",   "Don't forget it! \n\r",
    "Don't give up! \n\r",     "Good morning. \n\r",
    "Good afternoon. \n\r",    "Good night. \n\r",
    "Happy birthday! \n\r",    "Happy New Year! \n\r",
    "How are you doing? \n\r", "I appologize \n\r",
    "I love you. \n\r",        "I'll call you. \n\r",
    "I can't do it! \n\r",     "I'm sorry about it. \n\r",
    "It'd be fine. \n\r",      "It's OK. \n\r",
    "See you tomorrow. \n\r",  "See you later. \n\r",
    "Talk to you later.\n\r",
};

const char* const kQuickReplyDefaults[] = {
    "I'm driving, i'll contact you later.. \n", "Sorry, i'm in the middle of meeting.\n",
    "I'll call you in 30 minutes.\n",           "I'm kinda busy right now, please wait.\n",
    "Can you please wait in 30 minutes\n",
};

// Taking the array by reference lets N follow from the table, so a default can be added without
// keeping a count.
template <size_t N> QStringList ToList(const char* const (&texts)[N]) {
    QStringList list;
    for (const char* t : texts)
        list.append(QString::fromLatin1(t));
    return list;
}
} // namespace

QStringList CTextTemplates::DefaultTexts(const QString& kind) {
    if (kind == MyTextKind())
        return ToList(kMyTextDefaults);
    if (kind == QuickReplyKind())
        return ToList(kQuickReplyDefaults);
    return QStringList();
}

QString CTextTemplates::FileForKind(const QString& kind, const CMarvosa_smsDoc& doc) {
    return kind == MyTextKind() ? doc.m_strMyTextPath : doc.m_strQuickReplyPath;
}

QStringList CTextTemplates::ReadTextList(const QString& path, UserInterface* ui) {
    QStringList texts;
    CTextFile file(ui);
    // After a failed read a fresh list is returned, so nothing that was read before the failure
    // gets out.
    if (!file.ReadLines(path, texts, true))
        return QStringList();
    return texts;
}

bool CTextTemplates::WriteTextList(const QString& path, const QStringList& texts,
                                   UserInterface* ui) {
    CTextFile file(ui);
    // The separator stands between texts and not after the last one: "a" and "b" become "a", CR
    // LF, "b".
    return file.WriteText(path, texts.join(QStringLiteral("\r\n")), false);
}

void CTextTemplates::SortForDisplay(QStringList& texts) {
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        // Comparing by code puts capitals before small letters: "Zoo" comes before "apple".
        return a.compare(b, Qt::CaseSensitive) < 0;
    });
}

// True also covers the cases with nothing to write: the file is there already, or the kind has no
// defaults, in which case no file is made.
bool CTextTemplates::EnsureFile(const QString& kind, const QString& path, UserInterface* ui) {
    if (FileExists(path))
        return true;
    if (kind != MyTextKind() && kind != QuickReplyKind())
        return true;
    return WriteTextList(path, DefaultTexts(kind), ui);
}

QStringList CTextTemplates::LoadForDisplay(const QString& kind, const QString& path,
                                           UserInterface* ui) {
    // The result can be passed over: if the file could not be made, the read below fails and the
    // list comes out empty.
    EnsureFile(kind, path, ui);
    QStringList texts = ReadTextList(path, ui);
    SortForDisplay(texts);
    return texts;
}

CTextTemplates::CTextTemplates(const QString& kind, const QString& path, UserInterface* ui)
    : m_strKind(kind), m_strFile(path), m_ui(ui) {}

void CTextTemplates::Open() {
    EnsureFile(m_strKind, m_strFile, m_ui);
    m_arrTexts.clear();
    // Both halves are needed: a file that is there but unreadable blocks Save, while a missing one
    // leaves Save free to create it.
    m_bUnread = !CTextFile(m_ui).ReadLines(m_strFile, m_arrTexts, true) && FileExists(m_strFile);
    SortForDisplay(m_arrTexts);
}

bool CTextTemplates::Save() const {
    if (m_bUnread) {
        if (m_ui)
            m_ui->MessageBox(QStringLiteral("The texts were not saved: %1 could not be read and "
                                            "would be replaced.")
                                 .arg(m_strFile),
                             QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return WriteTextList(m_strFile, m_arrTexts, m_ui);
}

namespace {
// The list file holds one text a line: a text with a line break would come back as two.
bool FitsOneLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}
} // namespace

// The test runs one way only: with "Call me" in the list, "Call" is refused but "Call me now" is
// accepted.
bool CTextTemplates::Add(const QString& text) {
    if (text.isEmpty() || !FitsOneLine(text))
        return false;
    for (const QString& t : m_arrTexts) {
        if (t.startsWith(text, Qt::CaseInsensitive))
            return false;
    }
    // The new text stays on top, and is saved there, until the next Open sorts the list again.
    m_arrTexts.prepend(text);
    return true;
}

// The text keeps its row: neither the order nor Add's test against the other texts is applied
// again.
bool CTextTemplates::Edit(int row, const QString& text) {
    if (row < 0 || row >= m_arrTexts.size() || !FitsOneLine(text))
        return false;
    m_arrTexts[row] = text;
    return true;
}

int CTextTemplates::Delete(const QList<int>& selectedRows) {
    QList<int> rows;
    for (int row : selectedRows) {
        // A row named twice must count once, or the second removal would take the text that moved
        // into its place.
        if (row >= 0 && row < m_arrTexts.size() && !rows.contains(row))
            rows.append(row);
    }
    if (rows.isEmpty())
        return -1;
    std::sort(rows.begin(), rows.end());
    // Removing from the bottom keeps the rows above in place.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_arrTexts.removeAt(*it);
    if (m_arrTexts.isEmpty())
        return -1;
    // Where the last removed row was once the ones above it had gone.
    const int last = rows.last() - static_cast<int>(rows.size() - 1);
    // Removing rows 1, 3 and 4 of six gives last = 4 - 2 = 2, the text that followed row 4. Of
    // five rows only two remain, so the result is capped at 1.
    return std::min(last, static_cast<int>(m_arrTexts.size()) - 1);
}
