// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class CSMS;
class UserInterface;

// The rules of "Add to Contact" that do not depend on a window: the "Save As" choices, the
// category choices, the number a message offers and the checks of Save.
namespace AddContactForm {

// First name, last name, and when both are given the four combinations.
QStringList SaveAsChoices(const QString& firstName, const QString& lastName);
// The categories list ("a|b|") as choices: trimmed, empty pieces dropped, in list order.
QStringList CategoryChoices(const QString& categoryList);
// The sender's number, else the recipients' numbers as stored.
QString NumberOf(const CSMS& record);
// The numbers of a ";"-separated recipient list, trimmed, each once, in list order; a single
// number gives itself.
QStringList Recipients(const QString& numbers);

// The first check that fails, as its message, or empty when the form can be saved. A contact
// takes one number: a recipient list is refused.
QString CheckSave(const QString& firstName, const QString& lastName, const QString& fileAs,
                  const QString& number);
// Runs the checks and shows the failing one (caption "Error"); true when the form can be saved.
bool ConfirmSave(const QString& firstName, const QString& lastName, const QString& fileAs,
                 const QString& number, UserInterface& ui);

} // namespace AddContactForm
