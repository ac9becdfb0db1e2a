/*
 * Runs one query for a customer's coupon sales and derives the total and average from the fetched
 * rows in the same call, so the two texts describe the last Open. The reprint check uses none of
 * those rows: it reads the terminal's parameter when asked.
 */
#include "backoffice/finance/agreements/PurchaseHistory.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace agreements {

PurchaseHistory::PurchaseHistory(TNucleo& nucleo, QSqlDatabase db) : m_nucleo(nucleo), m_db(std::move(db)) {}

void PurchaseHistory::Open(const QString& customer, const QString& platePattern)
{
    const db::Dialect x = db::Dialect::of(m_db);
    // COALESCE turns a NULL plate into an empty text, since NULL LIKE '%%' would drop the sale; an
    // empty pattern is widened to "%%".
    m_rows.rows = db::fetchAll(
        m_db,
        u"SELECT N.Dtanfi, N.Codloj, N.Numnfi, N.Vlrnfi, N.Codcli, C.Nomcli, N.Status, N.Troca FROM Notven N "
        "LEFT JOIN Clientes C ON (C.Codcli = N.Codcli) WHERE N.Cancelado = 0 AND N.Codcli = ? AND N.Cupom = 1 AND N.Status = 1 AND "_s
            + x.like(u"COALESCE(N.Placa, '')"_s, u"?"_s) + u" ORDER BY N.Dtanfi, N.Codloj, N.Numnfi"_s,
        {customer, db::likeTyped(platePattern.isEmpty() ? u"%%"_s : platePattern)});
    m_rows.first();
    Money sum;
    for (const QSqlRecord& r : m_rows.rows)
        sum += Money::fromDb(r.value(u"Vlrnfi"_s));
    m_total = sum;
    // No rows gives zero instead of a division by zero; 150,00 over 2 sales gives 75,00.
    m_average = m_rows.isEmpty() ? Money() : Money::fromRatio(sum.raw(), qint64(m_rows.count()) * Money::Scale);
}

QString PurchaseHistory::totalText() const { return u"TOTAL EM COMPRAS : R$ "_s + m_total.format(u"###,###,##0.00"); }
QString PurchaseHistory::averageText() const { return u"MÉDIA DE COMPRAS POR CUPOM : R$ "_s + m_average.format(u"###,###,##0.00"); }

bool PurchaseHistory::ReprintAllowed() const
{
    if (m_nucleo.parametro().GetPermitirImprimir())
        return true;
    Prompt p;
    p.icon = Prompt::Icon::Warning;
    p.buttons = Prompt::Buttons::Cancel;
    p.text = u"Impressão de Venda (F6) Bloqueada para este Terminal."_s;
    prompts::ask(p);
    return false;
}

} // namespace agreements
