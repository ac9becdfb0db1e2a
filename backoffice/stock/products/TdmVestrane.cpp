/*
 * Registers the sales-analysis routines and the store list as named datasets on the main
 * connection; a screen picks one by name and opens it with its parameters. The constructor also
 * publishes the object in a static pointer that instance() returns, and the destructor withdraws
 * it. The sales total uses no dataset: it runs its own bound query and answers zero when that
 * throws.
 */
#include "backoffice/stock/products/TdmVestrane.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {
// Returned by reference so that the constructor and destructor can assign the one shared pointer.
TdmVestrane*& current()
{
    static TdmVestrane* module = nullptr;
    return module;
}
} // namespace

TdmVestrane::TdmVestrane(TNucleo& nucleo, QObject* parent) : DataModule(u"dmVestrane"_s, parent), m_nucleo(nucleo)
{
    const QString main = mainConnection();
    add(Dataset::procedure(u"sp_Analisa_Modelo_Produtos"_s, main, u"sp_Analisa_Modelo_Vestrane"_s));
    add(Dataset::procedure(u"sp_Analisa_Grade_Produtos"_s, main, u"sp_Analisa_Grade_Vestrane"_s));
    add(Dataset::procedure(u"sp_Analisa_Cor_Produtos"_s, main, u"Sp_Analisa_Cor_Produtos_Vestrane"_s));
    add(Dataset::procedure(u"sp_Analisa_Loja_Produtos"_s, main, u"sp_Analisa_Loja_Vestrane"_s));
    add(Dataset::procedure(u"sp_Analisa_Vendedor_Produtos"_s, main, u"sp_Analisa_Vendedor_Vestrane"_s));
    add(Dataset::procedure(u"sp_Analisa_Produtos"_s, main, u"sp_Analisa_Produtos_Vestrane"_s));
    add(Dataset(u"qrLojas"_s, main,
                u"SELECT Codemp, Nomfan, Codemp || '-' || COALESCE(Nomfan, '') AS Estabelecimento FROM Empresas ORDER BY Codemp"_s));
    current() = this;
}

TdmVestrane::~TdmVestrane()
{
    // An older module may die after a newer one took its place; without this test it would clear
    // the newer one's pointer.
    if (current() == this)
        current() = nullptr;
}

TdmVestrane* TdmVestrane::instance() { return current(); }

QString TdmVestrane::DisplayMask(const QString& column)
{
    // Built on the first call. Keys are lower case because the lookup lowers the column name; an
    // unlisted column gives an empty mask.
    static const QHash<QString, QString> masks = [] {
        QHash<QString, QString> m;
        for (const char* q : {"qtdini", "qtdinv", "qtdent", "qtdte", "qtdet", "qtd", "qtdts", "qtdst", "qtdest"})
            m.insert(QString::fromLatin1(q), u"###,###,##0.###"_s);
        for (const char* i : {"indicevolume", "indicevalor", "indicelbruto", "markupestimado", "markupapurado"})
            m.insert(QString::fromLatin1(i), u"##0.00"_s);
        for (const char* v : {"prccompra", "compra", "prcvenda", "venda", "desconto", "liquido", "lucroestimado", "lucroapurado"})
            m.insert(QString::fromLatin1(v), u"###,###,##0.00"_s);
        for (const char* n : {"minimo", "maximo", "tempoest", "sugestao"})
            m.insert(QString::fromLatin1(n), u"###,###,##0"_s);
        return m;
    }();
    return masks.value(column.toLower());
}

Money TdmVestrane::Total_Venda_Estabelecimento(const QString& store, const QDate& from, const QDate& to)
{
    try {
        QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
        QString sql = u"SELECT SUM(p.Vlrpag - COALESCE(p.Troco, 0)) FROM Notven3 p JOIN Notven n ON n.Numnfi = p.Numnfi "
                      "AND n.Codloj = p.Codloj AND n.Dtanfi = p.Dtanfi WHERE n.Status = 1 AND n.Cupom = 1 AND n.Cancelado = 0 "
                      "AND p.Vlrpag - COALESCE(p.Troco, 0) > 0 AND p.Dtanfi >= ? AND p.Dtanfi < ?"_s;
        // The end is the midnight after the last day: with to = 3 March the limit is 4 March
        // 00:00, so a sale at 15:30 on the 3rd counts.
        QVariantList params{from.startOfDay(), to.addDays(1).startOfDay()};
        // Compared as text: "" and "00" sort before "01" and add no filter, "02" adds one.
        if (store.compare(u"01"_s) >= 0) {
            sql += u" AND n.Codloj = ?"_s;
            params << store;
        }
        return Money::fromDb(db::scalar(c, sql, params));
    } catch (const std::exception&) {
        return Money();
    }
}
