/*
 * Writes imported text records as new rows for sale notes, items, payments, inventory lines,
 * receivables and cash movements, and passes stock changes to stored procedures. Each import
 * method acts only on operation "I" and otherwise returns false with nothing written. A record
 * goes through insert(), which checks its column names, has valueOf() convert each text to the
 * type the schema catalogue gives, and sends one INSERT; a text that does not fit throws
 * RecordError first. Item and inventory imports also adjust stock, in the same transaction as
 * their row. A note's header has to be imported before its items, because the item import reads
 * the header's flags to decide whether stock moves.
 */
#include "backoffice/sales/SaleNoteRecords.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TextInput.h"
#include "schema/Catalogue.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace salenotes {

namespace {

// The columns a Notven record may carry. insert() takes the names in its SQL from this list, not
// from the record's keys, and refuses a key found neither here nor among its fixed values. A name
// added here must also exist in the schema catalogue, or records that carry it fail in columnOf().
const QStringList kHeaderColumns{
    u"Numnfi"_s, u"NumeroNF"_s, u"HoraEnt"_s, u"Codope"_s, u"Matfun"_s, u"Codloj"_s, u"Codcli"_s, u"Percen"_s, u"Codcai"_s,
    u"Horven"_s, u"Autori"_s, u"Paghor"_s, u"Codcre"_s, u"Atuali"_s, u"Notfis"_s, u"Entope"_s, u"Codven"_s, u"Codcid"_s,
    u"Formpag"_s, u"Venc"_s, u"BCicmsSub"_s, u"VSeguro"_s, u"Vtipi"_s, u"Codtrans"_s, u"C_Frete"_s, u"Placa"_s,
    u"Qtdvolume"_s, u"Especie"_s, u"Marca"_s, u"Numero"_s, u"P_Bruto"_s, u"P_Liquido"_s, u"D_Adicionais"_s, u"Uf_Placa"_s,
    u"Numreq"_s, u"CodAss"_s, u"Codent"_s, u"Emitido"_s, u"Tipo_nota"_s, u"CaixaOpera"_s, u"Codcaixa"_s, u"Selo"_s,
    u"Tipnatureza"_s, u"Entsai"_s, u"Serie"_s, u"SbSerie"_s, u"Toc"_s, u"Terminal"_s, u"HoraEntrega"_s, u"IdEntregador"_s,
    u"EndEntrega"_s, u"BaiEntrega"_s, u"RefEntrega"_s, u"HoraCancel"_s, u"RespCancel"_s, u"MotivCancel"_s, u"Orccli"_s,
    u"Qtdite"_s, u"Numdia"_s, u"Numpar"_s, u"Prepag"_s, u"Notpag"_s, u"Status"_s, u"Cupom"_s, u"Imprimiu"_s, u"Cancelado"_s,
    u"Aprazo"_s, u"Troca"_s, u"Transferencia"_s, u"ValBaseReduz"_s, u"Faturado"_s, u"StatusEntrega"_s, u"Replicado"_s,
    u"Vlrnfi"_s, u"Vlrtab"_s, u"Vlrent"_s, u"Descon"_s, u"Vlrpre"_s, u"BCicms"_s, u"VIcms"_s, u"VIcmsSub"_s, u"Vfrete"_s,
    u"Out_Desp"_s, u"VltNota"_s, u"Icms"_s, u"ValIcmFonte"_s, u"Dtaent"_s, u"Dtanfi"_s, u"Datamov"_s, u"Datafeh"_s,
    u"Dataven"_s, u"DataEntrega"_s, u"DataCancel"_s};

// Numnfi, Codloj, Status and Dtasai do double duty: the item import also uses them to find the
// line's header.
const QStringList kItemColumns{
    u"Numnfi"_s, u"Codprd"_s, u"Codcli"_s, u"Codlin"_s, u"Codtam"_s, u"Desprd"_s, u"Codloj"_s, u"Codrep"_s, u"Codfab"_s,
    u"Atuali"_s, u"Itepag"_s, u"Entsai"_s, u"Und"_s, u"Undped"_s, u"Obs"_s, u"SimboloSubTrib"_s, u"Codigopadrao"_s,
    u"Referencia"_s, u"Reffab"_s, u"Sittrib"_s, u"Numdia"_s, u"Multiplo"_s, u"tpBase"_s, u"Replicado"_s, u"Status"_s,
    u"Itens"_s, u"Prcven"_s, u"Prcped"_s, u"Prctab"_s, u"Quanti"_s, u"Qtdped"_s, u"Percen"_s, u"Icms"_s, u"PrecoTotal"_s,
    u"DescItem"_s, u"SaldoAtual"_s, u"SaldoAnterior"_s, u"Comissao"_s, u"Prccus"_s, u"Dtasai"_s};

const QStringList kPaymentColumns{u"Numnfi"_s, u"Codope"_s,  u"Numreq"_s,   u"Codcaixa"_s,      u"Codban"_s,
                                  u"Numdoc"_s, u"CodCli"_s,  u"Codloj"_s,   u"Agencia"_s,       u"ContaCorrente"_s,
                                  u"Conta"_s,  u"Qtdprc"_s,  u"Numdia"_s,   u"Replicado"_s,     u"Item"_s,
                                  u"Vlrpag"_s, u"Troco"_s,   u"Dtanfi"_s,   u"Dtavct"_s};

// Cod_Produto is not a column of this table, so the inventory import takes it out of the record
// before calling insert().
const QStringList kInventoryColumns{u"C_Inv"_s, u"Dtainv"_s, u"Codemp"_s, u"Codlin"_s, u"Codmod"_s,  u"Codtam"_s,
                                    u"Codprd"_s, u"Qtd"_s,    u"Qtd_sis"_s, u"Und"_s,   u"Prccus"_s, u"Prcven"_s,
                                    u"Desprd"_s, u"Status"_s};

// SegurancaCartao stays out of this list because its import passes it as a fixed value; listed
// here too, it could be named twice in one INSERT.
const QStringList kInstalmentColumns{u"Numnfi"_s,    u"Codloj"_s,         u"Codope"_s,       u"Numparc"_s,     u"Codban"_s,
                                     u"Agencia"_s,   u"Conta"_s,          u"Numdoc"_s,       u"NumLote"_s,     u"NumAutorizacao"_s,
                                     u"NumCartao"_s, u"Observacao"_s,     u"NumeroCartao"_s, u"ValidadeCartao"_s,
                                     u"ValParc"_s,   u"Faturado"_s,       u"Dtanfi"_s,       u"Dtavct"_s};

const QStringList kCashColumns{u"Numdoc"_s,      u"Codemp"_s,   u"Hormov"_s, u"Operador"_s, u"Tipmov"_s,
                               u"Codope"_s,      u"Responsavel"_s, u"CodCaixa"_s, u"Observacao"_s, u"Conta"_s,
                               u"IDOperador"_s,  u"Valor"_s,    u"Dtamov"_s};

// The match is exact: "i" or "I " counts as another operation.
bool isInsert(const QString& operation) { return operation == u"I"_s; }

const schema::ColumnDef& columnOf(const QString& table, const QString& column)
{
    const schema::TableDef* t = schema::Catalogue::current().table(table);
    // An unknown table gives a null column as well, so both cases end in the same error below.
    const schema::ColumnDef* c = t ? t->column(column) : nullptr;
    if (!c)
        throw RecordError(table + u"."_s + column + u": coluna desconhecida"_s);
    return *c;
}

// The quotes make an empty text or stray spaces visible in an error message.
QString quoted(const QString& text) { return u"\""_s + text + u"\""_s; }

// A record's text as a value of its column.
QVariant valueOf(const QString& table, const QString& column, const QString& text)
{
    const schema::ColumnDef& c = columnOf(table, column);
    const QString where = table + u"."_s + c.name + u": "_s;
    // Numbers and dates are read from the trimmed text; text columns are measured and stored with
    // their spaces.
    const QString t = text.trimmed();
    switch (c.type) {
    case db::ColumnType::VarChar:
    case db::ColumnType::Char:
    case db::ColumnType::Text:
        // A length of zero or less in the catalogue means no limit. A text that is too long is
        // refused, not cut.
        if (c.length > 0 && textinput::length(text) > c.length)
            throw RecordError(where + u"o texto "_s + quoted(text) + u" passa de "_s + QString::number(c.length) + u" caracteres"_s);
        return text;
    case db::ColumnType::Integer:
    case db::ColumnType::SmallInt:
    case db::ColumnType::BigInt:
    case db::ColumnType::Bit: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // The range is checked here, before the database sees the number: 40000 passes for an
        // Integer column but is refused for a SmallInt, and a Bit takes just 0 or 1. An empty text
        // fails through ok, so a record without a value must leave the column out.
        const bool fits = c.type == db::ColumnType::Bit        ? (n == 0 || n == 1)
                          : c.type == db::ColumnType::SmallInt ? (n >= -32768 && n <= 32767)
                          : c.type == db::ColumnType::Integer  ? (n >= INT32_MIN && n <= INT32_MAX)
                                                               : true;
        if (!ok || !fits)
            throw RecordError(where + quoted(text) + u" não é um número inteiro válido para a coluna"_s);
        return n;
    }
    case db::ColumnType::Money:
    case db::ColumnType::Float: {
        const std::optional<Money> m = Money::parse(t);
        if (!m)
            throw RecordError(where + quoted(text) + u" não é um número"_s);
        // raw() counts units of 1/Scale, so the division gives back the number itself. Money
        // columns keep the Money value and never pass through a double.
        if (c.type == db::ColumnType::Float)
            return double(m->raw()) / double(Money::Scale);
        return QVariant::fromValue(*m);
    }
    case db::ColumnType::Date:
    case db::ColumnType::DateTime: {
        // the shops write an empty delivery date as "31/12/99"; "30/12/99"
        // stays empty there too (the marker of every other date column:
        // read as a date it would give a delivery on 30/12/1999)
        if (t == RecordImport::EmptyDate()
            || (t == RecordImport::EmptyDeliveryDate() && table.compare(u"Notven"_s, Qt::CaseInsensitive) == 0
                && c.name.compare(u"DataEntrega"_s, Qt::CaseInsensitive) == 0))
            return QVariant(QMetaType(QMetaType::QDateTime));
        // The whole text must match: 05/01/2024 is 5 January, while a time after the date or a
        // year-first order is refused.
        const QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
        if (!d.isValid())
            throw RecordError(where + quoted(text) + u" não é uma data (dd/mm/aaaa)"_s);
        // Dates are stored at the start of their day; the item import builds its one-day search
        // range on that.
        return d.startOfDay();
    }
    default:
        // Other column types get the text as it came, with no check.
        return text;
    }
}

