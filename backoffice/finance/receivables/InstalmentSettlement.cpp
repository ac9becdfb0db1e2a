#include "backoffice/finance/receivables/InstalmentSettlement.h"

#include "backoffice/sales/cash/CashReports.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/sales/NoteItems.h"
#include "backoffice/general/TillShifts.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginController.h"
#include "core/access/LoginSession.h"

#include <QSqlField>
#include <QTime>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace receivables {

Money RoundDecimals2(Money v) { return nucleo::RoundDecimals(2, v); }

namespace {

void put(QSqlRecord& r, const QString& name, const QVariant& value)
{
    if (r.indexOf(name) < 0) {
        QSqlField f(name, value.metaType());
        r.append(f);
    }
    r.setValue(name, value);
}

Money openOf(const QSqlRecord& r)
{
    return (MoneyOf(r, u"Valor"_s) - MoneyOf(r, u"Desconto"_s) + MoneyOf(r, u"TotJuros"_s) + MoneyOf(r, u"Protesto"_s))
           - MoneyOf(r, u"Vlrpag"_s);
}

QString slipTime() { return QTime::currentTime().toString(u"hh:mm:ss"_s); }

} // namespace

// ------------------------------------------------------------------ customer open instalments

CustomerOpenInstalments::CustomerOpenInstalments(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QString customer)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_customer(std::move(customer))
    , m_data(std::make_unique<rolldocs::RowSetData>(m_rows))
{
}

QList<QSqlRecord> CustomerOpenInstalments::fetch(const QString& extraCondition, const QVariantList& extraParams, bool storeCreditOnly) const
{
    QSqlDatabase d = m_finance.Connection();
    QVariantList params{m_customer};
    params << extraParams;
    const QList<QSqlRecord> raw = db::fetchAll(
        d,
        u"SELECT C.Nomcli, c1.idxcr1, c1.Numtit, c1.Codcli, c1.Codemp, substr(c1.Codemp, 3, 2) AS CodLoj, c1.Codcre, c1.NumLote, c1.Valor, "
        "c1.Desconto, c1.TotJuros, c1.Protesto, c1.Vlrpag, c1.Vlrpag2, c1.venc, c1.DiasAtrazo AS Dias, c1.historico, c1.Numparc, c1.DtaPag, c1.saldo, "
        "COALESCE(C.IdConta, '') AS IdConta, o.Descri AS DESCRI, c0.codope, c1.status "
        "FROM tbContas01 c1 LEFT JOIN tbContas00 c0 ON (c0.idxcr0 = c1.idxcr0) LEFT JOIN Operac o ON (o.Codope = c0.Codope) "
        "LEFT JOIN Tipcrd t ON (t.CODTIP = o.CODTIP) JOIN Clientes C ON (C.Codcli = c1.Codcli) WHERE c1.Codcli = ? "_s
            + (storeCreditOnly ? u"AND t.TipCred = 1 "_s : QString()) + extraCondition + u" ORDER BY c1.venc, c1.Numtit"_s,
        params);
    const Money rate = m_nucleo.parametro().GetWJXTaxaPadraoparaRecebimentos();
    QList<QSqlRecord> out;
    for (QSqlRecord r : raw) {
        const Money open = openOf(r);
        if (!open.round2().isPositive())
            continue;
        const int days = r.value(u"Dias"_s).toInt();
        const bool partPaid = r.value(u"status"_s).toInt() == 0 && MoneyOf(r, u"Vlrpag"_s).isPositive();
        const Money saldo = MoneyOf(r, u"saldo"_s);
        // the interest an instalment paid in part has gathered since its last payment
        const Money interest = days > 0 && partPaid ? TdmFinanceiro::RateOf(saldo, rate, 3000) * days : Money();
        put(r, u"ValorP"_s, open.toDb());
        put(r, u"JurosAberto"_s, interest.toDb());
        put(r, u"TotalAberto"_s, (saldo + interest).toDb());
        out << r;
    }
    return out;
}

