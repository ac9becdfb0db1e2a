#include "backoffice/stock/TdtmInventario.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

void TdtmInventario::ClearOpenInventoryFlags()
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("UPDATE tbInventarioEstoque SET InventarioAberto = 0"));
}
