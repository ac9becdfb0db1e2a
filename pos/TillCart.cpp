#include "pos/TillCart.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Dialect.h"
#include "core/StatementCache.h"
#include "core/StepTransaction.h"
#include "core/ProcedureCall.h"
#include "core/Prompt.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "pos/TillSale.h"
#include "core/TextInput.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <QTime>

namespace {

QString rtrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The text cut to its Orc2 column (the widths read once).
QString fitted(const QString& column, const QString& text)
{
    static QHash<QString, int> widths;
    auto it = widths.constFind(column);
    if (it == widths.constEnd()) {
        const int w = textinput::columnWidth(QStringLiteral("Orc2"), column);
        if (w <= 0)
            return text;
        it = widths.insert(column, w);
    }
    return textinput::cut(text, *it);
}

Money money(const QSqlRecord& r, const char* column) { return Money::fromDb(r.value(QString::fromLatin1(column))); }
QString text(const QSqlRecord& r, const char* column) { return r.value(QString::fromLatin1(column)).toString(); }
QVariant m(Money v) { return QVariant::fromValue(v); }

// The values of a product row at the places of the columns a line reads:
// those of a row of values alone where it holds them, a record's copied
// into held.
const QVariant& noValue()
{
    static const QVariant none;
    return none;
}

TillCart::ProductValues valuesAt(const QVariantList& row, const TillCart::ProductPlaces& at)
{
    TillCart::ProductValues values;
    for (int c = 0; c < TillCart::ProductColumns; ++c)
        values[c] = at[c] >= 0 && at[c] < row.size() ? &row.at(at[c]) : &noValue();
    return values;
}

TillCart::ProductValues valuesAt(const QSqlRecord& row, const TillCart::ProductPlaces& at,
                                 std::array<QVariant, TillCart::ProductColumns>& held)
{
    TillCart::ProductValues values;
    for (int c = 0; c < TillCart::ProductColumns; ++c) {
        if (at[c] >= 0)
            held[c] = row.value(at[c]);
        values[c] = &held[c];
    }
    return values;
}

// The product row item entry passes, its values by column.
class ProductFields {
public:
    using Column = TillCart::ProductColumn;
    ProductFields(const TillCart::ProductValues& values, const TillCart::ProductPlaces& at) : m_values(values), m_at(at) {}
    bool has(Column c) const { return m_at[c] >= 0; }
    const QVariant& value(Column c) const { return *m_values[c]; }
    QString text(Column c) const { return value(c).toString(); }
    bool flag(Column c) const { return db::intOf(value(c)) != 0; }
    Money money(Column c) const { return Money::fromDb(value(c)); }

private:
    const TillCart::ProductValues& m_values;
    const TillCart::ProductPlaces& m_at;
};

// The places of a record's columns, found once for the records of one
// shape (the rows of one statement).
const TillCart::ProductPlaces& placesOfShape(const QSqlRecord& r)
{
    thread_local QStringList shape;
    thread_local TillCart::ProductPlaces found;
    bool same = shape.size() == r.count();
    for (int i = 0; same && i < r.count(); ++i)
        same = shape.at(i) == r.fieldName(i);
    if (!same) {
        shape.clear();
        for (int i = 0; i < r.count(); ++i)
            shape << r.fieldName(i);
        found = TillCart::PlacesByName(r);
    }
    return found;
}

QString nowText() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

} // namespace

// ---------------------------------------------------------------- the dialogs

BasePriceEntry::Check BasePriceEntry::check(const QString& typed, QString& rewritten, Money& value)
{
    const std::optional<Money> v = Money::parse(QString(typed).replace(QLatin1Char('.'), QLatin1Char(',')).trimmed());
    if (!v)
        return Check::NotANumber;
    value = *v;
    rewritten = v->format(u"########0.00");
    return v->isZero() ? Check::Zero : Check::Accepted;
}

TillCartDialogs& TillCartDialogs::installed()
{
    static TillCartDialogs d;
    return d;
}

// ---------------------------------------------------------------- the cart

TillCart::TillCart(TNucleo& nucleo, TdtmVenda& venda, Tdm2& carts, TillSale& sale, const QString& terminal, const QString& session)
    : m_nucleo(nucleo), m_venda(venda), m_carts(carts), m_sale(sale), m_terminal(terminal), m_session(session)
{
}

Money TillCart::Round(bool truncate, int places, Money value)
{
    return truncate ? TNucleo::TruncateDecimals(places, value) : nucleo::RoundDecimals(places, value);
}

QDate TillCart::workingDate() const
{
    // the core object's working date: the server's, as last read
    const QDateTime kept = m_nucleo.GetServerDateTime();
    return kept.isValid() ? kept.date() : QDate::currentDate();
}

bool TillCart::truncating() const { return m_nucleo.parametro().GetGeralBalancaTruncarValor() == 1; }

Money TillCart::Round(int places, Money value) const { return Round(truncating(), places, value); }

int TillCart::StatusOfNature(const QString& natureName, int current)
{
    const QString n = natureName.trimmed().left(5).toUpper();
    if (n.isEmpty() || n == u"CAUTE" || n == u"VENDA")
        return 1;
    if (n == u"TRANS")
        return 2;
    if (n == u"COMPR")
        return 3;
    if (n == u"SAIDA")
        return 4;
    if (n == u"ORCAM")
        return 5;
    if (n == u"REQUI")
        return 7;
    return current;
}

QString TillCart::DocumentWord(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("VENDA");
    case 2:
        return QStringLiteral("TRANSF");
    case 3:
        return QStringLiteral("COMPRA");
    case 4:
        return QStringLiteral("SAIDA");
    case 6:
        return QStringLiteral("DEVOLUÇÃO");
    case 7:
        return QStringLiteral("REQUISIÇÃO");
    default:
        return QString();
    }
}

QString TillCart::RegistrationErrorText(const QString& message)
{
    return QStringLiteral("ERRO\r\n\r\nOCORREU O SEGUINTE ERRO NA TENTATIVA DE GRAVAR NOTA DE VENDA:\r\nERRO: ") + message
        + QStringLiteral("\r\n\r\nPOR MEDIDA DE SEGURANÇA ESTA VENDA SERÁ CANCELADA!!!");
}

