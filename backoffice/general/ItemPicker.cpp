/*
 * Searches the product register for the item picker and writes the chosen products as lines of one
 * sale note. Ativa_Consulta fills the result rows and puts the current position on the first;
 * AddCurrent then inserts the row at that position and AddAll every row. Both check that the note
 * is still open, ask for confirmation and refuse a product the note already has. Each line is
 * inserted by a statement of its own, with no transaction opened here.
 */
#include "backoffice/general/ItemPicker.h"

#include "backoffice/general/SaleSupport.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace picker {

// Shared by the whole program and returned by reference, so a screen sets the kind by assigning to
// it. It starts as the sale note, the one kind the ItemPicker constructor accepts.
DocumentKind& DocumentScreenKind()
{
    static DocumentKind kind = DocumentKind::SaleNote;
    return kind;
}

} // namespace picker

namespace {

const QString kDuplicate = u"Item Já Lançado na Nota. Favor Alterar Diretamente sua Quantidade."_s;

// A Yes/No question whose default is No; true when Yes was answered.
bool askNoByDefault(const QString& caption, const QString& text)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.defaultYes = false;
    p.caption = caption;
    p.text = text;
    // Any answer other than Yes, whatever closed the question, counts as No.
    return prompts::ask(p).button == PromptAnswer::Button::Yes;
}

bool askInclusion(const QString& text) { return askNoByDefault(u"Inclusão"_s, text); }

} // namespace

ItemPicker::ItemPicker(TNucleo& nucleo, picker::DocumentKind kind, const picker::DocumentKey& document)
    : m_nucleo(nucleo), m_kind(kind), m_document(document)
{
    // Every query and insert below is written for the sale note's tables, so another kind is
    // stopped here and not at the first insert.
    if (kind != picker::DocumentKind::SaleNote)
        throw std::invalid_argument("the item picker serves only the sale note");
}

QStringList ItemPicker::Brands()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    QStringList names;
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Descri FROM Marcas ORDER BY "_s + db::Dialect::of(c).ciOrder(u"Descri"_s)))
        names << r.value(0).toString();
    return names;
}

// Pairs of code and trade name, for suppliers that have both names filled in. The code is what the
// search's supplier filter expects.
QList<QPair<QString, QString>> ItemPicker::Suppliers()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    QList<QPair<QString, QString>> list;
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Codforn, Nomfan FROM tbDistribuidor WHERE RAZSOC IS NOT NULL AND RAZSOC <> '' "
                                               "AND Nomfan IS NOT NULL AND Nomfan <> '' ORDER BY "_s
                                                   + db::Dialect::of(c).ciOrder(u"Nomfan"_s)))
        list.append({r.value(0).toString(), r.value(1).toString()});
    return list;
}

int ItemPicker::Ativa_Consulta(const picker::Filter& filter)
{
    prompts::responder().showWait(QString());
    int n = 0;
    try {
        n = search(filter);
    } catch (...) {
        // The wait display is closed before the exception goes on; otherwise it would stay up over
        // the caller's error message.
        prompts::responder().closeWait();
        throw;
    }
    prompts::responder().closeWait();
    if (n == 0) {
        if (askNoByDefault(u"Pesquisa"_s, u"Produto não Localizado Deseja Cadastrá-lo?"_s)) {
            if (openProductList)
                openProductList();
            // The search runs again after a Yes, so a product registered meanwhile appears at
            // once. This second run has no wait display, and it may still return 0.
            n = search(filter);
        }
    }
    return n;
}