// The record's text of a column (its name in any case); null when the
// record does not carry it.
QString textOf(const RecordImport::Record& r, const QString& column)
{
    // A linear search, because the record's keys may differ in case from the column names used
    // here.
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return QString();
}

// A text as money; empty when it is not a number.
std::optional<Money> moneyOf(const QString& text) { return Money::parse(text.trimmed()); }

// The what argument names the field in the error, as these texts are not tied to a catalogue
// column.
Money requiredMoney(const QString& what, const QString& text)
{
    const std::optional<Money> m = moneyOf(text);
    if (!m)
        throw RecordError(what + u": "_s + quoted(text) + u" não é um número"_s);
    return *m;
}

// Unlike valueOf(), this knows no empty-date markers: a stock movement must have a real date.
QDate requiredDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), u"dd/MM/yyyy"_s);
    if (!d.isValid())
        throw RecordError(u"Data do movimento: "_s + quoted(text) + u" não é uma data (dd/mm/aaaa)"_s);
    return d;
}

// The card number as the receivables keep it: its last four digits.
QString lastFour(const QString& card) { return card.trimmed().right(4); }

} // namespace

RecordImport::RecordImport(TNucleo& nucleo, const QString& user) : m_nucleo(nucleo), m_user(user) {}

// Column names are joined into the SQL text and values are bound to its marks. A fixed column that
// the record also carries is accepted, and the fixed value is the one written, provided the column
// is not in the list as well.
void RecordImport::insert(const QString& table, const QStringList& columns, const Record& r, const QHash<QString, QVariant>& fixed)
{
    // First pass: a key that would not be written raises an error, so a misspelt or new column is
    // not dropped silently.
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        bool known = false;
        for (const QString& c : columns)
            known |= c.compare(it.key(), Qt::CaseInsensitive) == 0;
        for (auto f = fixed.cbegin(); f != fixed.cend() && !known; ++f)
            known = f.key().compare(it.key(), Qt::CaseInsensitive) == 0;
        if (!known)
            throw RecordError(table + u"."_s + it.key() + u": coluna que este registro não grava"_s);
    }
    QStringList names;
    QVariantList values;
    for (const QString& c : columns) {
        // Presence is tested apart from textOf(), whose empty result does not tell a missing
        // column from an empty one. A missing column is left out of the INSERT and falls to the
        // database's default; an empty one goes to valueOf() and may be refused.
        bool present = false;
        for (auto it = r.cbegin(); it != r.cend() && !present; ++it)
            present = it.key().compare(c, Qt::CaseInsensitive) == 0;
        if (!present)
            continue;
        names << c;
        values << valueOf(table, c, textOf(r, c));
    }
    // Fixed values are appended as they are, without the catalogue's type and length checks.
    for (auto f = fixed.cbegin(); f != fixed.cend(); ++f) {
        names << f.key();
        values << f.value();
    }
    QStringList marks;
    // One mark for each name, in the same order as values: two columns give VALUES (?, ?).
    for (int i = 0; i < names.size(); ++i)
        marks << u"?"_s;
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"INSERT INTO "_s + table + u" ("_s + names.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u")"_s, values);
}

