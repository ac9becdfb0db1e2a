#pragma once
// A workstation's row of per-computer parameters and the template row
// "PADRAO": created with the fixed defaults when missing, with the default
// function-key assignments where they are still empty, and the till number
// "01" where the row has none (the till cannot open a cash day without
// it). The schema updater
// runs it in its parameter step; the configuration program keeps the rows.

#include <QString>
#include <QStringList>

class TNucleo;

namespace computers {

// table: "tbParametroSistema" or "tbParametroSistemaDef" (the template row
// "PADRAO", TI 1).
void ComputerRegistration(TNucleo& nucleo, const QString& table);
void SetFunctionKeyDefaults(TNucleo& nucleo, const QString& workstation, const QString& table);
void SetTillFunctionKeyDefaults(TNucleo& nucleo, const QString& workstation, const QString& table);

// A registered computer as the computer picker lists it.
struct RegisteredComputer {
    QString computador;
    int ti = 0;
    QString ip;
};
// The registered computers (the template "PADRAO" removed first), ordered
// by the last octet of the IP as a number, then name, then TI.
QList<RegisteredComputer> ListForPicker(TNucleo& nucleo);
// Row of the list that matches this workstation's name and config.ini TI
// (case-insensitive, partial match); -1 when none.
int LocateWorkstation(const QList<RegisteredComputer>& list, const QString& name, int ti);

} // namespace computers