// The parameters the sale's lines and its item entry read, with the
// loyalty rate of the store's company, in one query; read at the sale's
// first line and kept for it.
const TillLineSettings& TillCart::SaleSettings()
{
    if (m_sale.lineSettings)
        return *m_sale.lineSettings;
    Tparametro& p = m_nucleo.parametro();
    // (the rate of the store as the statement trims it, given with that
    // text: a store the program trims otherwise reads its rate itself)
    static const QString store = QStringLiteral("COALESCE(trim(idEstoqueAcabado), '')");
    static const QString columns =
        QStringLiteral("GeralIncluirMarcaDescVenda, ativaAtacado, verificaCadaItem, GeralBalancaTruncarValor, idEstoqueAcabado, "
                       "modoCaixa, ECFemitirCupomFiscalnoFinal, ECFValorMaximoporItem, permiteEstoqueNegativo, "
                       "tipoPesquisaProduto, GeralBalancaModelo, GeralBalancaPorta, GeralBalancaVelocidade, "
                       "GeralBalancaData, GeralBalancaParidade, GeralBalancaStop, GeralBalancaFluxo, GeralBalancaTimeOut, "
                       "GeralBalancaCodigoComprimento, GeralBalancaCodigoDado, CalcularAcrescimoAutomatico, caixa, "
                       "ECFImprimeIdentificadorSeq, ")
        + store + QStringLiteral(", ") + TdtmEmpresa::LoyaltyRateSql(store);
    const auto r = db::fetchOneKept(m_nucleo.conexao().GetAdoConnection(), p.ParameterSelectSql(columns), p.ParameterKey());
    TillLineSettings s;
    if (r) {
        const auto integer = [&](int i) { return r->value(i).toInt(); };
        s.brandInDescription = integer(0) != 0;
        s.wholesale = integer(1) != 0;
        s.choosePerItem = integer(2) != 0;
        s.truncate = integer(3) == 1;
        s.store = r->value(4).toString().trimmed();
        // as the parameter object reads them: a mode outside 1..4 is 0, a
        // search kind outside 0..4 is 0
        s.mode = integer(5) >= 1 && integer(5) <= 4 ? integer(5) : 0;
        s.issueAtEnd = integer(6) != 0;
        s.maxItemValue = Money::fromDb(r->value(7));
        s.negativeStock = integer(8) != 0;
        s.searchKind = integer(9) >= 0 && integer(9) <= 4 ? integer(9) : 0;
        s.scaleModel = integer(10);
        s.scalePort = integer(11);
        s.scaleSpeed = integer(12);
        s.scaleData = integer(13);
        s.scaleParity = integer(14);
        s.scaleStop = integer(15);
        s.scaleFlow = integer(16);
        bool ok = false;
        const int timeout = r->value(17).toInt(&ok);
        s.scaleTimeout = ok && !r->value(17).isNull() ? timeout : 2000;
        s.labelCodeLength = integer(18);
        s.labelValueKind = integer(19);
        s.rateSurcharge = integer(20) != 0;
        s.storeText = r->value(4).isNull() ? QString() : r->value(4).toString();
        s.till = r->value(21).isNull() ? QString() : r->value(21).toString();
        s.dailyTicket = integer(22) != 0;
    }
    s.loyaltyRate = r && r->value(23).toString() == s.store ? Money::fromDb(r->value(24))
                                                            : TdtmEmpresa(m_nucleo).GetLoyaltyRate(s.store);
    m_sale.lineSettings = s;
    return *m_sale.lineSettings;
}

std::optional<BasePriceAnswer> TillCart::askBasePrice(const QString& title)
{
    if (TillCartDialogs::installed().basePrice)
        return TillCartDialogs::installed().basePrice(title);
    // without the dialog: the value, then the reference, through the
    // message service
    BasePriceAnswer a;
    for (;;) {
        QString typed;
        if (!prompts::input(title, QStringLiteral("&VALOR"), typed))
            return std::nullopt;
        QString rewritten;
        const BasePriceEntry::Check c = BasePriceEntry::check(typed, rewritten, a.value);
        if (c == BasePriceEntry::Check::Accepted)
            break;
        if (c == BasePriceEntry::Check::NotANumber)
            prompts::info(BasePriceEntry::invalidText());
    }
    QString reference;
    if (prompts::input(title, QStringLiteral("&REFERÊNCIA"), reference))
        a.reference = reference.trimmed().toUpper();
    return a;
}

TillCart::ProductPlaces TillCart::PlacesByName(const QSqlRecord& r)
{
    static const char* const names[ProductColumns] = {
        "Codprd",      "Codlin",      "Codtam",      "Cod_Produto", "Servico",       "Nomlin",     "Reffab",      "Nomcor",
        "Marca",       "Und",         "tpBase",      "Formula",     "PrecoVenda",    "PrecoVenda2", "PrecoVenda3", "Promocao",
        "PrecoCampanha", "IdCampanha", "Nomseg",     "VlrComissao", "HasSaleUnits",  "Prccom",     "Icms",
        "CartVersion", "HighestItem"};
    ProductPlaces at;
    for (int c = 0; c < ProductColumns; ++c)
        at[c] = r.indexOf(QString::fromLatin1(names[c]));
    return at;
}

bool TillCart::AppendSaleLine(const QSqlRecord& product, const QString& kind, Money itemDiscount, Money itemSurcharge)
{
    return AppendSaleLine(product, placesOfShape(product), kind, itemDiscount, itemSurcharge);
}

bool TillCart::AppendSaleLine(const QSqlRecord& product, const ProductPlaces& places, const QString& kind, Money itemDiscount,
                              Money itemSurcharge)
{
    std::array<QVariant, ProductColumns> held;
    return appendLine(valuesAt(product, places, held), places, [&] { return product; }, kind, itemDiscount, itemSurcharge);
}

bool TillCart::AppendSaleLine(const QVariantList& product, const QStringList& columns, const ProductPlaces& places,
                              const QString& kind, Money itemDiscount, Money itemSurcharge)
{
    return appendLine(valuesAt(product, places), places, [&] { return recordOf(columns, product); }, kind, itemDiscount,
                      itemSurcharge);
}

