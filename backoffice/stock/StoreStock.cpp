/*
 * Holds the prices of one product line in one store while a form edits them, then writes them to
 * every stock row of that line in the store. The constructor loads purchase price, sale price and
 * margin from the selected row; leaving a form field recalculates them. In insert mode the store
 * comes from the user, so ValidateStoreCode must run before storeLeft, which sets the store that
 * Save needs. Save derives the margin again from the two prices and writes rows, date and log in
 * one transaction, unless an edition has put its own writer in place.
 */
#include "backoffice/stock/StoreStock.h"

#include "backoffice/stock/PriceAdjustment.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

namespace {
QString four(Money m) { return m.format(u"0.0000"); }
}

// Only edit mode takes the store from the row. In insert mode it stays empty until storeLeft sets
// it, since the row belongs to the store the product is copied from.
StoreStockEditor::StoreStockEditor(TNucleo& nucleo, Mode mode, const QSqlRecord& row, const QString& line,
                                   PriceFormationValues& values)
    : m_nucleo(nucleo), m_values(values), m_mode(mode), m_row(row), m_line(line)
{
    if (mode == Edit)
        m_store = row.value(u"Codloj"_s).toString();
    m_purchase = Money::fromDb(row.value(u"PrecoCompra"_s));
    m_sale = Money::fromDb(row.value(u"PrecoVenda"_s));
    m_margin = Money::fromDb(row.value(u"Margem"_s));
}

QString StoreStockEditor::rightKey(Mode mode)
{
    return mode == Insert ? u"WJXListaProdutoInserir"_s : u"WJXListaProdutoEditarPrecos"_s;
}

bool StoreStockEditor::MayOpen(TNucleo& nucleo, Mode mode)
{
    return nucleo.conexao().CheckAccessRight(rightKey(mode), login::session().profileCode, true);
}

QString StoreStockEditor::title() const
{
    return m_mode == Insert ? u"INSERINDO PRODUTO"_s : u"EDITANDO PRODUTO"_s;
}

// The length is taken from the text as typed, blanks included, so "1" and "01" pass while " 01" is
// refused with its three characters.
bool StoreStockEditor::ValidateStoreCode(const QString& store)
{
    // Cleared first so that a refused code cannot keep the approval of an earlier one; storeLeft
    // reads this flag.
    m_storeValid = false;
    if (store.trimmed().isEmpty())
        prompts::info(u"A LOJA NÃO PODE SER EM BRANCO"_s);
    else if (store.size() <= 2)
        m_storeValid = true;
    else
        prompts::info(u"CÓDIGO ÍNVALIDO! O CÓDIGO DA LOJA TEM APENAS DOIS CARACTERES"_s);
    return m_storeValid;
}

// Compares with the third and fourth character of the company codes, so the store must already
// have its two digits here.
bool StoreStockEditor::StoreExists(const QString& store)
{
    const int n = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                             u"SELECT count(Codemp) FROM Empresas WHERE substr(Codemp, 3, 2) = ?"_s, {store})
                      .toInt();
    if (n == 0) {
        prompts::warning(u"ESTA LOJA NÃO EXISTE NO CADASTRO DE EMPRESA"_s);
        return false;
    }
    return true;
}

// Returns true without a check in edit mode, and also when ValidateStoreCode has not accepted the
// text, as the user has already had that box.
bool StoreStockEditor::storeLeft(const QString& typed)
{
    if (m_mode != Insert || !m_storeValid)
        return true;
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // "7" becomes "07"; text that is no number, or a negative one, becomes "00" and then has to
    // pass the company check like any other code.
    m_store = ok && n >= 0 ? QString::number(n).rightJustified(2, u'0') : u"00"_s;
    if (!StoreExists(m_store))
        return false;
    // Counts through the products of the line, so one size or colour already stocked in the store
    // is enough to refuse the whole line.
    const int rows = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT count(*) FROM Estoq WHERE Codloj = ? AND Codprd IN (SELECT Codprd FROM Prodto WHERE Codlin = ?)"_s,
                                {m_store, m_line})
                         .toInt();
    if (rows > 0) {
        prompts::warning(u"OPERAÇÃO NÃO PODE SER REALIZADA COM ESTA LOJA,\r\nPOIS A MESMA JÁ POSSUI ESTE PRODUTO CADASTRADO NO SEU ESTOQUE"_s);
        return false;
    }
    return true;
}

void StoreStockEditor::marginLeft()
{
    // A purchase price of 80.00 with a margin of 25 gives a sale price of 100.00.
    m_sale = m_purchase + m_purchase.percent(m_margin);
}

