// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the registry document parser. Besides not crashing: a refused file
// names its reason; a rewrite reads back and rewrites to the same bytes; a value set (a text
// that tries to break out of its line, and a number) reads back as set, adds no other key, and
// setting it again changes nothing.
#include "settings/RegDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "registry invariant broken: %s\n", what);
        std::abort();
    }
}

const QString kKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting");
const QString kInjected = QStringLiteral("HKEY_LOCAL_MACHINE\\Injected");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    std::optional<RegDocument> doc = RegDocument::Parse(bytes, &error);
    if (!doc) {
        Require(!error.isEmpty(), "a refused file names its reason");
        return 0;
    }
    const QByteArray once = doc->Serialize();
    const std::optional<RegDocument> reread = RegDocument::Parse(once, &error);
    Require(reread.has_value(), "a rewritten file reads");
    Require(reread->Serialize() == once, "a second rewrite gives the same bytes");

    // The text ends the entry, the line and the section if it can; the value name comes from
    // the input so that existing entries get replaced too.
    const QString name =
        QLatin1Char('t') + QString::fromLatin1(bytes.left(int(size ? data[0] : 0) % 4))
                               .remove(QLatin1Char('\r'))
                               .remove(QLatin1Char('\n'))
                               .remove(QChar(0));
    const RegValue text =
        RegValue::Sz(name, QStringLiteral("x\\\"\r\n[%1]\r\n\"y\"=\"1\"\n\\").arg(kInjected) +
                               QString::fromLatin1(bytes.right(8)));
    const RegValue number = RegValue::Dword(QStringLiteral("n"), qint32(size));
    const bool hadInjected = doc->HasKey(kInjected);
    doc->SetValue(kKey, text);
    doc->SetValue(kKey, number);
    std::optional<RegDocument> edited = RegDocument::Parse(doc->Serialize(), &error);
    Require(edited.has_value(), "an edited file reads");
    const RegValue* t = edited->FindValue(kKey, name);
    const RegValue* n = edited->FindValue(kKey, QStringLiteral("n"));
    Require(t && t->type == text.type && t->data == text.data, "the text reads back as set");
    Require(n && n->type == number.type && n->data == number.data, "the number reads back");
    Require(edited->HasKey(kInjected) == hadInjected, "a text adds no key");
    Require(!edited->SetValue(kKey, number), "setting the same value again changes nothing");
    return 0;
}
