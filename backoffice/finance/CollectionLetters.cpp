// The rows of the personalised collection letters: a customer's open
// store-credit instalments with the interest still to charge.

#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QSqlField>

namespace {

// Sets a field of the row, adding it first when the query did not return it.
void put(QSqlRecord& r, const QString& name, const QVariant& value)
{
    // QSqlRecord ignores a setValue for a name it does not have, so without the append the value
    // would be lost silently.
    if (r.indexOf(name) < 0)
        r.append(QSqlField(name, value.metaType()));
    r.setValue(name, value);
}

Money moneyOf(const QSqlRecord& r, const char* field) { return Money::fromDb(r.value(QString::fromLatin1(field))); }

// Text for the letter, rounded to two places. It is not meant to be calculated with again.
QString real(Money m) { return QStringLiteral("R$ ") + m.round2().toDecimalString(2); }

} // namespace

// Returns true when no row is left, not when rows were found. The condition is joined to the SQL
// as it stands, so it has to be fixed text, with params in the order of its placeholders.
bool TdmFinanceiro::openLetterRows(const QString& condition, const QVariantList& params)
{
    m_qryVencCliente = RowSet();
    // The test on t.TipCred also drops titles without an operation, although Operac and Tipcrd are
    // LEFT JOINed: their TipCred is NULL and fails it. The aliases ValorN and VlrpagN keep the
    // plain amounts apart from the formatted Valor and Vlrpag added below.
    const QList<QSqlRecord> raw = db::fetchAll(
        connection(),
        QStringLiteral(
            "SELECT C.Nomcli, c1.idxcr1, c1.Numtit, c1.Codcli, c1.Codemp, substr(c1.Codemp, 3, 2) AS CodLoj, c1.Codcre, c1.NumLote, "
            "c1.Numparc, c1.Valor AS ValorN, c1.Vlrpag AS VlrpagN, c1.Desconto, c1.TotJuros, c1.Protesto, c1.saldo, c1.venc AS Venc, "
            "c1.DiasAtrazo AS Dias, c1.historico, c1.DtaPag, c1.status, C.End1, C.Ref1, C.Baidados AS BaiDados, C.Cpf, C.RG AS Rg, "
            "C.Numero, m.NomeMunic, COALESCE(C.IdConta, '') AS IdConta "
            "FROM tbContas01 c1 LEFT JOIN tbContas00 c0 ON (c0.idxcr0 = c1.idxcr0) LEFT JOIN Operac o ON (o.Codope = c0.Codope) "
            "LEFT JOIN Tipcrd t ON (t.CODTIP = o.CODTIP) JOIN Clientes C ON (c1.Codcli = C.Codcli) "
            "LEFT JOIN tbMunicipio m ON (C.idEstado = m.UF AND C.idCidade = m.Munic) "
            "WHERE c1.status = 0 AND t.TipCred = 1 AND ")
            + condition + QStringLiteral(" ORDER BY c1.venc, c1.Numtit"),
        params);
    const Money rate = m_nucleo.parametro().GetWJXTaxaPadraoparaRecebimentos();
    // Each row is copied, because put changes it and raw is constant.
    for (QSqlRecord r : raw) {
        // With a value of 100.00, a discount of 5.00, interest of 2.00, protest costs of 3.00 and
        // 40.00 paid, 60.00 is open.
        const Money open = (moneyOf(r, "ValorN") - moneyOf(r, "Desconto") + (moneyOf(r, "TotJuros") + moneyOf(r, "Protesto")))
                           - moneyOf(r, "VlrpagN");
        // Rounded first, so a remainder of 0.004 counts as paid and produces no letter row.
        if (!open.round2().isPositive())
            continue;
        const int days = r.value(QStringLiteral("Dias")).toInt();
        // The stored balance, not the amount just worked out, is the base of the interest and of
        // the totals.
        const Money saldo = moneyOf(r, "saldo");
        // only an instalment paid in part and late gathers interest since its last payment
        const Money interest = days > 0 && moneyOf(r, "VlrpagN").isPositive() ? RateOf(saldo, rate, 3000) * days : Money();
        put(r, QStringLiteral("Valor"), real(moneyOf(r, "ValorN")));
        put(r, QStringLiteral("Vlrpag"), real(moneyOf(r, "VlrpagN")));
        put(r, QStringLiteral("Duplicata"), r.value(QStringLiteral("NumLote")).toString() + QLatin1Char('/') + r.value(QStringLiteral("Numparc")).toString());
        // Kept as a plain value, as is TotalAberto2, while the neighbouring totals are formatted
        // text.
        put(r, QStringLiteral("JurosAberto"), interest.toDb());
        put(r, QStringLiteral("TotalAberto"), real(saldo + interest));
        // The interest still to charge plus the interest already recorded on the instalment.
        put(r, QStringLiteral("Juros"), real(interest + moneyOf(r, "TotJuros")));
        put(r, QStringLiteral("TotalAberto2"), (saldo + interest).toDb());
        m_qryVencCliente.rows << r;
    }
    m_qryVencCliente.first();
    return m_qryVencCliente.isEmpty();
}

// The two date filters can apply together, both over the same period; with neither, the period is
// ignored. The company matches when its code contains the given text.
bool TdmFinanceiro::OpenCustomerLetterInstallments(const QString& customer, const QString& company, const QDate& from, const QDate& to,
                                                   bool byDueDate, bool byEmissionDate)
{
    QString condition = QStringLiteral("c1.Codcli = ? AND c1.Codemp LIKE ?");
    QVariantList params{customer, QStringLiteral("%") + company + QStringLiteral("%")};
    // The end is midnight after the last day and is compared with "<", so the whole of that day is
    // inside.
    const QDateTime start(from, QTime(0, 0)), end(to.addDays(1), QTime(0, 0));
    if (byDueDate) {
        condition += QStringLiteral(" AND c1.venc >= ? AND c1.venc < ?");
        params << start << end;
    }
    if (byEmissionDate) {
        condition += QStringLiteral(" AND c0.dtemissao >= ? AND c0.dtemissao < ?");
        params << start << end;
    }
    return openLetterRows(condition, params);
}

// One instalment still passes through the common filters, so a settled one, or one with nothing
// left to pay, gives an empty list and true.
bool TdmFinanceiro::OpenCollectionLetterData(int instalmentId)
{
    return openLetterRows(QStringLiteral("c1.idxcr1 = ?"), {instalmentId});
}