int ItemPicker::search(const picker::Filter& f)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    // Code, description and reference match from their start and are compared in upper case; the
    // brand matches anywhere and as typed. Names, references and sizes beginning with "*" are left
    // out. The coalesce keeps products with no size, since NULL NOT LIKE is not true in SQL and
    // would drop them. The values are bound by position, so a new condition must add its parameter
    // in the same order as its "?".
    QString sql = u"SELECT * FROM VqrFiltroCadastro v WHERE "_s + d.like(u"v.Cod_Produto"_s, u"?"_s) + u" AND "_s
                  + d.like(u"v.Nomlin"_s, u"?"_s) + u" AND "_s + d.like(u"v.Reffab"_s, u"?"_s) + u" AND "_s + d.like(u"v.marca"_s, u"?"_s)
                  + u" AND v.Codloj = ? AND v.Nomlin NOT LIKE '*%' AND v.Reffab NOT LIKE '*%' "
                    "AND coalesce(v.Codtam, '') NOT LIKE '*%'"_s;
    // the texts as typed: their % and _ are no wildcards
    QVariantList params{db::likeStartsWith(f.code.toUpper()), db::likeStartsWith(f.description.toUpper()),
                        db::likeStartsWith(f.reference.toUpper()), db::likeContains(f.brand), m_document.store};
    if (!f.supplier.isEmpty()) {
        // products the supplier has had on its documents
        bool ok = false;
        const int code = f.supplier.trimmed().toInt(&ok);
        // A numeric code is padded to four digits, the form compared with Codcli: "12" becomes
        // "0012", while "12345" stays as it is. Other text is only trimmed.
        const QString supplier = ok ? u"%1"_s.arg(code, 4, 10, QLatin1Char('0')) : f.supplier.trimmed();
        // Items are joined to their header by number, store, status and date together, because
        // document numbers start again and one number alone can name several documents. Status is
        // not restricted, so documents of every kind count.
        sql += u" AND v.Codprd IN (SELECT i.Codprd FROM Iteven i INNER JOIN Notven n ON n.Numnfi = i.Numnfi "
               "AND n.Codloj = i.Codloj AND n.Status = i.Status AND n.Dtanfi = i.DTASAI WHERE n.Codcli = ?)"_s;
        params << supplier;
    }
    if (f.registeredFrom.isValid()) {
        sql += u" AND v.Dtaatu >= ?"_s;
        // From midnight, so the whole of the first day is included. There is no upper limit.
        params << QDateTime(f.registeredFrom, QTime(0, 0));
    }
    sql += u" ORDER BY v.Nomlin, v.Reffab, v.Descor, v.Codtam, v.marca"_s;
    // If the query throws, the previous rows and position remain as they were.
    m_rows = db::fetchAll(c, sql, params);
    m_current = 0;
    return int(m_rows.size());
}

// True when either the coupon or the cancelled flag is set. It reads the flags from the database
// on each call, as another workstation may have changed them, and shows the warning itself, so
// callers only return Refused.
bool ItemPicker::documentLocked()
{
    TdtmProduto products(m_nucleo);
    const TdtmProduto::DocKey k{m_document.store, m_document.number, m_document.date, m_document.status};
    if (products.ReadDocumentCouponFlag(k) == 0 && products.ReadDocumentCancelledFlag(k) == 0)
        return false;
    prompts::warning(u"NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA"_s);
    return true;
}

// The date is compared for equality with the one insertLine writes, so a line stored with another
// time of day would not be found.
bool ItemPicker::alreadyOnNote(const QSqlRecord& row)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    return db::scalar(c,
                      u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Codprd = ? AND DTASAI = ?"_s,
                      {m_document.number, m_document.store, m_document.status, row.value(u"Codprd"_s), m_document.date})
               .toInt()
           > 0;
}

