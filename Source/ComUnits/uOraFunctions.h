#pragma once
// Rebinding of the Oracle components of a form or data module to the
// console's session and schema. Only the components an owner holds directly
// are visited; no routine keeps state.
#include "rtl/Types.h"
#include "vcl/Classes.h"

class TOraSession;

// Replaces the owner part of Name (everything before the first ".") by
// Schema; a Name without "." raises and stays as it was.
void fSetShemaName(String& Name, const String& Schema);

// Gives Session to every data set, package and error handler Owner holds.
void fSetSession(TComponent* Owner, TOraSession* Session);

// Applies Schema to one component whose Tag is 0 (any other Tag exempts
// it): the "Shema" macro of a query, the owner part of a package's or
// stored procedure's name. A query that takes no macro is reported in a
// message box; a name without an owner part raises.
void fSetComponentShema(TComponent* Component, const String& Schema);

// fSetComponentShema on every component Owner holds, in order. An exception
// stops the pass, its text headed by the failing component's name. An
// empty Schema is reported in a message box and changes nothing.
void fSetShema(TComponent* Owner, const String& Schema);
