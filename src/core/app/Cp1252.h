#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the handheld's 8-bit texts (old store strings, 8-bit text
// files). Bytes the code page leaves undefined map to the C1 control of the same value, as
// Windows itself does.
namespace Cp1252 {
QString ToUnicode(const char* data, qsizetype size);
inline QString ToUnicode(const QByteArray& bytes) {
    return ToUnicode(bytes.constData(), bytes.size());
}
} // namespace Cp1252