// Moves no stock, even for a header that arrives confirmed; that happens line by line in the item
// import.
bool RecordImport::Atualiza_Cadastro_Notven(const QString& operation, const Record& r)
{
    if (!isInsert(operation))
        return false;
    insert(u"Notven"_s, kHeaderColumns, r);
    return true;
}

bool RecordImport::Atualiza_Cadastro_Iteven(const QString& operation, const Record& r)
{
    if (!isInsert(operation))
        return false;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // The row and its stock change belong together: an exception from either one skips the commit.
    db::Transaction t(d);
    insert(u"Iteven"_s, kItemColumns, r);
    // An empty-date marker in Dtasai gives an invalid day; the line is then saved without touching
    // stock.
    const QDateTime day = valueOf(u"Iteven"_s, u"Dtasai"_s, textOf(r, u"Dtasai"_s)).toDateTime();
    const QVariant status = valueOf(u"Iteven"_s, u"Status"_s, textOf(r, u"Status"_s));
    // The half-open range finds the header whatever time its Dtanfi holds: for 05/01/2024 it runs
    // from that midnight up to, but not including, the next one. Status is part of the search, so
    // a note with the same number but another status does not match.
    const auto head = db::fetchOne(d,
                                   u"SELECT Cupom, Cancelado FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? "
                                   "AND Dtanfi >= ? AND Dtanfi < ?"_s,
                                   {textOf(r, u"Numnfi"_s), textOf(r, u"Codloj"_s), status, day, day.addDays(1)});
    // A null Cancelado reads as 0, so it counts as not cancelled. With no header found the line is
    // still inserted, but stock stays as it was.
    const bool confirmed = head && head->value(0).toInt() == 1 && head->value(1).toInt() != 1;
    if (confirmed && day.isValid()) {
        StockAdjustment a;
        const QString sale = textOf(r, u"Prcven"_s), cost = textOf(r, u"Prccus"_s);
        const auto kind = [&a](const QString& movement, const QString& salePrice, const QString& costPrice) {
            a.movement = movement;
            a.salePrice = salePrice;
            a.cost = costPrice;
        };
        // For statuses 2 and 3 the two prices change places: a purchase line with Prcven 6 and
        // Prccus 10 is sent with cost 6 and sale price 10. The sale price must be a number while
        // the cost may be unreadable, so Prccus is mandatory for those lines but not for a sale.
        switch (status.toInt()) {
        case 1: kind(u"VENDA"_s, sale, cost); break;
        case 2: kind(u"TRANSFERENCIA"_s, cost, sale); break;
        case 3: kind(u"COMPRA"_s, cost, sale); break;
        // The movement stays empty, and the test below then skips the stock adjustment.
        default: break;
        }
        if (!a.movement.isEmpty()) {
            a.item = textOf(r, u"Itens"_s);
            a.document = textOf(r, u"Numnfi"_s);
            a.date = textOf(r, u"Dtasai"_s);
            a.quantity = textOf(r, u"Quanti"_s);
            // adjustmentParams() demands a number here, so an empty text would throw.
            a.systemQuantity = u"0"_s;
            a.direction = textOf(r, u"Entsai"_s);
            a.size = textOf(r, u"Codtam"_s);
            a.line = textOf(r, u"Codlin"_s);
            a.internalCode = textOf(r, u"Codigopadrao"_s);
            a.product = textOf(r, u"Codprd"_s);
            a.store = textOf(r, u"Codloj"_s);
            Ajusta_Estoque_Produto(a);
        }
    }
    t.commit();
    return true;
}

