/*
 * Recomputes the sale figures held in AttendanceState from the session's work lines and turns them
 * into the texts of the totals area. RecalculateSaleTotals refreshes the line-based figures and
 * the exchange mode, lets the customer's automatic discount run on them and ends in ShowTotals,
 * which formats the figures without recomputing them. LoadCustomer fills the customer block that
 * holds the automatic discount flag, so the customer has to be loaded before a recalculation can
 * grant it. Total_Pago refreshes the paid figure on its own, and the change text follows at the
 * next ShowTotals. The remaining methods clear the work tables, keep the shortage list and prepare
 * document values.
 */
#include "attendance/AttendanceTotals.h"
#include "backoffice/general/CurrentSale.h"

#include "attendance/AttendanceState.h"
#include "attendance/QuoteLines.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/AppPaths.h"
#include "pos/TillCore.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

namespace {
// Despite the constant's name a half goes away from zero: r2 turns 1.005 into 1.01 and -1.005 into
// -1.01.
constexpr auto kHalfUp = Money::Rounding::HalfAwayFromZero;
Money r2(Money v) { return v.rounded(2, kHalfUp); }
} // namespace

// The object owns none of its collaborators; it keeps references, so they and the state must
// outlive it.
AttendanceTotals::AttendanceTotals(TNucleo& nucleo, TdtmVenda& venda, Tdmclientes& clientes, QuoteLines& lines,
                                   AttendanceState& state)
    : m_nucleo(nucleo), m_venda(venda), m_clientes(clientes), m_lines(lines), m_state(state)
{
}

// The gross must be fresh before ApplyCustomerDiscount, which takes it as its base, and the texts
// come last. The sale surcharge, the extra surcharge and the paid amount are not recomputed here
// and enter the totals as they stand.
TotalsTexts AttendanceTotals::RecalculateSaleTotals()
{
    SaleFigures& f = m_state.figures;
    const QString& t = m_state.terminal;
    const QString& s = m_state.session;
    f.gross = r2(m_venda.GetCartTotal(t, s, u"S"_s, u"B"_s));
    f.itemDiscounts = r2(m_venda.SumCartDiscounts(t, s, u"S"_s));
    f.itemSurcharges = r2(m_venda.SumCartSurcharges(t, s, u"S"_s));
    // the touch sale nets the returned lines' surcharges out of the sold ones'
    if (m_state.touch)
        f.itemSurcharges = f.itemSurcharges - r2(m_venda.SumCartSurcharges(t, s, u"E"_s));
    // Derived anew at each recalculation: the mode goes on with the first returned line of value
    // and off again once the "E" total is back to zero.
    m_state.exchangeMode = m_venda.GetCartTotal(t, s, u"E"_s, u"B"_s).isPositive();
    // Returned goods lower the sale as a discount and leave the gross alone: 100.00 sold and 30.00
    // returned keep a gross of 100.00, add 30.00 to the item discounts and give a net total of
    // 70.00.
    if (m_state.exchangeMode)
        f.itemDiscounts = f.itemDiscounts + r2(m_venda.GetCartTotal(t, s, u"E"_s, u"L"_s));
    if (m_state.customer.autoDiscount)
        ApplyCustomerDiscount();
    m_state.entryNature = m_state.natureType == u"E";
    return ShowTotals();
}

TotalsTexts AttendanceTotals::ShowTotals()
{
    const SaleFigures& f = m_state.figures;
    const QString mask = u"##,###,###,##0.00"_s;
    TotalsTexts out;
    out.products = f.gross.format(mask);
    out.discount = f.shownDiscount().format(mask);
    out.surcharge = f.shownSurcharge().format(mask);
    out.total = f.netTotal().format(mask);
    // This counts lines, while the next text sums quantities: three pieces on a single line show 1
    // item and 3 units.
    out.items = Money::fromUnits(m_lines.count()).format(u"##,###,###,##0");
    out.units = m_venda.SumCartQuantity(m_state.terminal, m_state.session).format(u"#,##0.###");
    out.change = f.change().format(mask);
    out.paid = f.paid.format(u"##0.00");
    return out;
}

// Input and result both travel through the shared SaleState: the customer and gross are written
// there first, and the discount is read back from it afterwards.
void AttendanceTotals::ApplyCustomerDiscount()
{
    if (m_lines.count() == 0)
        return;
    SaleState& sale = SaleState::instance();
    sale.customerCode = m_state.customer.code;
    sale.saleAmount = m_state.figures.gross;
    SaleSupport support(m_nucleo, sale);
    // The sale discount is replaced only when the call succeeds; otherwise the earlier one stays.
    if (support.SetSaleDiscountAndSurcharge(true, u"V"_s, Money(), m_state.figures.saleSurcharge, m_state.figures.gross))
        m_state.figures.saleDiscount = r2(sale.discount);
}

