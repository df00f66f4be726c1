// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CContactTable;
class CMarvosa_smsDoc;
class Notifier;
class UserInterface;

// "Rebuild Contacts Name": after the user agrees, sets the sender name of every received
// message and the recipient names of every written one from the contact table. Gives the
// number of records processed, or -1 when the user said No. The store is not saved.
int RebuildContactNames(CMarvosa_smsDoc& store, const CContactTable& contacts, UserInterface& ui,
                        Notifier* notifier = nullptr);

// The name text for one stored number: each ";"-separated piece looked up without its "+".
QString RebuildNameFor(const QString& numbers, const CContactTable& contacts);
