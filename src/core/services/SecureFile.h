// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Files that hold messages, contacts, logs or the password digest are the user's alone (0600),
// and whole-file writes replace the old file only once the new one is complete.
//
// A file of the profile's folders that is a symbolic link is written through (the link's target
// is replaced, the link stays) only when nobody but the user can have made it: the link and its
// folder belong to the user and nobody else may write to that folder. Otherwise the write is
// refused with a message naming the link, where it leads and why. Only files in the profile's
// folders, reached without a link, have their mode set; a file elsewhere keeps the mode it has
// (a file made new is 0600 wherever it is).
namespace SecureFile {

enum class Place {
    Profile, // a file of the data or registry folder
    Named,   // a path the user named outside them (a ContactsFile, an export): written as named
};

// Why a file or folder of the profile is not used: it belongs to another user, or anyone may
// write to it (a group may). Empty when it may be used or is not there.
QString Untrusted(const QString& path);

// Why a write to path is refused, or empty when it may go ahead.
QString RefusedLink(const QString& path, Place place = Place::Profile);

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Whether the file written for path gets the owner-only mode: a profile file in its place, or
// a file that does not exist yet. A link's target and a named file keep their own mode.
bool SetsMode(const QString& path, Place place);

// Writes bytes to a new file beside path (or the file its link leads to) and renames it over
// that file (see AtomicFile). On failure the old file is untouched and error names the file
// and says why.
bool WriteAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                 Place place = Place::Profile);

// Creates (owner-only) or appends to a file of the profile, for logs.
bool Append(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Reads a small file the program keeps beside the store. A missing file is no error: *found is
// false. A file that is not a plain file or is over maxBytes is "PATH is not KIND".
bool ReadSideFile(const QString& path, qint64 maxBytes, const QString& kind, QByteArray* bytes,
                  bool* found, QString* error);

// A full disk for tests: once `bytes` more have been written (negative: no limit), every write
// of this process to a file fails as on a full disk. Bytes of a file dropped again (a temporary
// file removed, an append cut back) are free again, as on a disk.
void SetSpaceLeftForTesting(qint64 bytes);
// Of size bytes about to be written, how many fit in the space left for tests (all, unset).
qint64 TakeSpace(qint64 size);
// Bytes taken that the file no longer holds.
void ReturnSpace(qint64 size);

// Sets owner read/write only (and search, for a folder); a link is left alone, so that no file
// outside is changed.
void MakePrivate(const QString& path);

} // namespace SecureFile
