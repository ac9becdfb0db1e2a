#pragma once
// Support routines of the sale flow: the till's work tables opened when
// the sale screen is shown.

#include <QString>

class TNucleo;
class Tdm2;
class TdtmVenda;

namespace saleflow {

// The work lines of this till session, with those of the terminal's till
// sessions ("ECF...") whose program is gone, and the temporary payments and
// titles of this session.
// Any failure shows "ERRO DE INICIALIZAÇÃO !!!" with the error and ends the
// program; false then.
bool OpenWorkTables(TNucleo& nucleo, Tdm2& carts, TdtmVenda& venda, const QString& terminal, const QString& session);

QString WorkTablesFailureText(const QString& error);

} // namespace saleflow