bool TillCart::appendLine(const ProductValues& product, const ProductPlaces& places, const std::function<QSqlRecord()>& record,
                          const QString& kind, Money itemDiscount, Money itemSurcharge)
{
    // (what the line reads of the sale's settings: the dialogs below may
    // have them read again)
    struct LineReads {
        bool brandInDescription, wholesale, choosePerItem, truncate;
        Money loyaltyRate;
    };
    const LineReads s = [this] {
        const TillLineSettings& all = SaleSettings();
        return LineReads{all.brandInDescription, all.wholesale, all.choosePerItem, all.truncate, all.loyaltyRate};
    }();
    const ProductFields f(product, places);
    WorkLine l;
    l.troca = kind;
    l.codprd = f.text(pcCodprd).trimmed();
    l.codlin = f.text(pcCodlin);
    l.codtam = f.text(pcCodtam);
    l.codigopadrao = f.text(pcCodProduto);
    l.servico = f.flag(pcServico);
    if (m_sale.couponOpen) {
        QString d = f.text(pcNomlin) + QLatin1Char(' ') + rtrim(f.text(pcReffab));
        if (!rtrim(f.text(pcNomcor)).isEmpty())
            d += QLatin1Char(' ') + rtrim(f.text(pcNomcor));
        if (!f.text(pcCodtam).isEmpty())
            d += QLatin1Char(' ') + f.text(pcCodtam);
        if (s.brandInDescription)
            d += QStringLiteral(" (") + f.text(pcMarca) + QLatin1Char(')');
        l.desprd = textinput::cut(d, 100);
        l.und = l.undped = f.text(pcUnd);
        if (!f.flag(pcTpBase) && !f.flag(pcFormula) && !l.servico) {
            // the price list of the sale: on every line, or once for the cart
            if (s.wholesale && TillCartDialogs::installed().priceList
                && (s.choosePerItem || m_venda.GetLastCartItem(m_terminal, m_session) == 0))
                TillCartDialogs::installed().priceList(record());
            l.price = f.money(pcPrecoVenda);
            l.tipoVenda = QStringLiteral("VAREJO");
            if (m_sale.saleType == u"ATACADO") {
                l.price = f.money(pcPrecoVenda2);
                l.tipoVenda = m_sale.saleType;
            } else if (m_sale.saleType == u"ESPECIAL") {
                l.price = f.money(pcPrecoVenda3);
                l.tipoVenda = m_sale.saleType;
            }
            if (s.truncate)
                l.price = TNucleo::TruncateDecimals(3, l.price);
            const QVariant campaign = f.value(pcPrecoCampanha);
            if (f.flag(pcPromocao) && campaign.isValid() && !campaign.isNull()) {
                l.price = TNucleo::TruncateDecimals(3, Money::fromDb(campaign));
                l.idCampanha = f.text(pcIdCampanha);
                l.tipoVenda = QStringLiteral("CAMPANHA");
            }
        } else {
            const std::optional<BasePriceAnswer> a =
                askBasePrice(f.flag(pcTpBase) ? QStringLiteral("PREÇO DE VENDA") : QStringLiteral("PREÇO DA FÓRMULA"));
            if (!a)
                return false;
            l.price = a->value;
            l.tpBase = true;
            if (!a->reference.isEmpty()) {
                l.desprd = (f.text(pcNomlin) + QLatin1Char(' ') + rtrim(f.text(pcReffab)) + QLatin1Char(' ')
                            + f.text(pcNomcor) + QLatin1Char(' ') + f.text(pcCodtam) + QLatin1Char(' ') + a->reference);
                l.desprd = textinput::cut(l.desprd, 100);
                l.marca = f.text(pcMarca);
                l.departamento = f.text(pcNomseg);
                l.comissao = f.money(pcVlrComissao);
                l.referencia = a->reference;
                l.tipoVenda = QStringLiteral("VAREJO");
            }
        }
    } else {
        // a line of the pre-sale being shown keeps the pre-sale's values
        l.tipoVenda = m_sale.saleType;
        const QSqlRecord line = m_sale.presaleLine.value_or(QSqlRecord());
        l.desprd = text(line, "DESPRD");
        l.und = text(line, "UND");
        l.undped = text(line, "Undped");
        l.idCampanha = f.text(pcIdCampanha);
        l.price = nucleo::RoundDecimals(2, money(line, "PRCVEN"));
    }
    l.multiplo = Money::fromUnits(1);
    // item entry's search tells whether the product has sale units
    const bool hasUnits = !f.has(pcHasSaleUnits) || f.flag(pcHasSaleUnits)
                          || l.codprd != f.text(pcCodprd);
    if (m_sale.couponOpen && !ChooseSaleUnitForLine(l, hasUnits))
        return false;
    const auto r = [&](int places, Money v) { return Round(s.truncate, places, v); };
    l.qtdped = r(3, m_sale.nextItemQuantity);
    l.qtd = r(3, l.qtdped.mul(l.multiplo));
    l.preco1 = l.precoped = r(2, l.price);
    l.ndesc = r(2, itemDiscount);
    l.nacres = r(2, itemSurcharge);
    l.vlrtot = r(2, l.price.mul(l.qtdped) + itemSurcharge - itemDiscount);
    l.precoCusto = r(2, f.money(pcPrccom));
    l.icms = f.money(pcIcms);
    l.idRevendedor = m_sale.resellerCode;
    l.vlrRevenda = nucleo::RoundDecimals(2, f.money(pcPrecoVenda2));
    l.vlrBaseFidelidade = nucleo::RoundDecimals(2, f.money(pcPrecoVenda) - f.money(pcPrecoVenda2));
    l.aliqFidelidade = s.loyaltyRate;
    l.vlrCreditoFidelidade = l.vlrBaseFidelidade.mul(Money::fromUnits(1) - l.aliqFidelidade.div(Money::fromUnits(100)));
    // the cart as the row saw it, when it did: its highest line read with
    // it, or else the one known here when the row saw the version known
    std::optional<CartSeen> seen;
    if (f.has(pcCartVersion) && !f.value(pcCartVersion).isNull()) {
        const qint64 version = f.value(pcCartVersion).toLongLong();
        if (f.has(pcHighestItem) && !f.value(pcHighestItem).isNull())
            seen = CartSeen{version, f.value(pcHighestItem).toInt()};
        else if (version == m_known.version && m_known.highestItem >= 0)
            seen = CartSeen{version, m_known.highestItem};
    }
    writeLine(l, seen);
    m_sale.lineColour = l.tipoVenda == u"CAMPANHA" ? TillSale::LineColour::Campaign
                        : l.troca == u"E"          ? TillSale::LineColour::Returned
                                                   : TillSale::LineColour::Normal;
    m_sale.nextItemQuantity = Money::fromUnits(1);
    return true;
}