bool RecordImport::Atualiza_Cadastro_Pagven(const QString& operation, const Record& r)
{
    if (!isInsert(operation))
        return false;
    insert(u"Notven3"_s, kPaymentColumns, r);
    return true;
}

bool RecordImport::Atualiza_Cadastro_Invent(const QString& operation, const Record& r)
{
    if (!isInsert(operation))
        return false;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    // the internal code serves the stock row only
    Record line = r;
    QString internalCode;
    // insert() would refuse Cod_Produto as unknown, so it is moved out of the copy. erase()
    // already returns the next position, hence the step forward only in the other branch.
    for (auto it = line.begin(); it != line.end();) {
        if (it.key().compare(u"Cod_Produto"_s, Qt::CaseInsensitive) == 0) {
            internalCode = it.value();
            it = line.erase(it);
        } else {
            ++it;
        }
    }
    insert(u"tbInventario02"_s, kInventoryColumns, line);
    // With any other Status the counted line is saved and stock is left alone.
    if (textOf(r, u"Status"_s).trimmed() == u"1"_s) {
        StockAdjustment a;
        a.movement = u"INVENTARIO"_s;
        a.salePrice = textOf(r, u"Prcven"_s);
        a.cost = textOf(r, u"Prccus"_s);
        // The inventory columns hold no item number, and adjustmentParams() requires one.
        a.item = u"1"_s;
        a.document = textOf(r, u"C_Inv"_s);
        a.date = textOf(r, u"Dtainv"_s);
        a.quantity = textOf(r, u"Qtd"_s);
        a.systemQuantity = textOf(r, u"Qtd_sis"_s);
        a.direction = u"A"_s;
        a.size = textOf(r, u"Codtam"_s);
        a.line = textOf(r, u"Codlin"_s);
        a.internalCode = internalCode;
        a.product = textOf(r, u"Codprd"_s);
        // The store is the third and fourth characters of Codemp: "0103" gives "03", and a code of
        // two characters or fewer gives an empty store.
        a.store = textOf(r, u"Codemp"_s).mid(2, 2);
        Ajusta_Estoque_Produto(a);
    }
    t.commit();
    return true;
}

