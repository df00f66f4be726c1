// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/LineEndStyle.h"
#include "phone/PhoneState.h"

#include <QByteArray>
#include <QStringList>

// How this phone's firmware differs from the plain TS 27.005 / 27.007 answers: handsets
// that only take a full AT+CPMS, draw the send prompt their own way, start with echo off
// or keep their phone book on the SIM only.
struct PhoneDialect {
    enum class Prompt { CrLf, Bare, NoBlank };

    int cpmsMin = 1; // AT+CPMS with fewer memories answers ERROR
    Prompt prompt = Prompt::CrLf;
    bool emptyListingError = false;  // a listing that finds nothing: +CMS ERROR: 321
    bool echoOff = false;            // echo off at power-on (and after ATZ)
    QStringList phonebooks;          // the books the phone has; empty: those of the state
    int phonebookCapacity = 0;       // > 0: every book holds this many entries
    int pduPadding = 0;              // FF octets after each listed PDU, past its length field
    bool pduModeRefusedOnce = false; // the first AT+CMGF=0 answers ERROR (still starting up)
    bool pduModeForgotten = false;   // AT+CPMS puts the phone back in text mode
    LineEndStyle lineEnds;

    // What AT+CMGS sends before the PDU is typed.
    QByteArray PromptBytes() const;
    // A stored PDU as AT+CMGL and AT+CMGR give it, padded as a SIM record is.
    QByteArray ListedPdu(const QByteArray& pdu) const;

    // Reads the dialect options of the command line:
    //   --cpms-min N                     AT+CPMS with fewer than N memories answers ERROR
    //   --prompt-style crlf|bare|noblank CR LF "> " / "> " after the echo / CR LF ">"
    //   --empty-cms321                   an empty listing answers +CMS ERROR: 321
    //   --echo-off                       echo is off from the start
    //   --phonebooks LIST                the phone books, e.g. FD,SM,SN
    //   --phonebook-capacity N           each phone book holds N entries
    //   --pdu-padding N                  N octets FF after every PDU read or listed
    //   --cmgf-refused-once              the first AT+CMGF=0 answers ERROR
    //   --cmgf-forgotten                 AT+CPMS falls back to text mode (listings in text form)
    // and those of LineEndStyle.
    // Takes the options it knows out of args; false with a reason on a bad value.
    static bool Parse(QStringList* args, PhoneDialect* out, QString* error);

    // Gives the state the phone books of the dialect: books it names that the state lacks
    // are added empty, the others are kept in the file but not offered on the line. False
    // when an entry does not fit the capacity.
    bool Apply(PhoneState* state, QString* error) const;
};
