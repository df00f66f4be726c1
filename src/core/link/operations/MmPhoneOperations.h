// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QString>

class UserInterface;

// The connection page's operations and the dialer's dial for a modem that ModemManager holds.
// ModemManager's API has neither the service-centre number nor the phone book: those say so.
namespace MmPhoneOperations {

// Shows the modem's manufacturer, model, revision, equipment identifier and state; on success
// stores device as Connection. failure gets why it failed.
bool TestConnection(const DataPaths& paths, UserInterface& ui, const QString& device,
                    QString* failure);
// Modem.Voice's CreateCall and Call.Start; a modem without Voice cannot dial.
bool Dial(UserInterface& ui, const QString& device, const QString& number, QString* failure);

// "The service centre number cannot be read or written through ModemManager: ..."
QString SmscNotAvailable();
// "The phone book cannot be synchronised through ModemManager: ..."
QString PhonebookNotAvailable();
// Shows text (caption "Error") and gives it, for LastFailure.
QString TellNotAvailable(UserInterface& ui, const QString& text);

} // namespace MmPhoneOperations
