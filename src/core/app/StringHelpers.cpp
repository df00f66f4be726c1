// SPDX-License-Identifier: GPL-3.0-or-later
#include "StringHelpers.h"

#include <QFileInfo>
#include <limits>

QStringList SplitString(const QString& text, QChar separator) {
    return text.split(separator, Qt::KeepEmptyParts);
}

QString Piece(const QStringList& pieces, int i) {
    return i >= 0 && i < pieces.size() ? pieces.at(i) : QString();
}

qint32 PieceInt(const QStringList& pieces, int i) {
    const QString text = Piece(pieces, i);
    qsizetype p = 0;
    while (p < text.size() && text.at(p).isSpace())
        ++p;
    bool negative = false;
    if (p < text.size() && (text.at(p) == QLatin1Char('-') || text.at(p) == QLatin1Char('+')))
        negative = text.at(p++) == QLatin1Char('-');
    qint64 value = 0;
    // Held in 64 bits because the negative limit, 2147483648, does not fit a qint32.
    const qint64 limit =
        negative ? -qint64(std::numeric_limits<qint32>::min()) : std::numeric_limits<qint32>::max();
    for (; p < text.size(); ++p) {
        const char16_t c = text.at(p).unicode();
        if (c < u'0' || c > u'9')
            break;
        // Clamping at each digit keeps the product small however long the text is: "99999999999"
        // ends as 2147483647.
        value = qMin(limit, value * 10 + (c - u'0'));
    }
    return static_cast<qint32>(negative ? -value : value);
}

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone counts only through isSymLink().
    return info.exists() || info.isSymLink();
}