void CustomerOpenInstalments::Refresh(bool storeCreditOnly)
{
    m_rows.rows = fetch(u"AND c1.status = 0"_s, {}, storeCreditOnly);
    m_rows.first();
    Money sum;
    for (const QSqlRecord& r : m_rows.rows)
        sum += (MoneyOf(r, u"Valor"_s) + MoneyOf(r, u"TotJuros"_s) + MoneyOf(r, u"Protesto"_s))
               - (MoneyOf(r, u"Desconto"_s) + MoneyOf(r, u"Vlrpag"_s));
    m_total = sum;
    m_average = m_rows.isEmpty() ? Money() : sum.divInt(m_rows.count());
}

bool CustomerOpenInstalments::Overdue(const QSqlRecord& row, const QDate& today)
{
    const QDate due = db::toDate(row.value(u"venc"_s));
    return due.isValid() && due < today && MoneyOf(row, u"TotalAberto"_s).isPositive();
}

QList<QSqlRecord> CustomerOpenInstalments::Items(int row) const
{
    if (row < 0 || row >= m_rows.count())
        return {};
    const QSqlRecord& r = m_rows.rows.at(row);
    return db::fetchAll(m_finance.Connection(),
                        u"SELECT i.itens, i.entsai, i.codigopadrao, i.codprd, i.desprd, i.qtdped, i.undped, i.prcven, i.descitem, i.precototal "
                        "FROM tbContasReceber r JOIN Iteven i ON (i.Numnfi = r.Numnfi AND i.Codloj = r.Codloj AND i.Dtasai = r.Dtanfi "
                        "AND i.Status = 1) WHERE r.Numnfi = ? AND r.Dtavct = ? AND r.Numparc = ? AND r.Codloj = ? AND r.ValParc = ? "
                        "ORDER BY i.itens"_s,
                        {r.value(u"NumLote"_s), db::toDateTime(r.value(u"venc"_s)), r.value(u"Numparc"_s), r.value(u"CodLoj"_s),
                         MoneyOf(r, u"Valor"_s).toDb()});
}

bool CustomerOpenInstalments::SettleAllowed(const QList<int>& selected)
{
    if (selected.isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, u" Você deve selecionar um Título a ser baixado!"_s, finance::Caption());
        return false;
    }
    if (!requestAuthorisation || !requestAuthorisation()) {
        finance::ShowBlocked(u"BAIXAR PAGAMENTO (F8)"_s);
        return false;
    }
    return true;
}

QList<QSqlRecord> CustomerOpenInstalments::SettlementRows(const QList<int>& selectedInOrder) const
{
    QStringList marks;
    QVariantList keys;
    for (int row : selectedInOrder)
        if (row >= 0 && row < m_rows.count()) {
            marks << u"?"_s;
            keys << m_rows.rows.at(row).value(u"idxcr1"_s);
        }
    if (keys.isEmpty())
        return {};
    return fetch(u"AND c1.idxcr1 IN ("_s + marks.join(u", "_s) + u')', keys, false);
}

namespace {

using report::Aggregate;
using report::Row;

report::TextStyle flat(double size, bool bold = false, report::Align a = report::Align::Left)
{
    report::TextStyle s = report::textStyle(size, bold, a);
    s.wrap = false;
    return s;
}

std::function<QString(const Row&)> textOf(const QString& field)
{
    return [field](const Row& r) { return r.text(field); };
}
std::function<QString(const Row&)> dateOf(const QString& field)
{
    return [field](const Row& r) { return finance::ShortDate(r.value(field)); };
}
std::function<QString(const Row&)> amountOf(const QString& field)
{
    return [field](const Row& r) { return r.money(field).format(u"###,###,##0.00"); };
}
std::function<Money(const Row&)> moneyOf(const QString& field)
{
    return [field](const Row& r) { return r.money(field); };
}

} // namespace