// With closing day 25 and due day 28, 10 March gives 28 March and 26 March gives 28 April; after
// the closing day in December the result falls in January of the next year.
QDate AttendanceTotals::AgreementDueDate(int closingDay, int dueDay, const QDate& today, const QDate& fallback)
{
    QDate due;
    if (closingDay >= today.day())
        due = QDate(today.year(), today.month(), dueDay);
    else if (today.month() == 12)
        due = QDate(today.year() + 1, 1, dueDay);
    else
        due = QDate(today.year(), today.month() + 1, dueDay);
    // Due day 31 in April makes no valid date, nor does due day 0, which LoadCustomer passes for a
    // customer without a company record.
    return due.isValid() ? due : fallback;
}

// The figures are gathered in a local copy and stored at the end, so an unknown code leaves the
// customer already in the attendance untouched.
bool AttendanceTotals::LoadCustomer(const QString& code)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    // The alias e is the client record that Codass points to: the discount, its automatic flag,
    // the authorisation and the closing and due days come from there, not from the customer's own
    // row. The left joins keep customers without a company or municipality; their missing values
    // read as empty, zero or false.
    const auto row = db::fetchOne(
        db,
        u"SELECT c.Codcli, c.Nomcli, m.UF AS NomeUf, c.Dtacad, c.End1, c.Baidados AS BaiDados, c.Ref1, c.fon1 AS Fon1, c.fon2 AS Fon2, c.Fax, e.Nomcli AS Empresa, "
        "c.Codmat, c.NumeroCartao1, c.NumeroCartao2, c.NumeroCartao3, c.ValidadeCartao1, c.ValidadeCartao2, c.ValidadeCartao3, "
        "c.Diaanv, c.MesAnv AS Mesanv, e.DescAuto, e.Desconto, c.FecConvQuinz, c.PrazoCred, c.ParcCred, e.PedAutorizacao, e.DtaFec, "
        "e.DtaVen, CASE WHEN c.Tipass = 0 THEN 0 ELSE c.Limite END AS Limite, "
        "CASE WHEN c.Carteira = 0 THEN 0 ELSE c.VlrBonus END AS VlrBonus, c.LimiteCred "
        "FROM Clientes c LEFT JOIN Clientes e ON e.Codcli = c.Codass "
        "LEFT JOIN tbMunicipio m ON m.UF = c.idEstado AND m.munic = c.idCidade WHERE c.Codcli = ?"_s,
        {code});
    if (!row)
        return false;
    const QSqlRecord& r = *row;
    auto s = [&](const char* n) { return r.value(QString::fromLatin1(n)).toString().trimmed(); };
    auto mv = [&](const char* n) { return Money::fromDb(r.value(QString::fromLatin1(n))); };
    CustomerFigures c;
    c.code = s("Codcli");
    c.name = s("Nomcli");
    c.state = s("NomeUf");
    c.registered = r.value(u"Dtacad"_s).toDate();
    c.address = s("End1");
    c.district = s("BaiDados");
    c.reference = s("Ref1");
    QStringList phones;
    // Blank numbers are skipped so that no stray slash appears: with Fon2 empty the text is Fon1,
    // a slash and Fax.
    for (const char* n : {"Fon1", "Fon2", "Fax"})
        if (!s(n).isEmpty())
            phones << s(n);
    c.phones = phones.join(u"/"_s);
    c.company = s("Empresa");
    c.memberCode = s("Codmat");
    for (int i = 0; i < 3; ++i) {
        c.cards[i] = r.value(u"NumeroCartao"_s + QString::number(i + 1)).toString();
        c.cardValidity[i] = r.value(u"ValidadeCartao"_s + QString::number(i + 1)).toString();
    }
    c.birthDay = r.value(u"Diaanv"_s).toInt();
    c.birthMonth = r.value(u"Mesanv"_s).toInt();
    c.autoDiscount = r.value(u"DescAuto"_s).toDouble() != 0;
    c.discountPercent = mv("Desconto");
    c.fortnightlyClosing = r.value(u"FecConvQuinz"_s).toInt() != 0;
    c.creditDays = r.value(u"PrazoCred"_s).toInt();
    c.creditInstalments = r.value(u"ParcCred"_s).toInt();
    c.needsAuthorisation = r.value(u"PedAutorizacao"_s).toInt() != 0;
    // The server's date decides both the birthday notice and the due date, so a wrong workstation
    // clock does not matter.
    const QDate today = m_nucleo.GetServerDate();
    // Only the month is compared, so the notice comes on each load during that month. The callback
    // may be unset, and calling an empty std::function would throw.
    if (c.birthMonth == today.month() && birthdayNotice)
        birthdayNotice(c.name, u"%1/%2"_s.arg(c.birthDay, 2, 10, QChar(u'0')).arg(c.birthMonth, 2, 10, QChar(u'0')));
    const QString opened = tillcore::GetOpenShiftField(m_nucleo, 2, u"00"_s + m_state.store, m_nucleo.parametro().GetCaixa());
    // A text that is not a dd/MM/yyyy date gives an invalid QDate, and today then serves as the
    // fallback.
    const QDate opening = QDate::fromString(opened, u"dd/MM/yyyy"_s);
    c.agreementDue = AgreementDueDate(r.value(u"DtaFec"_s).toInt(), r.value(u"DtaVen"_s).toInt(), today, opening.isValid() ? opening : today);
    // The three balances are the amount granted less the amount in use, with no floor at zero: a
    // limit of 500.00 with 620.00 open gives -120.00.
    c.bonusBalance = mv("VlrBonus") - m_clientes.GetBonusBalance(code);
    c.agreementBalance = mv("Limite") - m_clientes.GetOpenAgreementDebt(code);
    c.storeCreditBalance = mv("LimiteCred") - m_clientes.GetOpenStoreCreditDebt(code);
    m_state.customer = c;
    m_state.customerIdentified = true;
    return true;
}