bool RecordImport::Atualiza_Cadastro_MovEstoq(const QString& operation, const StockMovementRecord& m)
{
    if (!isInsert(operation))
        return false;
    const QList<std::pair<QString, QString>> texts{{u"Codemp"_s, m.codemp}, {u"Numdoc"_s, m.numdoc}, {u"Tipdoc"_s, m.tipdoc},
                                                  {u"Codprd"_s, m.codprd}, {u"ObsDoc"_s, m.obsdoc}, {u"NomResp"_s, m.nomresp}};
    // Called only for its checks: the converted value is discarded, and a text too long for its
    // tbMovEstoq column throws before the procedure runs.
    for (const auto& [column, text] : texts)
        valueOf(u"tbMovEstoq"_s, column, text);
    // An invalid date is sent as null and not refused, unlike the dates of a stock adjustment.
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); };
    m_nucleo.conexao().CallProcedure(u"Sp_Insere_Movimento_Estoque"_s,
                                     {{u"Codemp"_s, m.codemp},
                                      {u"Numdoc"_s, m.numdoc},
                                      {u"Dtadoc"_s, date(m.dtadoc)},
                                      {u"Tipdoc"_s, m.tipdoc},
                                      {u"Codprd"_s, m.codprd},
                                      {u"SaldoAnterior"_s, QVariant::fromValue(m.saldoAnterior)},
                                      {u"Quanti"_s, QVariant::fromValue(m.quanti)},
                                      {u"SaldoAtual"_s, QVariant::fromValue(m.saldoAtual)},
                                      {u"ObsDoc"_s, m.obsdoc},
                                      {u"NomResp"_s, m.nomresp},
                                      {u"Dtamov"_s, date(m.dtamov)}});
    return true;
}