void ItemPicker::insertLine(const QSqlRecord& row)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    // Asked anew for each line, so that in AddAll every insert is numbered after the one before
    // it.
    const int item = SaleSupport(m_nucleo).NextSaleItemNumber(m_document.number, m_document.date, m_document.store,
                                                              m_document.status);
    // A null price is written as zero, never as null.
    const auto money = [&row](const char* name) {
        const QVariant v = row.value(QString::fromLatin1(name));
        return v.isNull() ? Money().toDb() : Money::fromDb(v).toDb();
    };
    const QVariant sale = money("PrecoVenda");
    const QVariant cost = money("PrecoCompra");
    // The 27 values follow the column list by position. A picked item enters with quantity 1 and
    // no discount, so ordered price, sale price and total are the same amount: a product at 25.00
    // gives a total of 25.00. Cost fills both cost columns, and the description is cut to 100
    // characters.
    db::exec(c,
             u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, CODLIN, UND, Undped, Codprd, codigopadrao, DESPRD, "
             "Reffab, Quanti, Qtdped, prccus, PrecoAquisicao, DescItem, Icms, CSTICMS, IPI, MARGEM, origem, destino, "
             "Prcped, PRCVEN, PrecoTotal, entsai) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {m_document.number, m_document.date, m_document.store, m_document.status, item, row.value(u"Codlin"_s),
              row.value(u"Und"_s), row.value(u"Und"_s), row.value(u"Codprd"_s), row.value(u"Cod_Produto"_s),
              row.value(u"Produto"_s).toString().left(100), row.value(u"Reffab"_s), Money::fromUnits(1).toDb(),
              Money::fromUnits(1).toDb(), cost, cost, Money().toDb(), row.value(u"Icms"_s), row.value(u"CSTICMS"_s),
              row.value(u"Ipi"_s), row.value(u"Margem"_s), Money().toDb(), Money().toDb(), sale, sale, sale, u"S"_s});
}

void ItemPicker::showWriteError(const QString& message)
{
    const QString nl = u"\n\r"_s;
    const QString text = u"URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE GRAVAR DADOS\n\rNA TEBELA DE VENDAS.\n\r \n\rERRO:\r\n"_s
                         + message + u"\r\n"_s + u"VERIFIQUE SE OS VALORES DA LISTA DE VENDAS"_s + nl
                         + u"ESTÃO CORRETAMENTE PREENCHIDOS OU "_s + nl + u"SE A CONEXÃO COM O SERVIDOR DO BANCO DE DADOS"_s
                         + nl + u"ESTÁ NO AR."_s + nl + u" "_s + nl + u"EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s;
    prompts::error(text, u"ERRO DE SISTEMA"_s);
}

picker::Outcome ItemPicker::AddCurrent()
{
    // Cleared on every attempt, so a product code is found here only after this call ended in
    // Duplicate.
    m_duplicate.clear();
    if (m_current < 0 || m_current >= m_rows.size())
        return picker::Outcome::NoRow;
    // Outside the try block: a database error while reading the flags reaches the caller as an
    // exception, while one in the duplicate check or the insert is shown and returned as Failed.
    if (documentLocked())
        return picker::Outcome::Refused;
    if (!askInclusion(u"Deseja realmente Inserir este Item na Venda?"_s))
        return picker::Outcome::Declined;
    const QSqlRecord& row = m_rows.at(m_current);
    try {
        if (alreadyOnNote(row)) {
            prompts::warning(kDuplicate);
            m_duplicate = row.value(u"Codprd"_s).toString();
            return picker::Outcome::Duplicate;
        }
        insertLine(row);
    } catch (const std::exception& e) {
        showWriteError(QString::fromUtf8(e.what()));
        return picker::Outcome::Failed;
    }
    return picker::Outcome::Added;
}

picker::Outcome ItemPicker::AddAll()
{
    m_duplicate.clear();
    if (m_rows.isEmpty())
        return picker::Outcome::NoRow;
    if (!askInclusion(u"Deseja realmente Inserir estes Itens na Venda?"_s))
        return picker::Outcome::Declined;
    // Here the flags are read after the confirmation, the reverse of AddCurrent, so a locked note
    // is reported only once the operator has said Yes.
    if (documentLocked())
        return picker::Outcome::Refused;
    for (const QSqlRecord& row : m_rows) {
        try {
            if (alreadyOnNote(row)) {
                prompts::warning(kDuplicate);
                // A duplicate is warned about and skipped, and the walk goes on; unlike
                // AddCurrent, its code is not kept. A product listed twice in the result is caught
                // too, because its first line is already inserted.
                continue;
            }
            insertLine(row);
        } catch (const std::exception& e) {
            showWriteError(QString::fromUtf8(e.what()));
            // The first failure ends the walk. Of five rows with an error on the third, the first
            // two keep their lines and the last two are not tried.
            return picker::Outcome::Failed;
        }
    }
    // Means that the walk reached its end; it is also the result when every row was a duplicate.
    return picker::Outcome::Added;
}
