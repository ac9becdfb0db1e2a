#pragma once
// The attendance screen's numbered functions 1 to 48: the name each writes
// into the audit log before it acts ("Solicitação da Função n - NAME").
// Numbers outside 1..48 name no function: the dispatcher runs nothing for
// them and writes no row.

#include <QString>

namespace attendance {

inline constexpr int kFirstScreenFunction = 1;
inline constexpr int kLastScreenFunction = 48;

bool IsScreenFunction(int n);
// The function's audit name; empty outside 1..48.
QString FunctionAuditName(int n);
// "Solicitação da Função " + n + " - " + the audit name (5 and 37 share
// one text); empty outside 1..48.
QString FunctionAuditText(int n);

} // namespace attendance