bool RecordImport::Atualiza_Cadastro_Faturas(const QString& operation, const Record& r)
{
    if (!isInsert(operation))
        return false;
    // A filtered copy goes to insert(), so the full card number and the security code never reach
    // the INSERT.
    Record kept;
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        const QString k = it.key();
        // The record's security code is dropped here, and the fixed value passed to insert() is
        // written in its place.
        if (k.compare(u"SegurancaCartao"_s, Qt::CaseInsensitive) == 0)
            continue;
        // Both card columns are cut to the last four characters: a number ending in 5678 is kept
        // as 5678, and a shorter text stays whole.
        const bool card = k.compare(u"NumCartao"_s, Qt::CaseInsensitive) == 0 || k.compare(u"NumeroCartao"_s, Qt::CaseInsensitive) == 0;
        kept.insert(k, card ? lastFour(it.value()) : it.value());
    }
    insert(u"tbContasReceber"_s, kInstalmentColumns, kept, {{u"SegurancaCartao"_s, QString()}});
    return true;
}

bool RecordImport::Atualiza_Cadastro_Sangrias(const QString& operation, const Record& r)
{
    if (!isInsert(operation))
        return false;
    insert(u"tbMovCaixaLoja"_s, kCashColumns, r);
    return true;
}

// Turns the adjustment's texts into procedure parameters. Sale price, item, date and both
// quantities must be readable or RecordError is thrown; the cost alone may fail, and then goes as
// null. The person responsible is the user given to the constructor, not a value from the record.
QVariantMap RecordImport::adjustmentParams(const StockAdjustment& a) const
{
    const std::optional<Money> cost = moneyOf(a.cost);
    return {{u"nmMovimento"_s, a.movement},
            {u"PrecoVenda"_s, QVariant::fromValue(requiredMoney(u"Preço de venda"_s, a.salePrice))},
            {u"PrecoCusto"_s, cost ? QVariant::fromValue(*cost) : QVariant()},
            {u"Item"_s, QVariant::fromValue(requiredMoney(u"Item"_s, a.item))},
            {u"idDoc"_s, a.document},
            {u"dtDoc"_s, requiredDate(a.date).startOfDay()},
            {u"Quantidade"_s, QVariant::fromValue(requiredMoney(u"Quantidade"_s, a.quantity))},
            {u"QtdSistema"_s, QVariant::fromValue(requiredMoney(u"Quantidade do sistema"_s, a.systemQuantity))},
            {u"Direcao"_s, a.direction},
            {u"Codtam"_s, a.size},
            {u"Codlin"_s, a.line},
            {u"CodProduto"_s, a.internalCode},
            {u"Codprd"_s, a.product},
            {u"idLoja"_s, a.store},
            {u"nmResponsavel"_s, m_user}};
}

// Opens no transaction of its own; the item and inventory imports call it inside theirs.
void RecordImport::Ajusta_Estoque_Produto(const StockAdjustment& a)
{
    // every text is read before anything is written
    const QVariantMap params = adjustmentParams(a);
    m_nucleo.conexao().CallProcedure(u"Sp_Ajusta_Estoque_Produto"_s, params);
}

// Records a movement whose balances the caller has already worked out; nothing here checks that
// they agree with the quantity. Date and item come as text and throw when unreadable.
bool RecordImport::Atualiza_Movimentacao_Itens(const QString& document, const QString& date, Money newBalance, Money quantity,
                                               Money oldBalance, const QString& movement, const QString& product,
                                               const QString& item, const QString& store)
{
    const QVariantMap params{{u"idDoc"_s, document},
                             {u"dtDoc"_s, requiredDate(date).startOfDay()},
                             {u"SaldoAtual"_s, QVariant::fromValue(newBalance)},
                             {u"Quantidade"_s, QVariant::fromValue(quantity)},
                             {u"SaldoAnterior"_s, QVariant::fromValue(oldBalance)},
                             {u"nmMovimento"_s, movement},
                             {u"Codprd"_s, product},
                             {u"Item"_s, QVariant::fromValue(requiredMoney(u"Item"_s, item))},
                             {u"idLoja"_s, store},
                             {u"nmResponsavel"_s, m_user}};
    // The result is the procedure's own answer: true only for a return value of 1.
    return m_nucleo.conexao().CallProcedure(u"Sp_Registra_Movimento_Item"_s, params).returnValue == 1;
}

} // namespace salenotes