// One writer shared by all editors of the program. It is returned by reference so that an edition
// can assign it; while it is empty, Save uses its own writing.
StoreStockEditor::EditionSave& StoreStockEditor::editionSave()
{
    static EditionSave save;
    return save;
}

void StoreStockEditor::Save()
{
    // The edition's writer replaces everything below, including the price and store checks and the
    // transaction; only the margin it returns is kept.
    if (editionSave()) {
        m_margin = editionSave()(*this);
        return;
    }
    // The margin is a percentage of the purchase price, which is the divisor below.
    if (m_purchase == Money())
        throw ProductError(u"O preço de compra é zero: a margem não pode ser calculada."_s);
    if (m_store.trimmed().isEmpty())
        throw ProductError(u"A LOJA NÃO PODE SER EM BRANCO"_s);
    // Purchase 80.00 and sale 100.00 give (100 - 80) * 100 / 80 = 25. A margin typed but not
    // carried into the sale price is overwritten here.
    m_margin = ((m_sale - m_purchase) * 100).div(m_purchase);
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const QString user = m_nucleo.GetUserName();
    db::Transaction t(c);
    if (m_mode == Insert) {
        // One stock row for each product of the line, with quantity 0 and the same three price
        // values.
        db::exec(c,
                 u"INSERT INTO Estoq (Codloj, Codlin, Cod_Produto, Codprd, Atual, PrecoCompra, Margem, PrecoVenda) "
                 "SELECT ?, Codlin, Cod_Produto, Codprd, 0, ?, ?, ? FROM Prodto WHERE Codlin = ?"_s,
                 {m_store, m_purchase.toDb(), m_margin.toDb(), m_sale.toDb(), m_line});
        db::exec(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codlin = ?"_s, {QDate::currentDate().startOfDay(), m_line});
        TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user,
                                             u"Realizando Inserção de Produto na Estoque - CodLoja: "_s + m_store
                                                 + u" Linha: "_s + m_line + u';' + four(m_purchase) + u';' + four(m_margin)
                                                 + u';' + four(m_sale));
    } else {
        // The old prices must be read before the update replaces them. The first product by bar
        // code stands for the whole line in the price log.
        const std::optional<QSqlRecord> old = db::fetchOne(
            c, u"SELECT PrecoVenda, PrecoVenda2 FROM Estoq WHERE Codlin = ? AND Codloj LIKE ? ESCAPE '\\' ORDER BY Codprd LIMIT 1"_s,
            {m_line, m_store});
        // Without a stock row the old prices count as zero, so a sale price other than zero is
        // logged as a change.
        const Money oldRetail = old ? Money::fromDb(old->value(0)) : Money();
        const Money oldWholesale = old ? Money::fromDb(old->value(1)) : Money();
        db::exec(c,
                 u"UPDATE Estoq SET PrecoCompra = ?, Margem = ?, PrecoVenda = ? WHERE Codloj = ? "
                 "AND Codprd IN (SELECT Codprd FROM Prodto WHERE Codlin = ?)"_s,
                 {m_purchase.toDb(), m_margin.toDb(), m_sale.toDb(), m_store, m_line});
        db::exec(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codlin = ?"_s, {m_nucleo.GetServerDate().startOfDay(), m_line});
        // The form does not touch the wholesale price, so the log gets the old value for both
        // before and after.
        if (oldRetail != m_sale)
            TdtmProduto(m_nucleo).LogPriceChange(m_row.value(u"Codloj"_s).toString(), m_row.value(u"Cod_Produto"_s).toString(),
                                                 m_row.value(u"codprd"_s).toString(), m_line, m_line, user, oldRetail, m_sale,
                                                 oldWholesale, oldWholesale);
        TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user,
                                             u"Realizando Ajuste de Preço no Estoque da Loja: "_s + m_store + u"; Linha: "_s
                                                 + m_line + u"; prcCusto:"_s + four(m_purchase) + u"; Margem:"_s
                                                 + four(m_margin) + u"; prcVenda:"_s + four(m_sale));
    }
    t.commit();
}

bool StoreStockEditor::preparePriceFormation()
{
    return StartPriceFormation(m_values, m_purchase, m_sale);
}

// An unconfirmed price formation leaves the editor's prices as they were. A confirmed one changes
// them in memory only; Save still has to write them.
void StoreStockEditor::priceFormationClosed()
{
    if (!m_values.confirmed)
        return;
    m_purchase = m_values.purchasePrice;
    m_sale = m_values.salePrice;
    m_margin = m_values.markup;
}
