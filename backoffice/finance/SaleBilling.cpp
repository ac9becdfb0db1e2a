// Receivable titles written when the sale payments of a period are billed
// by payment type (cards, cheques, store credit, cash).

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include <stdexcept>

using namespace finance::detail;

// Writes one title header and its instalment rows, and returns the keys drawn for them. The width
// and date checks come before the transaction and before any key is drawn, so a bad argument
// throws with nothing written. The caller keeps the figures consistent: t.count and t.total are
// stored as given and not compared with the list, and an empty list gives a header without
// instalments.
TdmFinanceiro::TitleKeys TdmFinanceiro::InsertBillingTitle(const BillingTitle& t, const QList<BillingInstalment>& instalments)
{
    const QString titles = QStringLiteral("tbContas00"), parts = QStringLiteral("tbContas01");
    requireFits(titles, QStringLiteral("cliente"), t.customer, 10);
    requireFits(titles, QStringLiteral("empresa"), t.company, 4);
    requireFits(titles, QStringLiteral("operação"), t.paymentForm, 4);
    requireFits(titles, QStringLiteral("banco"), t.bank, 3);
    requireFits(titles, QStringLiteral("documento"), t.document, 10);
    requireFits(titles, QStringLiteral("conta do plano"), t.chartAccount, 10);
    if (!t.emission.isValid() || !t.due.isValid())
        throw std::invalid_argument("tbContas00: título sem data");
    for (const BillingInstalment& i : instalments) {
        requireFits(parts, QStringLiteral("parcela"), i.number, 4);
        requireFits(parts, QStringLiteral("documento"), i.document, 100);
        if (!i.due.isValid())
            throw std::invalid_argument("tbContas01: vencimento inválido");
    }
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    // Drawn inside the transaction that uses them; the title id and number are repeated in each
    // instalment row and tie it to its header.
    const TitleKeys k = drawTitleKeys();
    db::exec(d,
             QStringLiteral("INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codcre, Codemp, Codope, dtEmissao, dtVenc, qtdParc, NumLote, Vlrtit, "
                            "Vlrdes, Vlrtot, Status, Codban, dtEminota, Agencia, Conta, PlanoConta) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
             {k.titleId, k.titleNumber, t.customer, t.seller, t.company, t.paymentForm, dayStart(t.emission), dayStart(t.due), t.count,
              t.document, money4(t.value), money4(t.discount), money4(t.total), t.bank, dayStart(t.emission), t.agency, t.account,
              t.chartAccount});
    // Instalment ids run on from the drawn one in list order: three instalments starting at 500
    // get 500, 501 and 502.
    int id = k.instalmentId;
    for (const BillingInstalment& i : instalments) {
        // A new instalment starts open (Status 0) with nothing paid, so its balance equals its
        // value. Without withBank the three bank columns get a typed null, not an empty text.
        db::exec(d,
                 QStringLiteral("INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, Numparc, Codcre, Venc, Valor, Vlrtot, Saldo, "
                                "Status, NumLote, Codban, Agencia, Conta, Vlrpag, Vlrpag2, TotJuros, Protesto, Desconto) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
                 {id, k.titleId, k.titleNumber, i.customer, i.company, i.number, i.seller, dayStart(i.due), money2(i.value), money2(i.value),
                  money2(i.value), i.document, i.withBank ? QVariant(i.bank) : QVariant(QMetaType::fromType<QString>()),
                  i.withBank ? QVariant(i.agency) : QVariant(QMetaType::fromType<QString>()),
                  i.withBank ? QVariant(i.account) : QVariant(QMetaType::fromType<QString>())});
        ++id;
    }
    tx.commit();
    return k;
}