void AttendanceTotals::Limpa_Tabelas_Trabalho()
{
    m_venda.DeleteSessionLines(m_state.terminal, m_state.session);
    m_venda.ClearSessionPayments(m_state.terminal, m_state.session);
    m_venda.ClearSessionTitles(m_state.terminal, m_state.session);
    // Reopened last, so that the line list is read after the deletion.
    m_lines.OpenCartLines();
}

QString AttendanceTotals::Total_Pago()
{
    m_state.figures.paid = m_venda.SumTemporaryPayments(m_state.terminal, m_state.session);
    return m_state.figures.paid.format(u"##0.00");
}

QString AttendanceTotals::Carrega_Imagem_Prevenda()
{
    QString path = m_nucleo.parametro().GetGeralImagemPrevenda();
    // The quotes go before the emptiness test, so a setting holding only a pair of quotes also
    // falls back on the default picture. A setting that names a missing file gives an empty
    // result, not the default.
    path.remove(u'"');
    if (path.isEmpty())
        path = QDir(apppaths::programFolder()).filePath(u"Image/logopre.jpg"_s);
    return QFileInfo::exists(path) ? path : QString();
}

void AttendanceTotals::Registra_Item_Falta(const QString& product, const QString& description, const QString& reference,
                                          Money cost, Money quantity, const QDate& day, const QString& company, const QString& area)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    // the day as a half-open range of the column's own values
    const QDateTime from(day, QTime(0, 0)), to(day.addDays(1), QTime(0, 0));
    // The update and the possible insert form one transaction, so the day's row is changed or
    // created as a unit.
    db::Transaction tx(db);
    const int changed = db::execAffected(db,
                                         u"UPDATE tbFaltas02 SET Quanti = COALESCE(Quanti, 0) + ? WHERE Codprd = ? AND Codemp = ? "
                                         "AND Area = ? AND DtaFalta >= ? AND DtaFalta < ?"_s,
                                         {quantity.toDb(), product, company, area, from, to});
    // No row changed means the product is not yet on that day's list. Shortages of 2 and then 3
    // leave one row of 5, which keeps the description and cost of the first entry.
    if (changed == 0)
        db::exec(db,
                 u"INSERT INTO tbFaltas02 (Codprd, Desprd, Reffab, Codemp, Area, DtaFalta, Quanti, Prccus) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {product, description, reference, company, area, from, quantity.toDb(), cost.toDb()});
    tx.commit();
}

// The result has five pieces whatever the length: 120 characters give 50, 50, 20 and two empty
// pieces, and anything past 250 characters is dropped.
QStringList AttendanceTotals::SplitDescription(const QString& description)
{
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << description.mid(i * 50, 50);
    return out;
}

// This does not exactly undo SplitDescription: a blank goes between all five pieces, even empty
// ones, so 120 characters split and joined come back as 124.
QString AttendanceTotals::JoinDescription(const QStringList& pieces)
{
    QStringList five = pieces.mid(0, 5);
    while (five.size() < 5)
        five << QString();
    return five.join(u" "_s);
}

// The note kind relies on exchangeMode, so the totals must have been recalculated first. The
// returned number comes from the shared current sale, not from the state passed in.
int AttendanceTotals::Prepara_Operacao(const AttendanceState& state, const QDate& workingDate, OperationPresets& presets)
{
    presets.numeroNF.clear();
    presets.selo = u" "_s;
    presets.dtaent = workingDate;
    presets.tipoNota = state.exchangeMode ? u"T"_s : u"P"_s;
    return currentSale().WorkRecord.escolheuCliente ? 1 : 2;
}

} // namespace attendance