report::Layout CustomerOpenInstalments::DueDateList40() const
{
    report::Layout l(u"TfrmRelVencClientes40"_s, QSizeF(79.9, 110.3), true);
    l.documentTitle = u"LISTA DE VENCIMENTOS"_s;
    l.data = m_data.get();
    const QString customer = m_rows.isEmpty() ? m_customer : m_customer + u'-' + m_rows.rows.first().value(u"Nomcli"_s).toString();
    l.title = report::Band(u"title"_s, 17);
    l.title.label(u"lblTitulo"_s, {1, 0, 77, 5}, u"LISTA DE VENCIMENTOS"_s, flat(9, true, report::Align::Center));
    l.title.label(u"lblCliente"_s, {1, 5.5, 77, 4}, customer, flat(7, true));
    const QList<std::tuple<QString, double, double, bool>> heads{{u"LOJA"_s, 1, 7, false},  {u"PEDIDO"_s, 8, 17, false},
                                                                 {u"PRC."_s, 25, 7, false},  {u"VENC."_s, 32, 15, false},
                                                                 {u"DIAS"_s, 47, 8, true},   {u"VLR ABERTO"_s, 56, 22, true}};
    for (const auto& [caption, x, w, right] : heads)
        l.title.label({}, {x, 11, w, 4}, caption, flat(6, true, right ? report::Align::Right : report::Align::Left));
    l.title.rule({1, 15.5, 77, 0});
    l.detail = report::Band(u"detail"_s, 4);
    const report::TextStyle plain = flat(6);
    const report::TextStyle right = flat(6, false, report::Align::Right);
    l.detail.field({}, {1, 0, 7, 4}, textOf(u"CodLoj"_s), plain);
    l.detail.field({}, {8, 0, 17, 4}, textOf(u"NumLote"_s), plain);
    l.detail.field({}, {25, 0, 7, 4}, textOf(u"Numparc"_s), plain);
    l.detail.field({}, {32, 0, 15, 4}, dateOf(u"venc"_s), plain);
    l.detail.field({}, {47, 0, 8, 4}, textOf(u"Dias"_s), right);
    l.detail.field({}, {56, 0, 22, 4}, amountOf(u"saldo"_s), right);
    l.summary = report::Band(u"summary"_s, 6);
    l.summary.rule({1, 0.3, 77, 0});
    l.summary.label({}, {1, 1, 20, 4}, u"TOTAL:"_s, flat(7, true));
    l.summary.aggregate(u"sumSaldo"_s, {46, 1, 32, 4}, Aggregate::Sum, moneyOf(u"saldo"_s), u"###,###,##0.00"_s,
                        flat(7, true, report::Align::Right));
    return l;
}