void TillCart::writeLine(const WorkLine& l, std::optional<CartSeen> seen)
{
    // numbered after the session's highest line, whatever its kind or state
    // (GetLastCartItem + 1); a session's rows are written by its own till
    // alone (tbSessaoTerminal keeps the session to one running process)
    const QString session = fitted(QStringLiteral("sessao"), m_session);
    const QString terminal = fitted(QStringLiteral("terminal"), m_terminal);
    m_lastLine.reset();
    WorkLine written = l;
    written.troca = fitted(QStringLiteral("troca"), l.troca);
    written.desprd = fitted(QStringLiteral("desprd"), l.desprd);
    written.undped = fitted(QStringLiteral("undped"), l.undped);
    static const QString columns =
        QStringLiteral("INSERT INTO Orc2 (sessao, terminal, item, troca, codcli, codlin, codtam, codprd, codigopadrao, desprd, "
                       "referencia, Marca, Departamento, und, undped, TipoVenda, IdCampanha, qtdped, qtd, Multiplo, Preco1, "
                       "Precoped, nDesc, nAcres, vlrtot, PrecoCusto, icms, Comissao, idRevendedor, VlrRevenda, "
                       "VlrBaseFidelidade, AliqFidelidade, VlrCreditoFidelidade, deletado, tpBase, Servico, Finalizando) ");
    // the values after the number
    static const QString values =
        QStringLiteral("?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0");
    // the line's values after what numbers it (head), each made into its
    // place (the line's texts cut to their columns)
    const QString codprd = fitted(QStringLiteral("codprd"), l.codprd);
    const auto withLine = [&](std::initializer_list<QVariant> head, qsizetype tail) {
        QVariantList b;
        b.reserve(qsizetype(head.size()) + 31 + tail);
        for (const QVariant& v : head)
            b << v;
        b << written.troca << fitted(QStringLiteral("codlin"), l.codlin) << fitted(QStringLiteral("codtam"), l.codtam) << codprd
          << fitted(QStringLiteral("codigopadrao"), l.codigopadrao) << written.desprd
          << fitted(QStringLiteral("referencia"), l.referencia) << fitted(QStringLiteral("Marca"), l.marca)
          << fitted(QStringLiteral("Departamento"), l.departamento) << fitted(QStringLiteral("und"), l.und) << written.undped
          << fitted(QStringLiteral("TipoVenda"), l.tipoVenda) << fitted(QStringLiteral("IdCampanha"), l.idCampanha) << m(l.qtdped)
          << m(l.qtd) << m(l.multiplo) << m(l.preco1) << m(l.precoped) << m(l.ndesc) << m(l.nacres) << m(l.vlrtot)
          << m(l.precoCusto) << m(l.icms) << m(l.comissao) << fitted(QStringLiteral("idRevendedor"), l.idRevendedor)
          << m(l.vlrRevenda) << m(l.vlrBaseFidelidade) << m(l.aliqFidelidade) << m(l.vlrCreditoFidelidade) << QVariant(l.tpBase)
          << QVariant(l.servico);
        return b;
    };
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    QVariant item;
    if (seen) {
        // the number after the highest line the product's row saw, written
        // only while the cart is at the version that row read with it:
        // every write of a line, by any program, moves the version in its
        // own statement, so an unchanged version means an unchanged highest
        // line (and no number to read back). A row of VALUES, which the
        // engine writes straight in (INSERT ... SELECT ... WHERE goes through
        // a temporary table on a table with triggers); a cart at another
        // version fails the statement, which writes nothing. On PostgreSQL
        // the row comes from the version's row by its key, when it has the
        // version (a read of the key costs the server less there than the
        // condition's expression; a cart at another version or without a
        // version's row gets no line)
        static const QString whileSeen = columns + QStringLiteral("VALUES (?, ?, only_if(?, ") + TdtmVenda::CartVersionSql()
                                         + QStringLiteral(" = ?), ") + values + QStringLiteral(")");
        static const QString whileSeenPg = columns + QStringLiteral("SELECT ?, ?, ?, ") + values
                                           + QStringLiteral(" FROM tbVersaoCarrinho v WHERE v.terminal = ? AND v.sessao = ? "
                                                            "AND v.Versao = ?");
        const int next = seen->highestItem + 1;
        if (db::Dialect::of(db).isPostgres()) {
            QVariantList bound = withLine({session, terminal, next}, 3);
            bound << terminal << session << seen->version;
            if (db::runKept(db, whileSeenPg, bound) == 1)
                item = next;
        } else {
            try {
                if (db::runKept(db, whileSeen, withLine({session, terminal, next, terminal, session, seen->version}, 0)) == 1)
                    item = next;
            } catch (const db::Error& e) {
                if (!db::isUnmetCondition(e))
                    throw;
            }
        }
    }
    if (!item.isValid()) {
        // in the statement that writes it
        static const auto numberedOf = [](const db::Dialect& d) {
            return columns + QStringLiteral("VALUES (?, ?, ") + TdtmVenda::CartHighestItemSql(d) + QStringLiteral(" + 1, ") + values
                   + QStringLiteral(") RETURNING item");
        };
        static const QString numberedLite = numberedOf(db::Dialect(db::Engine::SQLite));
        static const QString numberedPg = numberedOf(db::Dialect(db::Engine::PostgreSQL));
        const QString& numbered = db::Dialect::of(db).isPostgres() ? numberedPg : numberedLite;
        item = db::scalarKept(db, numbered, withLine({session, terminal, terminal, session}, 0));
    }
    m_lineAddedTo.reset();
    // (no value: the statement returned no row)
    if (item.isValid()) {
        written.item = item.toInt();
        m_lastLine = written;
        // a line without a product is purged by the next sums: those read
        if (!written.codprd.isEmpty() && m_known.version >= 0) {
            // the line's write is one version more of the cart known, when
            // the cart had the known version before it (which the totals
            // after the line check)
            m_lineAddedTo = m_known.version;
            const TdtmVenda::CartLineValues v{written.item,  written.troca, written.precoped,
                                              written.qtdped, written.vlrtot, written.ndesc,
                                              written.nacres, written.icms,   codprd,
                                              written.qtd};
            m_known.sums.add(v);
            ++m_known.version;
            if (m_known.highestItem >= 0)
                m_known.highestItem = std::max(m_known.highestItem, written.item);
        }
    }
}

