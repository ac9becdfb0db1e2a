/*
 * Runs the queries behind the small selection dialogs and keeps what the user picked in
 * program-wide objects. The list functions return rows to show; choosing a sale unit or a
 * salesperson passes its permission or password check first and only then copies the row's values
 * into the shared state. The price-table path goes further: the tables are found, the caller's
 * dialog leaves a price in SaleUnitChoice, and that price is written to the Orc2 work line.
 */
#include "backoffice/general/Pickers.h"

#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/Scrambler.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

PrintChoice& PrintChoice::instance()
{
    static PrintChoice c;
    return c;
}

OperatorChoice& OperatorChoice::instance()
{
    static OperatorChoice c;
    return c;
}

SaleUnitChoice& SaleUnitChoice::instance()
{
    static SaleUnitChoice c;
    return c;
}

namespace {

// Shared by the list, the existence test and the SQL condition so that all three look at the same
// rows. The argument becomes part of the SQL text, so it has to be a placeholder or a column
// expression; values are bound separately.
QString saleUnitsOf(const QString& code) { return u" FROM tbConversaoUND WHERE Codigo = "_s + code; }

} // namespace

QList<QSqlRecord> FindSaleUnits(TNucleo& nucleo, const QString& productCode)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    return db::fetchAllKept(c,
                            u"SELECT Codigo, Und, Multiplo, PrecoVenda, Comissao, Senha"_s + saleUnitsOf(u"?"_s) + u" ORDER BY "_s
                                + db::Dialect::of(c).ciOrder(u"Und"_s) + u", Multiplo DESC"_s,
                            {productCode});
}

QString SaleUnitsCondition(const QString& code) { return u"EXISTS (SELECT 1"_s + saleUnitsOf(code) + u')'; }

bool HasSaleUnits(TNucleo& nucleo, const QString& productCode)
{
    // The query selects the constant 1, so a null result can only mean that no row matched.
    return !db::scalarKept(nucleo.conexao().GetAdoConnection(), u"SELECT 1"_s + saleUnitsOf(u"?"_s) + u" LIMIT 1"_s, {productCode})
                .isNull();
}

bool ChooseSaleUnit(const QSqlRecord& unit, const std::function<bool()>& permission, SaleUnitChoice& choice)
{
    // the column is text: a set mark reads 1, "true", "S" or "T"
    const QString mark = unit.value(u"Senha"_s).toString().trimmed().toUpper();
    const bool guarded = mark == u"1"_s || mark == u"TRUE"_s || mark == u"S"_s || mark == u"T"_s;
    // A guarded unit with an empty permission function is refused, because the function is tested
    // before it is called. For an unguarded unit permission is not asked at all. A refusal leaves
    // the earlier choice as it was.
    if (guarded && !(permission && permission()))
        return false;
    choice.unit = unit.value(u"Und"_s).toString();
    choice.factor = Money::fromDb(unit.value(u"Multiplo"_s));
    choice.price = Money::fromDb(unit.value(u"PrecoVenda"_s));
    choice.commission = Money::fromDb(unit.value(u"Comissao"_s));
    return true;
}

std::function<Money(int decimals, Money value)>& PriceChoiceRounding()
{
    static std::function<Money(int, Money)> rounding;
    return rounding;
}

bool ApplyChosenPriceToWorkLine(TNucleo& nucleo, const QSqlRecord& line, Money chosen)
{
    if (chosen <= Money() || chosen == Money::fromDb(line.value(u"Precoped"_s)))
        return false;
    const auto round = PriceChoiceRounding() ? PriceChoiceRounding() : std::function<Money(int, Money)>(nucleo::RoundDecimals);
    const Money quantity = Money::fromDb(line.value(u"qtdped"_s));
    // The total is worked out from the unrounded price, not from Preco1: quantity 3 at 2.345 gives
    // 7.035, stored as 7.04 when halves go up, while 3 times a Preco1 of 2.35 would give 7.05.
    db::exec(nucleo.conexao().GetAdoConnection(),
             u"UPDATE Orc2 SET Precoped = ?, Preco1 = ?, vlrtot = ? WHERE terminal = ? AND sessao = ? AND item = ?"_s,
             {chosen.toDb(), round(2, chosen).toDb(), round(2, quantity.mul(chosen)).toDb(),
              line.value(u"terminal"_s), line.value(u"sessao"_s), line.value(u"item"_s)});
    return true;
}

bool ChoosePriceTable(TNucleo& nucleo, const QString& line, const QString& store, const QSqlRecord& workLine,
                      const std::function<void(const QList<PriceTable>&)>& show, SaleUnitChoice& choice)
{
    const QList<PriceTable> tables = FindPriceTables(nucleo, line, store);
    if (tables.isEmpty())
        return false;
    // Emptied before the dialog opens, so that a price left by an earlier choice cannot reach this
    // line when the user leaves without choosing; ApplyChosenPriceToWorkLine writes nothing for
    // zero.
    choice.price = Money();
    // show has to return only after the user has finished, since the price is read from the choice
    // straight afterwards. It must also fill this same choice object.
    show(tables);
    return ApplyChosenPriceToWorkLine(nucleo, workLine, choice.price);
}

PrintSetup::PrintSetup(int parameterKind, PrintChoice& choice) : m_choice(choice), m_result(parameterKind) {}

PrintSetup PrintSetup::ForTill(PrintChoice& choice)
{
    PrintSetup s(PrintChoice::Cancelled, choice);
    s.m_till = true;
    choice.copies = 1;
    return s;
}

void PrintSetup::show()
{
    if (m_till)
        return;
    m_result = PrintChoice::Cancelled;
    m_choice.kind = PrintChoice::Cancelled;
}

