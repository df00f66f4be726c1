// SPDX-License-Identifier: GPL-3.0-or-later
#include "CRegistry.h"

#include "RegDocument.h"
#include "RegValueText.h"
#include "RegistryBatch.h"
#include "RegistryFile.h"

#include <QSet>
#include <QtGlobal>

namespace {
// The longest subkey name an enumeration hands out (its buffer holds 260 characters).
constexpr int kMaxSubkeyName = 259;

// Every preference is read on its own, so one damaged file would say the same thing for each;
// say each distinct problem once per run.
void Warn(const QString& error) {
    // Holds the raw message, before control characters are replaced, and lives as long as the
    // process.
    static QSet<QString> said;
    if (error.isEmpty() || said.contains(error))
        return;
    said.insert(error);
    QString shown = error; // the file's own bytes may be quoted in it
    // A line break or escape quoted from the file would split or garble the log line; 0x0A, for
    // example, is shown as a question mark.
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    qWarning("settings: %s", qUtf8Printable(shown));
}
} // namespace

CRegistry::CRegistry(const QString& registryFile) : m_file(registryFile) {}

CRegistry::CRegistry(RegistryBatch& batch) : m_file(batch.Path()), m_batch(&batch) {}

// Callers keep the returned pointer in a local while they use a value found in the document, since
// that local keeps the document alive.
RegistryFile::DocumentPtr CRegistry::Document(QString* error) const {
    return m_batch ? m_batch->View(error) : RegistryFile::Load(m_file, error);
}

bool CRegistry::Change(const std::function<bool(RegDocument&)>& edit, QString* error) const {
    return m_batch ? m_batch->Apply(edit, error) : RegistryFile::Modify(m_file, edit, error);
}

CRegistry::~CRegistry() {
    Close();
}

QString CRegistry::RootName(RegRoot root) {
    switch (root) {
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

bool CRegistry::Open(RegRoot root, const QString& subkey, bool create) {
    // Closing first means that a failed Open leaves no key open, rather than the previous one.
    Close();
    const QString path = RootName(root) + QLatin1Char('\\') + subkey;
    // A hive alone cannot be opened: an empty subkey is refused before the file is read.
    if (subkey.isEmpty() || !RegDocument::IsValidKeyPath(path))
        return false;
    QString error;
    const RegistryFile::DocumentPtr doc = Document(&error);
    if (!doc) {
        Warn(error);
        return false;
    }
    if (!doc->HasKey(path)) {
        if (!create)
            return false;
        if (!Change([path](RegDocument& d) { return d.CreateKey(path); }, &error)) {
            Warn(error);
            return false;
        }
    }
    // Set only after every check has passed; the other methods rely on m_keyPath being valid while
    // m_open is true.
    m_keyPath = path;
    m_open = true;
    m_enumIndex = 0;
    return true;
}

void CRegistry::Close() {
    m_open = false;
    m_keyPath.clear();
}

bool CRegistry::ValueExists(const QString& name) const {
    if (!m_open || name.isEmpty())
        return false;
    const RegistryFile::DocumentPtr doc = Document();
    return doc && doc->FindValue(m_keyPath, name) != nullptr;
}

qint32 CRegistry::ReadDword(const QString& name, qint32 defaultValue) {
    if (m_open && !name.isEmpty()) {
        const RegistryFile::DocumentPtr doc = Document();
        const RegValue* v = doc ? doc->FindValue(m_keyPath, name) : nullptr;
        if (v && v->data.size() == 4) {
            const auto* b = reinterpret_cast<const uchar*>(v->data.constData());
            // Little-endian: bytes 90 01 00 00 give 0x190, which is 400. Each byte is widened to
            // quint32 first, because shifting a promoted int by 24 could overflow into the sign
            // bit.
            return qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 |
                          quint32(b[3]) << 24);
        }
    }
    // A stored 57072 looks the same as a missing value here; ValueExists tells them apart.
    if (defaultValue == NoDefault)
        return NoDefault;
    // The result is ignored: the caller gets the default even when the key is closed or the write
    // fails.
    WriteDword(name, defaultValue);
    return defaultValue;
}

bool CRegistry::WriteDword(const QString& name, qint32 value) {
    if (!m_open || name.isEmpty() || !RegValueText::IsValidName(name))
        return false;
    QString error;
    const RegValue v = RegValue::Dword(name, value);
    const QString key = m_keyPath;
    const bool ok = Change([key, v](RegDocument& d) { return d.SetValue(key, v); }, &error);
    Warn(error);
    // An error text counts as failure even when Change returned true.
    return ok && error.isEmpty();
}

QString CRegistry::ReadString(const QString& name, const std::optional<QString>& defaultValue) {
    if (m_open && !name.isEmpty()) {
        const RegistryFile::DocumentPtr doc = Document();
        if (const RegValue* v = doc ? doc->FindValue(m_keyPath, name) : nullptr)
            return v->Text();
    }
    // No default and an empty default differ: the first writes nothing, the second creates the
    // value with empty text.
    if (!defaultValue)
        return QString();
    WriteString(name, *defaultValue);
    return *defaultValue;
}

bool CRegistry::WriteString(const QString& name, const QString& text) {
    if (!m_open || name.isEmpty() || !RegValueText::IsValidName(name))
        return false;
    QString error;
    const RegValue v = RegValue::Sz(name, text);
    const QString key = m_keyPath;
    const bool ok = Change([key, v](RegDocument& d) { return d.SetValue(key, v); }, &error);
    Warn(error);
    return ok && error.isEmpty();
}

bool CRegistry::SubkeyAt(int index, QString& name) const {
    name.clear();
    if (!m_open || index < 0)
        return false;
    const RegistryFile::DocumentPtr doc = Document();
    if (!doc)
        return false;
    // The list is fetched anew for each step, so the index counts in the current list. With A, B,
    // C, removing A after it was returned makes the next step give C and pass over B.
    const QStringList names = doc->Subkeys(m_keyPath);
    // A name of 260 characters or more gives the same false as the end of the list, so a loop
    // stops there.
    if (index >= names.size() || names.at(index).size() > kMaxSubkeyName)
        return false;
    name = names.at(index);
    return true;
}

bool CRegistry::FirstSubkey(QString& name) {
    m_enumIndex = 0;
    return SubkeyAt(m_enumIndex, name);
}

// Call FirstSubkey before this: Open leaves the index at 0, so calling this first would start at
// the second subkey.
bool CRegistry::NextSubkey(QString& name) {
    ++m_enumIndex;
    return SubkeyAt(m_enumIndex, name);
}