report::Layout CustomerOpenInstalments::DueDateListA4(const QDateTime& printed) const
{
    report::Layout l(u"TfrmRelVencimentosClientes"_s, QSizeF(297, 210), false);
    l.documentTitle = u"LISTA DE VENCIMENTOS"_s;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_data.get();
    const QString customer = m_rows.isEmpty() ? m_customer : m_customer + u'-' + m_rows.rows.first().value(u"Nomcli"_s).toString();
    l.title = report::Band(u"title"_s, 20);
    l.title.label(u"lblTitulo"_s, {10, 0, 277, 7}, u"LISTA DE VENCIMENTOS"_s, flat(12, true, report::Align::Center));
    l.title.label(u"lblCliente"_s, {10, 8, 180, 5}, customer, flat(9, true));
    l.title.label(u"lblData"_s, {190, 8, 97, 5}, u"EMISSÃO: "_s + printed.toString(u"dd/MM/yyyy hh:mm:ss"_s),
                  flat(8, false, report::Align::Right));
    struct C {
        QString caption, field;
        double x, w;
        int kind;   // 0 text, 1 date, 2 amount
    };
    const QList<C> cols{{u"LOJA"_s, u"CodLoj"_s, 10, 10, 0},          {u"DOC."_s, u"NumLote"_s, 20, 22, 0},
                        {u"PCL."_s, u"Numparc"_s, 42, 9, 0},          {u"VENC."_s, u"venc"_s, 51, 18, 1},
                        {u"DIAS"_s, u"Dias"_s, 69, 10, 0},            {u"VALOR"_s, u"Valor"_s, 79, 24, 2},
                        {u"JUROS"_s, u"TotJuros"_s, 103, 22, 2},      {u"DESCONTO"_s, u"Desconto"_s, 125, 22, 2},
                        {u"PROTESTO"_s, u"Protesto"_s, 147, 22, 2},   {u"VLR PAGO"_s, u"Vlrpag"_s, 169, 24, 2},
                        {u"VLR ABERTO"_s, u"saldo"_s, 193, 24, 2},    {u"JUR. ABERTO"_s, u"JurosAberto"_s, 217, 22, 2},
                        {u"TOT ABERTO"_s, u"TotalAberto"_s, 239, 26, 2}};
    l.detail = report::Band(u"detail"_s, 4.5);
    l.summary = report::Band(u"summary"_s, 7);
    {
        report::Element box;
        box.kind = report::Element::Frame;
        box.rect = {10, 0.5, 277, 5.5};
        box.penWidth = 0.1;
        l.summary.elements << box;
    }
    l.summary.label({}, {11, 1, 30, 4}, u"TOTAL:"_s, flat(8, true));
    for (const C& c : cols) {
        const report::Align a = c.kind == 2 ? report::Align::Right : report::Align::Left;
        l.title.label({}, {c.x, 14, c.w, 4}, c.caption, flat(7, true, a));
        const QRectF at{c.x, 0, c.w, 4};
        if (c.kind == 1)
            l.detail.field({}, at, dateOf(c.field), flat(7));
        else if (c.kind == 2) {
            l.detail.field({}, at, amountOf(c.field), flat(7, false, a));
            l.summary.aggregate({}, {c.x, 1, c.w, 4}, Aggregate::Sum, moneyOf(c.field), u"###,###,##0.00"_s, flat(7, true, a));
        } else
            l.detail.field({}, at, textOf(c.field), flat(7));
    }
    l.title.rule({10, 19, 277, 0});
    return l;
}

// ------------------------------------------------------------------ the receipt

InstalmentSettlement::InstalmentSettlement(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows,
                                           int mode)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_rows(std::move(rows)), m_mode(mode)
{
}

QString InstalmentSettlement::customerName() const
{
    return m_rows.isEmpty() ? QString() : m_rows.first().value(u"Nomcli"_s).toString();
}

void InstalmentSettlement::Open(const QDate& today)
{
    Tparametro& p = m_nucleo.parametro();
    m_parameterRate = p.GetWJXTaxaPadraoparaRecebimentos();
    m_parameterFine = p.GetWJXTaxaMultaParaRecebimentos();
    m_fineRate = m_parameterFine.round2();
    m_finance.OpenPaymentForms();
    m_face = m_open = m_interest = m_fine = m_discount = m_final = m_received = m_remaining = Money();
    m_rate = !m_rows.isEmpty() && m_finance.GetPaymentFormChargesInterest(m_rows.first().value(u"codope"_s).toString())
                 ? m_parameterRate.round2()
                 : Money();
    if (m_mode != 2)
        return;
    for (const QSqlRecord& r : m_rows) {
        const Money value = MoneyOf(r, u"Valor"_s);
        if (MoneyOf(r, u"Vlrpag"_s).isZero()) {
            if (!m_parameterRate.isZero())
                m_interest += MoneyOf(r, u"TotJuros"_s).round2();
            m_fine += !m_parameterFine.isZero() ? MoneyOf(r, u"Protesto"_s).round2() : TdmFinanceiro::RateOf(value, m_fineRate, 100);
            m_open += value;
            m_discount = (MoneyOf(r, u"Desconto"_s) + m_discount).round2();
        } else {
            const Money saldo = MoneyOf(r, u"saldo"_s);
            m_open += saldo;
            const int days = r.value(u"Dias"_s).toInt();
            if (days > 0)
                m_interest += TdmFinanceiro::RateOf(saldo, m_rate, 3000) * days;
        }
        m_face += value;
    }
    recomputeFinal();
    m_received = m_final;
    m_date = today;
    m_rateEditable = !m_parameterRate.isPositive();
}