void TillCart::DeleteLastSaleLine()
{
    m_lineAddedTo.reset();
    const int last = m_venda.GetLastCartItem(m_terminal, m_session);
    if (last > 0)
        db::exec(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("DELETE FROM Orc2 WHERE terminal = ? AND sessao = ? AND item = ?"),
                 {m_terminal, m_session, last});
}

bool TillCart::ChooseSaleUnitForLine(WorkLine& line, bool hasUnits)
{
    if (!hasUnits || !HasSaleUnits(m_nucleo, line.codprd))
        return true;
    SaleUnitChoice& c = SaleUnitChoice::instance();
    c = SaleUnitChoice();
    if (!TillCartDialogs::installed().saleUnit || !TillCartDialogs::installed().saleUnit(line.codprd) || c.unit.isEmpty())
        return false;
    // the unit and price the line already has: nothing changes
    if (c.unit == line.undped && c.price == line.price)
        return true;
    line.multiplo = c.factor;
    line.undped = c.unit;
    line.comissao = nucleo::RoundDecimals(2, c.commission);
    if (c.price.isPositive())
        line.price = c.price;
    line.vlrtot = line.precoped = nucleo::RoundDecimals(2, line.price);
    return true;
}

void TillCart::ChoosePriceTableForLine(const QString& lineCode)
{
    m_carts.OpenCartLines(m_terminal, m_session);
    if (m_carts.tbOrca().isEmpty())
        return;
    const QSqlRecord current = m_carts.tbOrca().rows.last();
    const auto& show = TillCartDialogs::installed().priceTable;
    ChoosePriceTable(m_nucleo, lineCode, m_nucleo.parametro().GetIdEstoqueAcabado(), current,
                     [&](const QList<PriceTable>& tables) {
                         if (show)
                             show(tables);
                     });
}

// ---------------------------------------------------------------- totals

TdtmVenda::CartKinds TillCart::Calcula_TotalItens()
{
    m_lineAddedTo.reset();
    // a cart that cannot be read totals nothing
    TdtmVenda::CartKinds k;
    qint64 version = -1;
    int highest = -1;
    try {
        k = m_venda.SumCart(m_terminal, m_session, &version, &highest);
        m_known = KnownCart{k, version, highest};
    } catch (const db::Error&) {
        m_known = KnownCart();
        k = TdtmVenda::CartKinds();
    }
    return applyTotals(k);
}

TdtmVenda::CartKinds TillCart::Calcula_TotalItens(qint64 versionBeforeLine)
{
    if (!m_lineAddedTo || *m_lineAddedTo != versionBeforeLine)
        return Calcula_TotalItens();
    // the database held the cart known here when the line was keyed, and
    // the line is the one written since
    m_lineAddedTo.reset();
    return applyTotals(m_known.sums);
}

std::optional<Money> TillCart::KnownProductQuantity(qint64 version, const QString& product)
{
    // a cart not known yet (the sale's first item) is read now, with its
    // version and highest line, which the line then goes on from; the
    // sale's totals stay as they are until the line's
    if (m_known.version < 0) {
        try {
            qint64 known = -1;
            int highest = -1;
            const TdtmVenda::CartKinds k = m_venda.SumCart(m_terminal, m_session, &known, &highest);
            m_known = KnownCart{k, known, highest};
        } catch (const db::Error&) {
            m_known = KnownCart();
        }
    }
    if (m_known.version < 0 || version != m_known.version)
        return std::nullopt;
    return m_known.sums.quantityOf(product);
}

TdtmVenda::CartKinds TillCart::applyTotals(const TdtmVenda::CartKinds& k)
{
    // the rules of the sale's settings, read once for the sale
    const TillLineSettings& s = SaleSettings();
    const bool t = s.truncate;
    m_sale.itemsGrossTotal = Round(t, 2, k.sold.gross);
    m_sale.itemDiscountsTotal = Round(t, 2, k.sold.discounts);
    m_sale.itemSurchargesTotal = Round(t, 2, s.rateSurcharge ? k.sold.rateSurcharges : k.sold.surcharges);
    m_sale.exchangeSale = k.returned.gross.isPositive();
    if (m_sale.exchangeSale)
        m_sale.exchangeTotal = Round(t, 2, k.returned.gross - k.returned.discounts);
    m_sale.itemCount = k.sold.lines;
    return k;
}

// ---------------------------------------------------------------- the document

QString TillCart::ticketText(const QString& store, int status)
{
    if (!SaleSettings().dailyTicket)
        return QString();
    return QStringLiteral("SENHA: ")
        + QString::number(m_venda.NextDailyTicket(store, status, QDate::currentDate())).rightJustified(4, QLatin1Char('0'));
}

TillCart::Registration TillCart::prepareRegistration()
{
    Registration r;
    // the sale's parameters as its first line read them
    const TillLineSettings& s = SaleSettings();
    r.store = s.storeText;
    r.company = QStringLiteral("00") + r.store;
    r.till = s.till;
    // the mode as it stands now (a till switched to pre-sales registers so),
    // read as the parameter object reads it (a mode outside 1..4 is 0), with
    // the configuration flag the finalisation passes on
    Tparametro& p = m_nucleo.parametro();
    const auto now = db::fetchOneKept(m_nucleo.conexao().GetAdoConnection(),
                                      p.ParameterSelectSql(QStringLiteral("modoCaixa, GeralPadraoConfigWin")), p.ParameterKey());
    const int mode = now ? now->value(0).toInt() : 0;
    r.mode = mode >= 1 && mode <= 4 ? mode : 0;
    // a pre-sale brought into a checkout till registers as a pre-sale
    if (m_sale.lineSettings && m_sale.lineSettings->presaleAtCheckout)
        r.mode = 1;
    r.configWin = now ? now->value(1).toInt() : 0;
    // the open shift's operator and opening day, in one read
    const QStringList shift = tillcore::GetOpenShiftFields(m_nucleo, {1, 2}, r.company, r.till);
    r.operatorCode = shift.value(0);
    r.movement = QDate::fromString(shift.value(1), QStringLiteral("dd/MM/yyyy"));
    SaleWorkRecord& nature = currentSale().WorkRecord;
    r.status = StatusOfNature(nature.nomNatureza, m_sale.documentStatus);
    m_sale.documentStatus = r.status;
    if (nature.tipoNatureza != u"E" && nature.seIcmFonte)
        nature.seIcmFonte = false;
    r.truncate = s.truncate;
    r.today = QDate::currentDate();
    r.now = nowText();
    r.ticket = ticketText(r.store, r.status);
    return r;
}