bool PrintSetup::ok(int radioIndex, const QString& copies)
{
    bool isNumber = false;
    // Spaces around the number are accepted. Empty text is no number either, so it gets the
    // message and the copies keep their earlier value.
    const int n = copies.trimmed().toInt(&isNumber);
    m_choice.kind = radioIndex;
    m_result = radioIndex;
    if (!isNumber) {
        prompts::error(u"'"_s + copies + u"' não é um número inteiro válido"_s);
        return false;
    }
    m_choice.copies = n;
    return true;
}

void PrintSetup::fechar()
{
    m_result = PrintChoice::Cancelled;
    m_choice.kind = PrintChoice::Cancelled;
}

void PrintSetup::close()
{
    // Carries the dialog's own result into the shared choice. For the till this is the step that
    // brings the initial 99 there, because neither ForTill nor show writes the kind.
    m_choice.kind = m_result;
}

QList<PriceTable> FindPriceTables(TNucleo& nucleo, const QString& line, const QString& store)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    // The text may be one product's own code and also the line code of others; the CASE puts the
    // exact product first, and Codprd settles the order among the rest.
    const std::optional<QSqlRecord> stock = db::fetchOne(
        c,
        u"SELECT PrecoVenda, PrecoVenda2, PrecoVenda3, PrecoVenda4 FROM Estoq WHERE (Codprd = ? OR Codlin = ?) AND Codloj = ? "
        u"ORDER BY CASE WHEN Codprd = ? THEN 0 ELSE 1 END, Codprd LIMIT 1"_s,
        {line, line, store, line});
    // Without a stock row every price below works out to zero, so the returned list is empty.
    const Money base = stock ? Money::fromDb(stock->value(0)) : Money();
    QList<PriceTable> tables;
    for (const QSqlRecord& r :
         db::fetchAll(c, u"SELECT idTabela, NomeTabela, MargemTabela, SenhaTabela FROM tbTabelaPreco ORDER BY idTabela"_s)) {
        PriceTable t;
        t.id = r.value(0).toInt();
        t.name = r.value(1).toString();
        t.password = r.value(3).toInt() != 0;
        t.price = base + base.percent(Money::fromDb(r.value(2)));
        // Ids 1 to 4 pick columns 0 to 3 of the stock query, so its SELECT order matters: table 2
        // takes PrecoVenda2 and ignores its margin. Other ids keep the marked-up price, where a
        // base of 200.00 with a margin of 10 gives 220.00.
        if (t.id >= 1 && t.id <= 4)
            t.price = stock ? Money::fromDb(stock->value(t.id - 1)) : Money();
        if (t.price > Money())
            tables.append(t);
    }
    return tables;
}

QList<QSqlRecord> OpenSalespeople(TNucleo& nucleo, const QString& systemName, const QString& workstationStore)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    // The inner join drops employees whose Codcar has no row in cCargo. The store is bound as a
    // LIKE pattern, and a NULL Codloj matches no pattern, not even "%%".
    return db::fetchAll(c,
                        u"SELECT F.Codfun, F.Nomfun, F.Nomabv, F.ComissaoVenda, F.CaminhoFoto FROM tbFuncionarios F "
                        "INNER JOIN cCargo C ON (F.Codcar = C.Codcar) WHERE "_s
                            + d.ciLike(u"C.Descar"_s, u"'%VEND%'"_s) + u" AND F.Codloj LIKE ? ESCAPE '\\' ORDER BY "_s
                            + d.ciOrder(u"F.Nomabv"_s),
                        {systemName == u"WJX"_s ? u"%%"_s : workstationStore});
}

bool ChooseSalesperson(TNucleo& nucleo, const QSqlRecord& row, SaleState& state, const QString& deniedText)
{
    bool granted = true;
    if (state.askSalespersonPassword) {
        const QString employee = row.value(u"Codfun"_s).toString();
        // AskSalespersonPassword repeats after a wrong password, so false here means that the user
        // cancelled.
        granted = AskSalespersonPassword([&](const QString& typed) { return SalespersonPasswordMatches(nucleo, employee, typed); });
    }
    // Set here as well because no password is asked when the switch is off, and the session flag
    // would otherwise keep the result of an earlier check.
    login::session().accessGranted = granted;
    if (!granted) {
        Prompt p;
        p.icon = Prompt::Icon::Warning;
        p.buttons = Prompt::Buttons::Cancel;
        p.text = deniedText.isEmpty() ? SalespersonAccessDeniedText() : deniedText;
        prompts::ask(p);
        return false;
    }
    state.salespersonName = row.value(u"Nomabv"_s).toString();
    state.salespersonCode = row.value(u"Codfun"_s).toString();
    // With the switch off, the commission already held in the state is left alone.
    if (state.enterCommission)
        state.salespersonCommission = Money::fromDb(row.value(u"ComissaoVenda"_s));
    return true;
}

void ClearSalesperson(SaleState& state)
{
    state.salespersonCode.clear();
    state.salespersonName.clear();
}

// Operators are picked by the name of their post, like the salespeople, so renaming a post in
// cCargo changes who is listed.
QList<QSqlRecord> OpenOperators(TNucleo& nucleo)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    // operators of every store
    return db::fetchAll(c, u"SELECT F.Codfun, F.Nomfun, F.Nomabv FROM tbFuncionarios F INNER JOIN cCargo C ON (F.Codcar = C.Codcar) "
                           "WHERE "_s
                               + d.ciLike(u"C.Descar"_s, u"'%CAIXA%'"_s) + u" ORDER BY "_s + d.ciOrder(u"F.Nomabv"_s));
}
