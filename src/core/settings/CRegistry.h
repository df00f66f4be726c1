// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RegDocument;
class RegistryBatch;

// The hives a key path can start from.
enum class RegRoot { LocalMachine, CurrentUser, ClassesRoot, Users };

// One open key of the registry file. Each call reads the file as it is now; each write goes to
// the file at once, or, on a batch, into the batch until it is committed. Failures are silent:
// a read gives its default, a write gives false.
class CRegistry {
public:
    // The marker default of ReadDword: a missing value reads as this and is not created.
    static constexpr qint32 NoDefault = 0xDEF0; // 57072

    explicit CRegistry(const QString& registryFile);
    // Reads see the batch's changes; writes (and the defaults reads write) go into it.
    explicit CRegistry(RegistryBatch& batch);
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;
    ~CRegistry();

    // With create set the key (and its parents) is made when missing; without it a missing key
    // leaves this closed.
    bool Open(RegRoot root, const QString& subkey, bool create);
    bool IsOpen() const { return m_open; }
    void Close();

    bool ValueExists(const QString& name) const;
    // A value that is missing or not exactly four bytes gives the default, which is then
    // written (unless it is NoDefault).
    qint32 ReadDword(const QString& name, qint32 defaultValue);
    bool WriteDword(const QString& name, qint32 value);
    // The text up to its first zero. A missing value gives the default, which is then written,
    // or "" when there is none.
    QString ReadString(const QString& name,
                       const std::optional<QString>& defaultValue = std::nullopt);
    bool WriteString(const QString& name, const QString& text);

    // The subkeys of the open key, in order; at the end name is "" and the result false.
    bool FirstSubkey(QString& name);
    bool NextSubkey(QString& name);

    static QString RootName(RegRoot root);

private:
    bool SubkeyAt(int index, QString& name) const;
    // The document as this registry sees it (the batch's view, else the file).
    std::shared_ptr<const RegDocument> Document(QString* error = nullptr) const;
    bool Change(const std::function<bool(RegDocument&)>& edit, QString* error) const;

    QString m_file;
    RegistryBatch* m_batch = nullptr;
    QString m_keyPath;
    bool m_open = false;
    qint32 m_enumIndex = 0;
};