QVariantMap TillCart::headerValues(const Registration& r) const
{
    const SaleWorkRecord& nature = currentSale().WorkRecord;
    const bool t = r.truncate;
    const bool lastAboveBase =
        m_sale.lastItemTotal + m_sale.couponSurcharge - m_sale.couponDiscount - m_sale.itemDiscountsTotal > m_sale.icmsBaseTotal;
    return {
        {QStringLiteral("ValBaseReduz"), lastAboveBase},
        {QStringLiteral("Aprazo"), nature.aprazo == u"S"},
        {QStringLiteral("TipNatureza"), nature.nomNatureza},
        {QStringLiteral("CODOPE"), nature.natureza},
        {QStringLiteral("Transferencia"), nature.seTransferencia},
        {QStringLiteral("Dtamov"), r.movement.isValid() ? QVariant(r.movement) : QVariant()},
        {QStringLiteral("HorVen"), r.now},
        {QStringLiteral("Qtdite"), m_sale.itemCount},
        {QStringLiteral("Codven"), m_sale.salespersonCode},
        {QStringLiteral("Codcai"), r.operatorCode},
        {QStringLiteral("Codcaixa"), r.till},
        {QStringLiteral("InfAdicional4"), QString()},
        {QStringLiteral("InfAdicional5"), r.ticket},
        {QStringLiteral("StatusEntrega"), m_sale.deliveryStatus},
        {QStringLiteral("Tipo"), 1},
        {QStringLiteral("Numpar"), 0},
        {QStringLiteral("BCICMSSUB"), m(Money())},
        {QStringLiteral("VICMSSUB"), m(Money())},
        {QStringLiteral("BcIcms"), m(Money())},
        {QStringLiteral("VICMS"), m(Money())},
        {QStringLiteral("ValIcmFonte"), m(Money())},
        {QStringLiteral("ICMS"), m(Money())},
        {QStringLiteral("Vlrtab"), m(Round(t, 2, m_sale.itemsGrossTotal))},
        {QStringLiteral("Descon"), m(Round(t, 2, m_sale.couponDiscount + m_sale.itemDiscountsTotal))},
        {QStringLiteral("Acrescimo"), m(Round(t, 2, m_sale.couponSurcharge + m_sale.itemSurchargesTotal))},
        {QStringLiteral("Vlrnfi"), m(Round(t, 2, m_sale.documentTotal()))},
        {QStringLiteral("TROCA"), m_sale.exchangeSale},
        {QStringLiteral("CUPOM"), true},
        {QStringLiteral("NumeroNF"), QString()},
        {QStringLiteral("Selo"), QStringLiteral(" ")},
        {QStringLiteral("Dtaent"), r.today},
        {QStringLiteral("DatEntrega"), r.today},
        {QStringLiteral("HorEntrega"), r.now},
        {QStringLiteral("IDEntregador"), QString()},
        {QStringLiteral("TipoVenda"), m_sale.saleType},
        {QStringLiteral("TIPO_NOTA"), m_sale.fiscalPrinterInUse ? QStringLiteral("E") : QStringLiteral("P")},
    };
}

std::optional<QString> TillCart::askExchangeReason()
{
    if (const auto& ask = TillCartDialogs::installed().exchangeReason)
        return ask();
    for (;;) {
        QString typed;
        if (!prompts::input(QStringLiteral("MOTIVO DA TROCA"), QStringLiteral("TIPO: Cortesia"), typed))
            return std::nullopt;
        if (!typed.trimmed().isEmpty())
            return QStringLiteral("CORTESIA - ") + typed;
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("VOCÊ PRECISA INFORMAR UM MOTIVO PARA A TROCA!"));
    }
}

QString TillCart::RegistraNota(const std::function<void(const QString&, int)>& beforeCommit)
{
    const Registration r = prepareRegistration();
    // the operator answers before anything is written
    std::optional<QString> reason;
    if (m_sale.exchangeSale && TillParameters(m_nucleo).GetPedirMotivoTroca())
        reason = askExchangeReason();
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    QString number = m_sale.saleNumber;
    try {
        db::Transaction tx(db);
        if (r.mode == 0 || m_sale.couponOpenedByCommand)
            m_venda.AssignNextDocumentNumber(r.mode, r.store, m_terminal, QString::number(workingDate().year()), r.status, number);
        // the lines read once: the header's loyalty values and the items
        const QList<QSqlRecord> lines = linesForItems(r.store);
        const TdtmVenda::CartLoyalty loyalty = TdtmVenda::CartLoyaltyOf(lines);
        QVariantMap values = headerValues(r);
        values.insert({
            {QStringLiteral("NumNfi"), number},
            {QStringLiteral("Status"), r.status},
            {QStringLiteral("TERMINAL"), m_terminal},
            {QStringLiteral("Dtanfi"), r.today},
            {QStringLiteral("Codass"), m_sale.customerAssociationCode},
            {QStringLiteral("EndEntrega"), QString()},
            {QStringLiteral("BaiEntrega"), QString()},
            {QStringLiteral("RefEntrega"), QString()},
            {QStringLiteral("InfAdicional1"), QString()},
            {QStringLiteral("InfAdicional2"), QString()},
            {QStringLiteral("InfAdicional3"), QString()},
            {QStringLiteral("Codcli"), m_sale.customerCode},
            {QStringLiteral("Codloj"), r.store},
            {QStringLiteral("EMITIDO"), true},
            {QStringLiteral("idRevendedor"), loyalty.reseller},
            {QStringLiteral("VlrRevenda"), m(loyalty.resale)},
            {QStringLiteral("VlrBaseFidelidade"), m(loyalty.base)},
            {QStringLiteral("VlrCreditoFidelidade"), m(loyalty.credit)},
            {QStringLiteral("AliqFidelidade"),
             m(r.store == SaleSettings().store ? SaleSettings().loyaltyRate : TdtmEmpresa(m_nucleo).GetLoyaltyRate(r.store))},
        });
        procedurecall::call(db, QStringLiteral("Sp_Insert_Notven"), values);
        if (reason)
            m_venda.SaveExchangeReason(number, r.store, r.status, r.today, *reason);
        writeItems(number, r.store, r.status, lines);
        if (beforeCommit)
            beforeCommit(number, r.status);
        tx.commit();
    } catch (const std::exception& e) {
        prompts::cancelBox(Prompt::Icon::Error, RegistrationErrorText(db::failureText(e)));
        return QString();
    }
    m_sale.saleNumber = number;
    m_sale.salespersonCode.clear();
    return number;
}