void InstalmentSettlement::recomputeFinal() { m_final = (m_open + m_interest + m_fine - m_discount).round2(); }

bool InstalmentSettlement::LeaveDate(const QString& text)
{
    const QDate d = finance::DateOfText(text, m_nucleo.parametro().GetGeralPadraoConfigWin());
    if (!d.isValid()) {
        prompts::warning(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
        return false;
    }
    m_date = d;
    return true;
}

void InstalmentSettlement::LeaveRate(const QString& text)
{
    const auto v = finance::AmountOfText(text);
    if (!v || v->isNegative())
        return;
    m_rate = *v;
    Money interest;
    for (const QSqlRecord& r : m_rows) {
        const int days = r.value(u"Dias"_s).toInt();
        if (MoneyOf(r, u"Vlrpag"_s).isZero()) {
            if (!m_parameterRate.isZero() && m_parameterRate.round2() == m_rate)
                interest += MoneyOf(r, u"TotJuros"_s).round2();
            else if (days > 0)
                interest += TdmFinanceiro::RateOf(MoneyOf(r, u"Valor"_s), m_rate, 3000) * days;
            else
                interest += MoneyOf(r, u"TotJuros"_s).round2();
        } else if (days > 0) {
            interest += TdmFinanceiro::RateOf(MoneyOf(r, u"saldo"_s), m_rate, 3000) * days;
        }
    }
    m_interest = interest;
}

void InstalmentSettlement::LeaveInterest(const QString& text)
{
    if (const auto v = finance::AmountOfText(text))
        m_interest = *v;
    recomputeFinal();
    m_received = m_final;
}

void InstalmentSettlement::LeaveFine(const QString& text)
{
    if (const auto v = finance::AmountOfText(text))
        m_fine = *v;
    recomputeFinal();
    m_received = m_final;
}

bool InstalmentSettlement::LeaveDiscount(const QString& text)
{
    const Money typed = finance::AmountOfText(text).value_or(Money());
    bool accepted = true;
    if (!typed.isPositive()) {
        m_discount = Money();
    } else {
        const Money base = m_open + m_interest + m_fine;
        const Money percent = base.isZero() ? Money::fromUnits(100) : (typed.div(base) * 100);
        bool granted = requestAuthorisation && requestAuthorisation();
        if (granted) {
            const QString who = login::session().authoriserName;
            const Money limit = who == LoginController::supportName()
                                    ? Money::fromUnits(100)
                                    : Money::fromDb(db::scalar(m_finance.Connection(), u"SELECT Desconto FROM senhas WHERE se_Nomope = ?"_s, {who}));
            granted = limit >= percent;
        }
        if (granted) {
            m_discount = typed;
        } else {
            prompts::cancelBox(Prompt::Icon::Warning, u"DESCONTO\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"_s,
                               finance::Caption());
            accepted = false;
        }
    }
    recomputeFinal();
    m_received = m_final;
    return accepted;
}

bool InstalmentSettlement::isCardForm(const QString& code) const
{
    for (const QSqlRecord& f : m_finance.qrModoPagamento().rows())
        if (f.value(u"Codope"_s).toString() == code)
            return f.value(u"TipDeb"_s).toInt() != 0 || f.value(u"TipCart"_s).toInt() != 0;
    return false;
}

void InstalmentSettlement::LeavePaymentForm(const QString& code, QString& note)
{
    if (isCardForm(code))
        note = (note + u" Pag. em cartão do Cliente: "_s + customerName()).left(150);
}

void InstalmentSettlement::LeaveReceived(const QString& text)
{
    m_received = finance::AmountOfText(text).value_or(Money());
    if (m_received <= m_final) {
        m_remaining = (m_final - m_received).round2();
    } else {
        noteitems::TfrmTroco& change = noteitems::TfrmTroco::instance();
        change.SetText(u"R$ "_s + (m_received - m_final).format(u"##0.00"));
        change.ShowModal();
        m_received = m_final;
        m_remaining = Money();
    }
    m_okEnabled = true;
}

bool InstalmentSettlement::Confirm(const QString& paymentForm, const QString& document, const QString& note)
{
    m_vouchers.clear();
    if (m_mode != 2)
        return true;
    m_okEnabled = false;
    Tparametro& p = m_nucleo.parametro();
    const bool unified = p.GetECFEmitirReciboPagtoUnificado();
    const QString company = u"00"_s + p.GetIdEstoqueAcabado();
    const QString till = p.GetCaixa();
    QString operatorId;
    tillshifts::OpenShiftField(m_nucleo, 1, company, till, operatorId);
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    Money remFine = m_fine, remDiscount = m_discount, remReceived = m_received;
    const bool hasOpen = !m_open.isZero();
    const Money discountRatio = hasOpen ? m_discount.div(m_open) : Money();
    const Money fineRatio = hasOpen ? m_fine.div(m_open) : Money();
    QString receiptText;
    const QString customer = customerName();
    try {
        db::Transaction tx(m_finance.Connection());
        for (const QSqlRecord& r : m_rows)
            m_finance.RequireInstallmentAsListed({r.value(u"idxcr1"_s).toInt(), r.value(u"Numtit"_s).toString(), r.value(u"Numparc"_s).toString(),
                                                  MoneyOf(r, u"Valor"_s), MoneyOf(r, u"Desconto"_s), MoneyOf(r, u"TotJuros"_s),
                                                  MoneyOf(r, u"Protesto"_s), MoneyOf(r, u"Vlrpag"_s) + MoneyOf(r, u"Vlrpag2"_s),
                                                  r.value(u"status"_s).toInt() == 1});
        for (int i = 0; i < m_rows.size(); ++i) {
            const QSqlRecord& r = m_rows.at(i);
            const bool last = i == m_rows.size() - 1;
            const QString origin = r.value(u"NumLote"_s).toString();
            const QString instalment = r.value(u"Numparc"_s).toString();
            const QString dueText = finance::ShortDate(r.value(u"venc"_s));
            const QString name = r.value(u"Nomcli"_s).toString();
            if (!remReceived.isPositive()) {
                // a row the amount did not reach is logged all the same (the
                // settlement routine logs the rows it settles)
                m_finance.WriteAudit(m_session.system, m_session.user,
                                     u"Baixando Título a receber - Cliente: "_s + name + u" Desc.: "_s + u"PED: "_s + origin + u'/'
                                         + instalment + u" - Venc: "_s + dueText);
            } else {
                const int days = r.value(u"Dias"_s).toInt();
                const Money value = MoneyOf(r, u"Valor"_s);
                const Money discount = last ? RoundDecimals2(remDiscount) : RoundDecimals2(value.mul(discountRatio));
                Money fine, daily, rowInterest, due;
                if (!MoneyOf(r, u"Vlrpag"_s).isZero()) {
                    const Money saldo = MoneyOf(r, u"saldo"_s);
                    fine = last ? RoundDecimals2(remFine) : !m_parameterFine.isZero() ? Money() : RoundDecimals2(value.mul(fineRatio));
                    daily = saldo.mul(m_rate).divInt(3000);
                    rowInterest = days > 0 ? TdmFinanceiro::RateOf(saldo, m_rate, 3000) * days : Money();
                    due = saldo + rowInterest + fine - discount;
                } else {
                    rowInterest = !m_parameterRate.isZero() && m_parameterRate.round2() == m_rate ? MoneyOf(r, u"TotJuros"_s).round2()
                                  : days > 0 ? TdmFinanceiro::RateOf(value, m_rate, 3000) * days
                                             : MoneyOf(r, u"TotJuros"_s).round2();
                    fine = last ? RoundDecimals2(remFine)
                                : !m_parameterFine.isZero() ? MoneyOf(r, u"Protesto"_s).round2() : RoundDecimals2(value.mul(fineRatio));
                    daily = RoundDecimals2(value.mul(m_rate).divInt(3000));
                    due = value + rowInterest + fine - discount;
                }
                const Money applied = remReceived <= due ? RoundDecimals2(remReceived) : RoundDecimals2(due);
                TdmFinanceiro::ReceiptRecord rec;
                rec.paymentDate = m_date;
                rec.movementDate = today;
                rec.amount1 = applied;
                rec.movementAmount = applied;
                rec.discount = RoundDecimals2(discount);
                rec.fine = RoundDecimals2(fine);
                rec.totalInterest = RoundDecimals2(rowInterest);
                rec.dailyInterest = RoundDecimals2(daily);
                rec.monthlyRate = RoundDecimals2(m_rate);
                rec.daysLate = days;
                rec.dueText = dueText;
                rec.instalment = instalment;
                rec.origin = origin;
                rec.customerName = name;
                rec.system = m_session.system;
                rec.responsible = m_session.user;
                rec.paymentForm = paymentForm;
                rec.time = slipTime().left(8);
                rec.cashNote = TdmFinanceiro::StoreReceiptNote(origin, instalment, name);
                rec.chartAccount = r.value(u"IdConta"_s).toString();
                rec.till = till;
                rec.movementType = u"E"_s;
                rec.operatorId = operatorId;
                rec.company = company;
                rec.historyNote = note;
                rec.document1 = document;
                rec.registeredFinance = true;
                m_finance.PostSettlementCashEntries(0, r.value(u"idxcr1"_s).toInt(), rec);
                if (unified) {
                    receiptText += origin + u'/' + instalment + u' ' + applied.format(u"R$ ###,###,##0.00") + u"\r\n"_s;
                } else {
                    Voucher s;
                    s.title = u"COMPROVANTE DE PAGAMENTO"_s;
                    s.operation = name;
                    s.value = applied.format(u"###,###,##0.00");
                    s.reason = u"PAG.PEDIDO: "_s + (origin + u'/' + instalment + u'-' + name).left(90);
                    m_vouchers << s;
                }
                remReceived -= applied;
                remFine -= fine;
                remDiscount -= discount;
            }
        }
        if (unified) {
            Voucher s;
            s.title = u"COMPROVANTE UNIFICADO"_s;
            s.operation = customer;
            s.value = m_received.format(u"###,###,##0.00");
            s.reason = u"PAG.PED(S): "_s + receiptText;
            m_vouchers << s;
        }
        // a card or debit receipt is owed by the card operator, net of its fee
        if (p.GetGerarTituloCartDebito() && isCardForm(paymentForm)) {
            const Money percentage = m_finance.GetPaymentFormPercentage(paymentForm);
            const Money net = m_received.mul(Money::fromUnits(100) - percentage).divInt(100);
            m_finance.CreateSingleInstallmentTitle(company, paymentForm, QString(), document, note, m_date, net);
        }
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        m_vouchers.clear();
        m_okEnabled = true;
        prompts::warning(e.message(), finance::Caption());
        return false;
    } catch (const std::exception& e) {
        m_vouchers.clear();
        m_okEnabled = true;
        prompts::error(u"ERRO!!!\r\n\r\nO RECEBIMENTO NÃO FOI GRAVADO; NENHUMA PARCELA FOI ALTERADA.\r\n\r\n"_s + QString::fromUtf8(e.what()),
                       finance::Caption());
        return false;
    }
    // the vouchers and the remaining instalments once the receipt is kept
    cashreports::CashReports slips(m_nucleo);
    const QString date = today.toString(u"dd/MM/yyyy"_s);
    const QString now = slipTime();
    for (const Voucher& v : m_vouchers)
        slips.PrintCashWithdrawalSupplySlip(p.GetCheckoutColuna() ? 1 : 0, v.title, v.operation, v.value, date, now, v.reason,
                                            u"VISTO CAIXA"_s, u"VISTO GERENTE"_s, p.GetCopiasRecebimentos());
    if (p.GetImprimirParcelasRestantesTituloPago() && !m_rows.isEmpty()
        && m_finance.OpenCustomerPendingInstallments(m_rows.first().value(u"Codcli"_s).toString()) > 0) {
        RowSet pending;
        pending.rows = m_finance.qrLstParcPendentes().rows();
        try {
            const report::Layout l = RemainingInstalments40(pending);
            docoutput::PrintRoll(report::Composite({&l}));
        } catch (const std::exception& e) {
            docoutput::ReportFailure(e);
        }
    }
    m_okEnabled = true;
    return true;
}

report::Layout InstalmentSettlement::RemainingInstalments40(const RowSet& pending) const
{
    m_pendingCopy = std::make_unique<RowSet>(pending);
    m_pendingData = std::make_unique<rolldocs::RowSetData>(*m_pendingCopy);
    report::Layout l(u"TfrmRelParcelasRestantes40"_s, QSizeF(80, 100), true);
    l.documentTitle = u"Parcelas Pendentes"_s;
    l.data = m_pendingData.get();
    l.title = report::Band(u"title"_s, 16);
    l.title.label({}, {1, 0, 78, 5}, u"Parcelas Pendentes"_s, flat(9, true, report::Align::Center));
    l.title.label({}, {1, 5.5, 12, 4}, u"Cliente:"_s, flat(7, true));
    l.title.field(u"lblCliente"_s, {13, 5.5, 66, 4}, textOf(u"Nomcli"_s), flat(7));
    const QList<std::tuple<QString, double, double, bool>> heads{{u"DOC"_s, 1, 18, false},  {u"LOCAL"_s, 19, 10, false},
                                                                 {u"VENC"_s, 29, 16, false}, {u"PCR"_s, 45, 8, false},
                                                                 {u"VLR. ABERTO"_s, 53, 25, true}};
    for (const auto& [caption, x, w, right] : heads)
        l.title.label({}, {x, 10.5, w, 4}, caption, flat(6, true, right ? report::Align::Right : report::Align::Left));
    l.title.rule({1, 15, 78, 0});
    l.detail = report::Band(u"detail"_s, 4);
    l.detail.field({}, {1, 0, 18, 4}, textOf(u"NumLote"_s), flat(6));
    l.detail.field({}, {19, 0, 10, 4}, textOf(u"Codemp"_s), flat(6));
    l.detail.field({}, {29, 0, 16, 4}, textOf(u"Venc"_s), flat(6));
    l.detail.field({}, {45, 0, 8, 4}, textOf(u"NumParc"_s), flat(6));
    l.detail.field({}, {53, 0, 25, 4}, amountOf(u"TotalAberto"_s), flat(6, false, report::Align::Right));
    l.summary = report::Band(u"summary"_s, 6);
    l.summary.rule({1, 0.3, 78, 0});
    l.summary.label({}, {1, 1, 18, 4}, u"TOTAL -->"_s, flat(7, true));
    l.summary.aggregate({}, {19, 1, 18, 4}, Aggregate::Count, moneyOf(u"TotalAberto"_s), u"###,##0"_s, flat(7, true));
    l.summary.aggregate({}, {45, 1, 33, 4}, Aggregate::Sum, moneyOf(u"TotalAberto"_s), u"###,###,##0.00"_s,
                        flat(7, true, report::Align::Right));
    return l;
}

} // namespace receivables