void TillCart::RegistraItens(const QString& number, const QString& store, int status)
{
    writeItems(number, store, status, linesForItems(store));
}

QList<QSqlRecord> TillCart::linesForItems(const QString& store)
{
    // the lines as they are (one without a product still takes its number),
    // by item; the product's purchase price in the store beside each (its
    // stock row is one per store and product)
    return db::fetchAllKept(
        m_nucleo.conexao().GetAdoConnection(),
        QStringLiteral("SELECT o.deletado, o.codprd, o.TipoVenda, o.troca, o.referencia, o.und, o.undped, o.desprd, o.codtam, o.codlin, "
                       "o.codigopadrao, o.qtdped, o.qtd, o.Precoped, o.nDesc, o.nAcres, o.vlrtot, o.icms, o.Comissao, o.Multiplo, "
                       "o.VlrRevenda, o.VlrBaseFidelidade, o.AliqFidelidade, o.VlrCreditoFidelidade, o.Servico, e.PrecoCompra, "
                       "o.idRevendedor FROM Orc2 o LEFT JOIN Estoq e ON e.Codloj = ? AND e.Codprd = o.codprd "
                       "WHERE o.terminal = ? AND o.sessao = ? ORDER BY o.item"),
        {store, m_terminal, m_session});
}

void TillCart::writeItems(const QString& number, const QString& store, int status, const QList<QSqlRecord>& lines)
{
    const bool t = SaleSettings().truncate;
    if (lines.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    enum { deleted, codprd, tipoVenda, troca, referencia, und, undped, desprd, codtam, codlin, codigopadrao, qtdped, qtd, precoped,
           ndesc, nacres, vlrtot, icms, comissao, multiplo, revenda, base, aliquota, credito, servico, cost };
    const auto txt = [](const QSqlRecord& r, int i) { return r.value(i).toString(); };
    const auto amount = [](const QSqlRecord& r, int i) { return Money::fromDb(r.value(i)); };
    TdtmVenda::DocumentItem i;
    i.store = store;
    i.number = number;
    i.status = status;
    i.date = today;
    i.itemPaid = QStringLiteral("S");
    int counter = 1;
    QList<TdtmVenda::DocumentItem> items;
    for (const QSqlRecord& l : lines) {
        if (l.value(deleted).toInt() != 0)
            continue;
        const QString product = txt(l, codprd);
        if (!product.isEmpty()) {
            i.item = counter;
            i.saleType = txt(l, tipoVenda);
            i.inOut = txt(l, troca);
            i.reference = txt(l, referencia);
            i.unit = txt(l, und);
            i.orderUnit = txt(l, undped);
            i.description = txt(l, desprd);
            i.size = txt(l, codtam);
            i.line = txt(l, codlin);
            i.productCode = product;
            i.standardCode = txt(l, codigopadrao);
            i.orderedQuantity = amount(l, qtdped);
            i.quantity = amount(l, qtd);
            i.orderPrice = amount(l, precoped);
            i.salePrice = Round(t, 2, i.orderPrice);
            i.cost = Round(t, 2, amount(l, cost));
            i.discount = Round(t, 2, amount(l, ndesc));
            i.surcharge = Round(t, 2, amount(l, nacres));
            i.total = Round(t, 2, amount(l, vlrtot));
            i.icms = amount(l, icms);
            i.commission = amount(l, comissao);
            i.multiple = amount(l, multiplo);
            i.resellerValue = amount(l, revenda);
            i.loyaltyBase = amount(l, base);
            i.loyaltyRate = amount(l, aliquota);
            i.loyaltyCredit = amount(l, credito);
            i.service = l.value(servico).toInt() != 0;
            items << i;
        }
        ++counter;
    }
    m_venda.InsertDocumentItems(items);
}

QString TillCart::PresaleTakenText(const QString& number)
{
    return QStringLiteral("NOTA JÁ EMITIDA OU CANCELADA: ") + number;
}

QString TillCart::AlreadyRegisteredText(const QString& number)
{
    return QStringLiteral("ESTA VENDA JÁ FOI REGISTRADA NO DOCUMENTO ") + number + QStringLiteral(": ELA NÃO É REGISTRADA NOVAMENTE.");
}

std::optional<TillCart::RegisteredDocument> TillCart::RegisteredCart()
{
    const auto r = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                QStringLiteral("SELECT idDocumento, dtDocumento, tpDocumento FROM Orc2 WHERE terminal = ? AND sessao = ? "
                                               "AND idDocumento IS NOT NULL ORDER BY item LIMIT 1"),
                                {m_terminal, m_session});
    if (!r)
        return std::nullopt;
    RegisteredDocument d;
    d.number = r->value(0).toString();
    d.date = db::toDate(r->value(1));
    d.status = r->isNull(2) ? 1 : r->value(2).toInt();
    return d;
}

void TillCart::RegisterSaleOrder(QString& number, bool replacePresale)
{
    const Registration r = prepareRegistration();
    if (!r.movement.isValid())
        throw db::Error(tillcore::kClosedMovementText);
    const QString user = m_nucleo.GetUserName();
    const QString system = login::session().systemName;
    const bool checkout = r.mode == 0 || (r.mode == 1 && TillParameters(m_nucleo).GetECFPermiteIncluirItemnaPrevenda());

    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    db::Transaction tx(db);
    // any failure leaves through this guard: the steps below (the number,
    // the payments' removal, the routine) take no savepoints of their own
    const db::WholeOrNothing whole(db);
    // a cart a registration marked already is that document's: never a second one
    if (const std::optional<RegisteredDocument> done = RegisteredCart())
        throw db::Error(AlreadyRegisteredText(done->number));
    QString sale = m_sale.saleNumber;
    if (r.mode == 0 || m_sale.couponOpenedByCommand)
        m_venda.AssignNextDocumentNumber(r.mode, r.store, m_terminal, QString::number(workingDate().year()), r.status, sale);
    else if (replacePresale) {
        // the pre-sale's row held until the end: a second till waits here
        // and then finds it issued
        const auto head = db::fetchOne(db,
                                       QStringLiteral("SELECT COALESCE(Cupom, 0), COALESCE(Cancelado, 0) FROM Notven WHERE Numnfi = ? AND "
                                                      "Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?")
                                           + db::Dialect::of(db).forUpdate(),
                                       {sale, r.store, r.status, r.today.startOfDay(), r.today.addDays(1).startOfDay()});
        if (!head || head->value(0).toInt() != 0 || head->value(1).toInt() != 0)
            throw db::Error(PresaleTakenText(sale));
        m_venda.RemoveDocument(r.store, sale, r.status, r.today, user, system, QStringLiteral("PREVENDA REMOVIDA"));
    }
    m_venda.DeleteDocumentPayments(r.store, sale, r.today.startOfDay(), user, system,
                                   QStringLiteral("Exclusão de pagamentos anteriores registrados no Documento:") + sale
                                       + QStringLiteral(";Dt:") + r.today.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(";Lj:")
                                       + r.store);
    QVariantMap values = headerValues(r);
    values.insert({
        {QStringLiteral("idLoja"), r.store},
        {QStringLiteral("idOrigem"), QString()},
        {QStringLiteral("idDestino"), QString()},
        {QStringLiteral("idDoc"), sale},
        {QStringLiteral("nmDoc"), DocumentWord(r.status)},
        {QStringLiteral("tpOperacao"), QStringLiteral("C")},
        {QStringLiteral("dtDoc"), r.today},
        {QStringLiteral("tpDoc"), r.status},
        {QStringLiteral("AjustarPreco"), false},
        {QStringLiteral("AlterarPrecoTodasLojas"), false},
        {QStringLiteral("nmResponsavel"), QString()},
        {QStringLiteral("nmAplicativo"), system},
        {QStringLiteral("idTerminal"), m_terminal},
        {QStringLiteral("idSessao"), m_session},
        {QStringLiteral("PERCEN"), m(Money())},
        {QStringLiteral("Codass"), QString()},
        {QStringLiteral("InfAdicional1"), m_sale.additionalInfo[0]},
        {QStringLiteral("InfAdicional2"), m_sale.additionalInfo[1]},
        {QStringLiteral("InfAdicional3"), m_sale.additionalInfo[2]},
        {QStringLiteral("idCliente"), m_sale.customerCode},
        {QStringLiteral("EMITIDO"), false},
        {QStringLiteral("RespCancel"), QString()},
        {QStringLiteral("Placa"), QString()},
        {QStringLiteral("UF_Placa"), QString()},
        {QStringLiteral("KmVeiculo"), m(Money())},
        {QStringLiteral("EndEntrega"), m_sale.deliveryAddress},
        {QStringLiteral("BaiEntrega"), m_sale.deliveryDistrict},
        {QStringLiteral("RefEntrega"), m_sale.deliveryReference},
        {QStringLiteral("TxEntrega"), m(Money())},
        {QStringLiteral("ObsRecupe"), QString()},
        {QStringLiteral("lPede_Comissao_Vendedor"), false},
        {QStringLiteral("rComissao_Vendedor"), m(Money())},
        {QStringLiteral("ITEPAG"), QString()},
        {QStringLiteral("idpedidodevolvido"), QString()},
        {QStringLiteral("ljpedidodevolvido"), QString()},
        {QStringLiteral("dtpedidodevolvido"), QVariant()},
        {QStringLiteral("Ano"), QString::number(r.today.year())},
        // a pre-sale brought in keeps the delivery it was planned with: a
        // till that adds items registers it anew, and today's date, the
        // time and no deliverer would replace the day promised to the
        // customer
        {QStringLiteral("DatEntrega"), m_sale.deliveryDate.isValid() ? m_sale.deliveryDate : r.today},
        {QStringLiteral("HorEntrega"), m_sale.deliveryTime.isEmpty() ? r.now : m_sale.deliveryTime},
        {QStringLiteral("IDEntregador"), m_sale.delivererCode},
        {QStringLiteral("Checkout"), checkout},
        {QStringLiteral("Prevenda"), !checkout},
        {QStringLiteral("Automatico"), false},
        {QStringLiteral("BaixaEstoque"), true},
    });
    // the cart says what it became (in this transaction, so only with the
    // document), and whether the reseller is credited is read, before the
    // routine: its stock rows stay locked to the commit, so as little as
    // can be follows it
    db::exec(db, QStringLiteral("UPDATE Orc2 SET idDocumento = ?, dtDocumento = ?, tpDocumento = ? WHERE terminal = ? AND sessao = ?"),
             {sale, r.today.startOfDay(), r.status, m_terminal, m_session});
    const bool creditReseller = m_nucleo.parametro().GetGeralCreditoRevendedor();
    bool stockConfirmed = false;
    m_venda.FinalizeDocument(values, r.configWin, &stockConfirmed);
    // a sale's stock confirmed by the routine marks its header issued already
    if (!stockConfirmed || r.status != 1)
        m_venda.MarkDocumentIssued(r.store, sale, r.status, r.today);
    // the reseller's credit of the cart, once with the document
    if (creditReseller && !m_venda.GetCartReseller(m_terminal, m_session).trimmed().isEmpty())
        CreditResellerLoyalty(sale);
    // what paid it is the document's now (read again once committed: the
    // stock rows the stock step locked are held until then)
    m_venda.ClearSessionPayments(m_terminal, m_session, false);
    m_venda.ClearSessionTitles(m_terminal, m_session, false);
    tx.commit();
    m_sale.saleNumber = sale;
    number = sale;
    try {
        m_venda.OpenSessionPayments(m_terminal, m_session);
        m_venda.OpenSessionTitles(m_terminal, m_session);
    } catch (const db::Error&) {
        // the sale is registered: the session's (empty) lists are read
        // again when the payment form opens them
    }
}

void TillCart::CreditResellerLoyalty(const QString& number)
{
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    m_venda.CreditCartResellerLoyalty(QStringLiteral("00") + store, m_terminal, m_session, number, m_sale.customerCode,
                                      workingDate().startOfDay(), m_nucleo.GetUserName(), login::session().systemName);
}
