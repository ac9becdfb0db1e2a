#include "nfe/TdmNFe.h"
#include "core/SystemTexts.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "nfce/TdmNFCe.h"
#include "nfe/NFeSettings.h"

#include <QFile>
#include <QSqlField>
#include <QStringDecoder>

#include <utility>

namespace nfe {

namespace {

// A text bound for a column that takes no NULL.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

QDateTime midnight(const QDate& d)
{
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(midnight(d)) : QVariant(QMetaType(QMetaType::QDateTime));
}

RowSet rowSet(QList<QSqlRecord> rows)
{
    RowSet r;
    r.rows = std::move(rows);
    r.first();
    return r;
}

// The situations under which a stored number may be given again: a note
// never sent, or one the tax authority refused.
bool reusableSituation(const QString& situation)
{
    const QString s = situation.trimmed();
    return s.isEmpty() || s.compare(QStringLiteral("VALIDADA"), Qt::CaseInsensitive) == 0
        || s.startsWith(QStringLiteral("Rejeicao"), Qt::CaseInsensitive) || s.startsWith(QStringLiteral("Rejeição"), Qt::CaseInsensitive);
}

const QString kItemColumns = QStringLiteral(
    "IdxNfe, Doc_emit, Ser_NFe, Num_NFe, Item, Codigo, Barras, Descricao, Und, NCM, Qtd, Valor, Total, Icms, Ipi, Pis, Cofins, "
    "Iss, CSTOrigem, CSTIcms, CSTIpi, CSTPis, CSTCofins, Csosn, CFOP, RedBase, VICMSSUB, VFRETE, VSEGURO, OUT_DESP, ValorIcms, "
    "ValorIpi, ValorPis, ValorCofins, ValorIss, PercDesc, ValorDesc, ValorAcrescimo, FreteItem, SeguroItem, OutDespItem, "
    "DescontoTotal, TpDesc, diNumero, diData, diLocalDesembaraco, diDataDesembaraco, codfabDI, adiDI, seqadiDI, vDescDI");

QVariantList itemValues(const TempItem& r)
{
    return {0,
            text(r.docEmit),
            text(r.serie),
            text(r.numero),
            r.item,
            text(r.codigo),
            text(r.barras),
            text(r.descricao),
            text(r.und),
            text(r.ncm),
            r.qtd.toDb(),
            r.valor.toDb(),
            r.total.toDb(),
            r.icms.toDb(),
            r.ipi.toDb(),
            r.pis.toDb(),
            r.cofins.toDb(),
            r.iss.toDb(),
            text(r.cstOrigem),
            text(r.cstIcms),
            text(r.cstIpi),
            text(r.cstPis),
            text(r.cstCofins),
            text(r.csosn),
            text(r.cfop),
            r.redBase.toDb(),
            r.vIcmsSub.toDb(),
            r.vFrete.toDb(),
            r.vSeguro.toDb(),
            r.outDesp.toDb(),
            r.valorIcms.toDb(),
            r.valorIpi.toDb(),
            r.valorPis.toDb(),
            r.valorCofins.toDb(),
            r.valorIss.toDb(),
            r.percDesc.toDb(),
            r.valorDesc.toDb(),
            r.valorAcrescimo.toDb(),
            r.freteItem.toDb(),
            r.seguroItem.toDb(),
            r.outDespItem.toDb(),
            r.descontoTotal.toDb(),
            text(r.tpDesc),
            text(r.diNumero),
            dateValue(r.diData),
            text(r.diLocalDesembaraco),
            dateValue(r.diDataDesembaraco),
            text(r.codfabDI),
            text(r.adiDI),
            text(r.seqadiDI),
            r.vDescDI.toDb()};
}

} // namespace

TempItem TempItem::fromRecord(const QSqlRecord& r)
{
    auto s = [&](const char* f) { return r.value(QString::fromLatin1(f)).toString(); };
    auto m = [&](const char* f) { return Money::fromDb(r.value(QString::fromLatin1(f))); };
    TempItem t;
    t.item = r.value(QStringLiteral("Item")).toInt();
    t.docEmit = s("Doc_emit");
    t.serie = s("Ser_NFe");
    t.numero = s("Num_NFe");
    t.codigo = s("Codigo");
    t.barras = s("Barras");
    t.descricao = s("Descricao");
    t.und = s("Und");
    t.ncm = s("NCM");
    t.qtd = m("Qtd");
    t.valor = m("Valor");
    t.total = m("Total");
    t.icms = m("Icms");
    t.ipi = m("Ipi");
    t.pis = m("Pis");
    t.cofins = m("Cofins");
    t.iss = m("Iss");
    t.cstOrigem = s("CSTOrigem");
    t.cstIcms = s("CSTIcms");
    t.cstIpi = s("CSTIpi");
    t.cstPis = s("CSTPis");
    t.cstCofins = s("CSTCofins");
    t.csosn = s("Csosn");
    t.cfop = s("CFOP");
    t.redBase = m("RedBase");
    t.vIcmsSub = m("VICMSSUB");
    t.vFrete = m("VFRETE");
    t.vSeguro = m("VSEGURO");
    t.outDesp = m("OUT_DESP");
    t.valorIcms = m("ValorIcms");
    t.valorIpi = m("ValorIpi");
    t.valorPis = m("ValorPis");
    t.valorCofins = m("ValorCofins");
    t.valorIss = m("ValorIss");
    t.percDesc = m("PercDesc");
    t.valorDesc = m("ValorDesc");
    t.valorAcrescimo = m("ValorAcrescimo");
    t.freteItem = m("FreteItem");
    t.seguroItem = m("SeguroItem");
    t.outDespItem = m("OutDespItem");
    t.descontoTotal = m("DescontoTotal");
    t.tpDesc = s("TpDesc");
    t.diNumero = s("diNumero");
    t.diData = db::toDate(r.value(QStringLiteral("diData")));
    t.diLocalDesembaraco = s("diLocalDesembaraco");
    t.diDataDesembaraco = db::toDate(r.value(QStringLiteral("diDataDesembaraco")));
    t.codfabDI = s("codfabDI");
    t.adiDI = s("adiDI");
    t.seqadiDI = s("seqadiDI");
    t.vDescDI = m("vDescDI");
    return t;
}

TdmNFe::TdmNFe() : m_connectionName(Tconexao::mainConnectionName()) {}

TdmNFe::TdmNFe(QSqlDatabase db) : m_db(std::move(db)) {}

QSqlDatabase TdmNFe::db() const
{
    return m_connectionName.isEmpty() ? m_db : db::connection(m_connectionName);
}

// --- the temporary item list ---------------------------------------------

void TdmNFe::CreateTempItems()
{
    const db::Dialect d = db::Dialect::of(db());
    auto vc = [&](int n) { return d.columnType(db::ColumnType::VarChar, n) + QLatin1Char(' ') + d.textCollation(); };
    const QString money = d.columnType(db::ColumnType::Money);
    const QString date = d.columnType(db::ColumnType::DateTime);
    QStringList cols{QStringLiteral("IdxNfe ") + d.columnType(db::ColumnType::Integer),
                     QStringLiteral("Doc_emit ") + vc(20),
                     QStringLiteral("Ser_NFe ") + vc(3),
                     QStringLiteral("Num_NFe ") + vc(10),
                     QStringLiteral("Item ") + d.columnType(db::ColumnType::Integer) + QStringLiteral(" NOT NULL"),
                     QStringLiteral("Codigo ") + vc(20),
                     QStringLiteral("Barras ") + vc(20),
                     QStringLiteral("Descricao ") + vc(200),
                     QStringLiteral("Und ") + vc(10),
                     QStringLiteral("NCM ") + vc(8)};
    for (const char* m : {"Qtd", "Valor", "Total", "Icms", "Ipi", "Pis", "Cofins", "Iss"})
        cols << QString::fromLatin1(m) + QLatin1Char(' ') + money;
    cols << QStringLiteral("CSTOrigem ") + vc(1) << QStringLiteral("CSTIcms ") + vc(2) << QStringLiteral("CSTIpi ") + vc(2)
         << QStringLiteral("CSTPis ") + vc(2) << QStringLiteral("CSTCofins ") + vc(2) << QStringLiteral("Csosn ") + vc(4)
         << QStringLiteral("CFOP ") + vc(4);
    for (const char* m : {"RedBase", "VICMSSUB", "VFRETE", "VSEGURO", "OUT_DESP", "ValorIcms", "ValorIpi", "ValorPis", "ValorCofins",
                          "ValorIss", "PercDesc", "ValorDesc", "ValorAcrescimo", "FreteItem", "SeguroItem", "OutDespItem",
                          "DescontoTotal"})
        cols << QString::fromLatin1(m) + QLatin1Char(' ') + money;
    cols << QStringLiteral("TpDesc ") + vc(1) << QStringLiteral("diNumero ") + vc(50) << QStringLiteral("diData ") + date
         << QStringLiteral("diLocalDesembaraco ") + vc(60) << QStringLiteral("diDataDesembaraco ") + date
         << QStringLiteral("codfabDI ") + vc(6) << QStringLiteral("adiDI ") + vc(50) << QStringLiteral("seqadiDI ") + vc(50)
         << QStringLiteral("vDescDI ") + money;
    db::exec(db(), QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + tempItemsTable() + QStringLiteral(" (") + cols.join(u", ")
                       + QStringLiteral(")"));
}

void TdmNFe::AddTempItem(const TempItem& in, bool truncate)
{
    TempItem r = in;
    auto cut2 = [](Money& m) { m = m.truncated(2); };
    // the issuer keeps its amounts as the 5-place rounding held to four
    // decimals: a four-decimal value passes through unchanged
    auto keep5 = [](Money& m) { m = nucleo::RoundDecimals(5, m); };
    if (truncate) {
        for (Money* m : {&r.valor, &r.total, &r.icms, &r.ipi, &r.pis, &r.cofins, &r.iss, &r.valorIcms, &r.valorIpi, &r.valorPis,
                         &r.valorCofins, &r.valorIss, &r.percDesc, &r.valorDesc, &r.valorAcrescimo, &r.freteItem, &r.seguroItem,
                         &r.outDespItem, &r.descontoTotal})
            cut2(*m);
    } else {
        for (Money* m : {&r.valor, &r.total, &r.icms, &r.ipi, &r.pis, &r.cofins, &r.iss, &r.valorIcms, &r.valorIpi, &r.valorPis,
                         &r.valorCofins, &r.valorIss, &r.percDesc, &r.valorDesc, &r.descontoTotal, &r.valorAcrescimo})
            keep5(*m);
        for (Money* m : {&r.freteItem, &r.seguroItem, &r.outDespItem})
            cut2(*m);
    }
    QStringList marks;
    for (int i = 0; i < kItemColumns.count(QLatin1Char(',')) + 1; ++i)
        marks << QStringLiteral("?");
    db::exec(db(), QStringLiteral("INSERT INTO ") + tempItemsTable() + QStringLiteral(" (") + kItemColumns + QStringLiteral(") VALUES (")
                       + marks.join(u", ") + QStringLiteral(")"),
             itemValues(r));
}

QList<TempItem> TdmNFe::TempItems() const
{
    QList<TempItem> out;
    for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("SELECT * FROM ") + tempItemsTable() + QStringLiteral(" ORDER BY Item")))
        out << TempItem::fromRecord(r);
    return out;
}

const QList<TempItem>& TdmNFe::ReopenTempItems()
{
    m_items = TempItems();
    return m_items;
}

void TdmNFe::UpdateTempItem(const TempItem& r)
{
    QStringList sets;
    const QStringList names = kItemColumns.split(QStringLiteral(", "));
    QVariantList values = itemValues(r);
    // IdxNfe and Item stay
    QVariantList bound;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) == u"IdxNfe" || names.at(i) == u"Item")
            continue;
        sets << names.at(i) + QStringLiteral(" = ?");
        bound << values.at(i);
    }
    bound << r.item;
    db::exec(db(), QStringLiteral("UPDATE ") + tempItemsTable() + QStringLiteral(" SET ") + sets.join(u", ") + QStringLiteral(" WHERE Item = ?"),
             bound);
}

void TdmNFe::DeleteTempItem(int item)
{
    db::exec(db(), QStringLiteral("DELETE FROM ") + tempItemsTable() + QStringLiteral(" WHERE Item = ?"), {item});
}

void TdmNFe::DeleteTempItems()
{
    db::exec(db(), QStringLiteral("DELETE FROM ") + tempItemsTable());
    m_items.clear();
}

// The items being typed live in a temporary table of this connection alone:
// no other workstation writes them.
int TdmNFe::NextItemNumber(const QString& issuerDocument, const QString& series, const QString& number) const
{
    const QVariant v = db::scalar(db(), QStringLiteral("SELECT MAX(Item) FROM ") + tempItemsTable()
                                            + QStringLiteral(" WHERE Doc_emit = ? AND Ser_NFe = ? AND Num_NFe = ?"),
                                  {text(issuerDocument), text(series), text(number)});
    return v.isNull() ? 1 : v.toInt() + 1;
}

void TdmNFe::RecalculateTempItems(char type, Money icms, Money base, Money reduction)
{
    db::Transaction t(db());
    for (TempItem r : TempItems()) {
        if (type == 'I') {
            r.icms = icms;
            r.valorIcms = base.isPositive() ? r.total.percent(base) : Money();
        } else if (type == 'R') {
            r.valor = r.valor.percent(reduction);
            r.total = r.valor.mul(r.qtd);
            r.valorIcms = r.total.percent(r.icms);
            r.valorIpi = r.total.percent(r.ipi);
            r.valorPis = r.total.percent(r.pis);
            r.valorCofins = r.total.percent(r.cofins);
        } else {
            continue;
        }
        UpdateTempItem(r);
    }
    t.commit();
}

// --- stored notes ---------------------------------------------------------

QString TdmNFe::GetLastNumber(const QString& issuerDocument, const QString& series) const
{
    try {
        const QVariant v = db::scalar(db(), QStringLiteral("SELECT MAX(Num_NFe) FROM tbNFe WHERE Ser_NFe = ? AND Doc_Emit = ?"),
                                      {text(series), text(issuerDocument)});
        return v.isNull() ? QString() : v.toString().trimmed();
    } catch (const db::Error&) {
        return QString();
    }
}

bool TdmNFe::NoteExists(const QString& issuerDocument, const QString& series, const QString& number) const
{
    return db::fetchOne(db(), QStringLiteral("SELECT Ser_NFe, Num_NFe, Cha_NFe FROM tbNFe WHERE Ser_NFe = ? AND Num_NFe = ? AND Doc_Emit = ?"),
                        {text(series), text(number), text(issuerDocument)})
        .has_value();
}

std::optional<QSqlRecord> TdmNFe::FindNote(const QString& series, const QString& number, const QString& issuerDocument,
                                           int environmentIndex) const
{
    const db::Dialect d = db::Dialect::of(db());
    const QString pattern = environmentIndex == 1 ? QStringLiteral("HOMO%") : QStringLiteral("PROD%");
    return db::fetchOne(db(), QStringLiteral("SELECT * FROM tbNFe WHERE Ser_NFe = ? AND Num_NFe = ? AND Doc_Emit = ? AND ")
                                  + d.ciLike(QStringLiteral("Amb_NFe"), QStringLiteral("?")),
                        {text(series), text(number), text(issuerDocument), pattern});
}

QDate TdmNFe::monthStart(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate TdmNFe::monthEnd(const QDate& day)
{
    return monthStart(day).addMonths(1).addDays(-1);
}

const RowSet& TdmNFe::ListNotes(const NoteFilter& in)
{
    NoteFilter f = in;
    m_notes = RowSet();
    m_noteItems = RowSet();
    if (f.issuerDocument.isEmpty())
        f.issuerDocument = settingsIssuerDocument;
    if (f.from.isNull() && f.to.isNull()) {
        const QDate today = QDate::currentDate();
        f.from = monthStart(today);
        f.to = monthEnd(today);
    }
    if (!f.from.isValid() || !f.to.isValid())
        throw std::invalid_argument("a date of the list of NF-e is not a valid date");
    const db::Dialect d = db::Dialect::of(db());
    QString sql = QStringLiteral("SELECT N.*, (SELECT c.Nomcli FROM clientes c WHERE N.Doc_Dest = c.Cgc OR N.Doc_Dest = c.Cpf LIMIT 1) "
                                 "AS RazaoDest FROM tbNFe N WHERE N.Doc_Emit LIKE ? ESCAPE '\\' AND N.Emt_NFe >= ? AND N.Emt_NFe < ?");
    QVariantList params{text(f.issuerDocument), midnight(f.from), midnight(f.to.addDays(1))};
    const QString environment = environmentPattern(f.environmentIndex);
    if (!environment.isEmpty()) {
        sql += QStringLiteral(" AND ") + d.ciLike(QStringLiteral("N.Amb_NFe"), QStringLiteral("?"));
        params << environment;
    }
    const QString situation = d.ciLike(QStringLiteral("N.Sit_NFe"), QStringLiteral("?"));
    if (f.validated) {
        sql += QStringLiteral(" AND (") + situation + QStringLiteral(" OR N.Sit_NFe = '' OR ") + situation + QStringLiteral(")");
        params << QStringLiteral("%VALIDADA%") << QStringLiteral("%Rejeicao%");
    }
    if (f.authorised) {
        sql += QStringLiteral(" AND ") + situation;
        params << QStringLiteral("%AUTORIZADO%");
    }
    if (f.cancelled) {
        sql += QStringLiteral(" AND ") + situation;
        params << QStringLiteral("%CANCELAMENTO%");
    }
    if (f.voided) {
        sql += QStringLiteral(" AND ") + situation;
        params << QStringLiteral("%Inutilizacao%");
    }
    if (!f.recipientDocument.isEmpty()) {
        sql += QStringLiteral(" AND N.DOC_Dest = ?");
        params << f.recipientDocument;
    }
    sql += QStringLiteral(" ORDER BY N.Ser_NFe, N.Num_NFe");
    m_notes.rows = db::fetchAll(db(), sql, params);
    m_notes.last();
    m_lastFilter = f;
    if (!m_notes.isEmpty()) {
        const QString first = m_notes.rows.first().value(QStringLiteral("Num_NFe")).toString();
        const QString last = m_notes.rows.last().value(QStringLiteral("Num_NFe")).toString();
        m_noteItems = rowSet(db::fetchAll(db(), QStringLiteral("SELECT I.* FROM tbNFeItem I WHERE I.Doc_Emit LIKE ? ESCAPE '\\' AND I.Num_NFe BETWEEN ? AND ?"),
                                          {text(f.issuerDocument), first, last}));
    }
    return m_notes;
}

void TdmNFe::UpdateSituation(QString issuerDocument, QString environment, QString series, QString number, bool emailSent,
                             const QString& situation, const QString& accessKey)
{
    auto fromList = [&](QString& v, const char* field) {
        if (v.isEmpty())
            v = m_notes.value(QString::fromLatin1(field)).toString();
    };
    fromList(issuerDocument, "Doc_Emit");
    fromList(environment, "Amb_NFe");
    fromList(series, "Ser_NFe");
    fromList(number, "Num_NFe");
    QString sql = QStringLiteral("UPDATE tbNFe SET Sit_Email = ?");
    QVariantList params{emailSent};
    if (!situation.isEmpty()) {
        sql += QStringLiteral(", Sit_NFe = ?");
        params << situation.left(200);
    }
    if (!accessKey.isEmpty()) {
        sql += QStringLiteral(", Cha_NFe = ?");
        params << accessKey;
    }
    sql += QStringLiteral(" WHERE Doc_Emit = ? AND Amb_NFe = ? AND Ser_NFe = ? AND Num_NFe = ?");
    params << issuerDocument << environment << series << number;
    db::exec(db(), sql, params);
}

void TdmNFe::DeleteNote(const QString& issuerDocument, const QString& environment, const QString& series, const QString& number)
{
    db::Transaction t(db());
    const QVariantList key{issuerDocument, environment, series, number};
    db::exec(db(), QStringLiteral("DELETE FROM tbNFeItem WHERE Doc_Emit = ? AND Amb_NFe = ? AND Ser_NFe = ? AND Num_NFe = ?"), key);
    db::exec(db(), QStringLiteral("DELETE FROM tbNFe WHERE Doc_Emit = ? AND Amb_NFe = ? AND Ser_NFe = ? AND Num_NFe = ?"), key);
    t.commit();
}

void TdmNFe::DeleteStoredItems(const QString& issuerDocument, const QString& environment, const QString& series,
                               const QString& number)
{
    db::exec(db(), QStringLiteral("DELETE FROM tbNFeItem WHERE Doc_Emit = ? AND Amb_NFe = ? AND Ser_NFe = ? AND Num_NFe = ?"),
             {issuerDocument, environment, series, number});
}

void TdmNFe::StoreXmlPath(const QString& series, const QString& number, int environmentIndex, const QString& issuerDocument,
                          const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("O arquivo XML " + path + " não pôde ser lido: " + systemtexts::failureText(f.errorString())).toStdString());
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString xml = utf8.decode(bytes);
    if (utf8.hasError())
        xml = QString::fromLatin1(bytes);
    const db::Dialect d = db::Dialect::of(db());
    QString where = QStringLiteral(" WHERE Ser_NFe = ? AND Num_NFe = ? AND Doc_Emit = ?");
    QVariantList key{series, number, issuerDocument};
    const QString environment = environmentPattern(environmentIndex);
    if (!environment.isEmpty()) {
        where += QStringLiteral(" AND ") + d.ciLike(QStringLiteral("Amb_NFe"), QStringLiteral("?"));
        key << environment;
    }
    db::Transaction t(db());
    db::exec(db(), QStringLiteral("UPDATE tbNFe SET Path_NFe = ?") + where, QVariantList{path} + key);
    db::exec(db(), QStringLiteral("UPDATE tbNFe SET XML = ?") + where, QVariantList{xml} + key);
    t.commit();
}

void TdmNFe::InsertVoidedNumber(const QString& issuerDocument, const QString& docLetter, const QDate& day, const QString& number,
                                const QString& series, int emissionFormIndex, int environmentIndex)
{
    const QString situation = QStringLiteral("Inutilizacao de numero homologado");
    const QString environment = environmentText(environmentIndex);
    db::Transaction t(db());
    db::exec(db(),
             QStringLiteral("INSERT INTO tbNFe (Doc_Emit, Amb_NFe, Tip_Doc, Ser_NFe, Num_NFe, Emt_NFe, Alq_NFe, CFOP_NFe, Tip_NFe, "
                            "Fin_NFe, Num_Doc, Dst_NFe, DOC_Dest, UF_Dest, Path_NFe, Vlr_NFe, Total_Produtos, Desconto, Total_Nota, "
                            "BCIcms, VLIcms, BCIcmsST, VLIcmsST, VLPis, VLCofins, VLFrete, VLSeguro, VLII, VLIPI, VLOutros, Sit_NFe, "
                            "Sit_Email) VALUES (?, ?, ?, ?, ?, ?, 'T', '', ?, 'NORMAL', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, "
                            "0, 0, 0, 0, 0, 0, 0, ?, 0)"),
             {issuerDocument, environment, text(docLetter), series, number, midnight(day), emissionFormText(emissionFormIndex),
              situation});
    db::exec(db(),
             QStringLiteral("INSERT INTO tbNFeItem (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Item, Codigo, Barras, Descricao, Und, Qtd, "
                            "Valor, Total, Icms, Pis, Cofins, ValorIcms, ValorPis, ValorCofins, PercDesc, ValorDesc, TpDesc, CFOP) "
                            "VALUES (?, ?, ?, ?, 1, '', '', ?, '', ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'P', '')"),
             {issuerDocument, environment, series, number, situation, Money::fromUnits(1).toDb()});
    t.commit();
}

void TdmNFe::WriteNoteNumberToSale(const QString& store, const QString& saleNumber, const QString& nfeNumber, int year)
{
    db::exec(db(), QStringLiteral("UPDATE Notven SET numeronf = ? WHERE numnfi = ? AND status = 1 AND dtanfi >= ? AND dtanfi < ? AND codloj = ?"),
             {nfeNumber, saleNumber, QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)), store});
}

QString TdmNFe::noteNumberAfter(const QString& issuerDocument, const QString& series) const
{
    const QString last = GetLastNumber(issuerDocument, series);
    if (last.isEmpty())
        return QStringLiteral("000000001");
    bool ok = false;
    const qlonglong n = last.toLongLong(&ok);
    if (!ok)
        throw NoteNumberTaken(QStringLiteral("O ÚLTIMO NÚMERO DE NF-e DA SÉRIE %1 (%2) NÃO É UM NÚMERO.").arg(series, last));
    if (n >= 999999999)
        throw NoteNumberTaken(QStringLiteral("A SÉRIE %1 DE NF-e CHEGOU AO ÚLTIMO NÚMERO (999999999): PASSE À SÉRIE SEGUINTE.").arg(series));
    return QStringLiteral("%1").arg(n + 1, 9, 10, QLatin1Char('0'));
}

QString TdmNFe::StoreNote(NoteHeader h, bool reissue)
{
    db::Transaction t(db());
    // one store of the issuer's series at a time, on every workstation
    counters::lock(db(), QStringLiteral("tbNFe"), h.docEmit + QLatin1Char('|') + h.serie);
    const QString keyWhere = QStringLiteral(" WHERE Doc_Emit = ? AND Amb_NFe = ? AND Ser_NFe = ? AND Num_NFe = ?");
    const auto stored = db::fetchOne(db(), QStringLiteral("SELECT Sit_NFe FROM tbNFe") + keyWhere, {h.docEmit, h.ambiente, h.serie, h.numero});
    if (stored) {
        const QString situation = stored->value(0).toString();
        if (!reissue) {
            h.numero = noteNumberAfter(h.docEmit, h.serie);
        } else if (!reusableSituation(situation)) {
            throw NoteNumberTaken(QStringLiteral("A NF-e %1 DA SÉRIE %2 JÁ FOI ENVIADA (%3) E NÃO PODE SER EMITIDA DE NOVO COM ESTE NÚMERO.")
                                      .arg(h.numero, h.serie, situation.trimmed()));
        } else {
            const QVariantList key{h.docEmit, h.ambiente, h.serie, h.numero};
            db::exec(db(), QStringLiteral("DELETE FROM tbNFeItem") + keyWhere, key);
            db::exec(db(), QStringLiteral("DELETE FROM tbNFe") + keyWhere, key);
        }
    }
    insertNote(h, false);
    t.commit();
    return h.numero;
}

void TdmNFe::insertNote(const NoteHeader& h, bool itemsOwnCfop)
{
    db::exec(db(),
             QStringLiteral("INSERT INTO tbNFe (Doc_Emit, Amb_NFe, Num_Doc, Tip_Doc, Ser_NFe, Num_NFe, Emt_NFe, Alq_NFe, Dst_NFe, DOC_Dest, "
                            "UF_Dest, CFOP_NFe, Tip_NFe, Fin_NFe, Vlr_NFe, Total_Produtos, Desconto, Total_Nota, BCIcms, VLIcms, BCIcmsST, "
                            "VLIcmsST, VLIPI, VLPis, VLCofins, VLOutros, VLFrete, VLSeguro, VLII, Sit_NFe, Path_NFe, Sit_Email) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {h.docEmit, h.ambiente, text(h.numDoc), text(h.tipDoc), h.serie, h.numero, midnight(h.emissao), text(h.alq), text(h.dstNFe),
              text(h.docDest), text(h.ufDest), text(h.cfop), text(h.tipNFe), text(h.finNFe), h.vlrNFe.toDb(), h.totalProdutos.toDb(),
              h.desconto.toDb(), h.totalNota.toDb(), h.bcIcms.toDb(), h.vlIcms.toDb(), h.bcIcmsSt.toDb(), h.vlIcmsSt.toDb(),
              h.vlIpi.toDb(), h.vlPis.toDb(), h.vlCofins.toDb(), h.vlOutros.toDb(), h.vlFrete.toDb(), h.vlSeguro.toDb(),
              h.vlII.toDb(), text(h.situacao), text(h.path), h.emailSent});
    db::exec(db(),
             QStringLiteral("INSERT INTO tbNFeItem (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Item, Codigo, Barras, Descricao, Und, Qtd, "
                            "Valor, Total, Icms, Pis, Cofins, CST, Origem, ValorIcms, ValorPis, ValorCofins, PercDesc, ValorDesc, "
                            "TpDesc, CFOP, CSTIcms, CSTIpi, CSTPis, CSTCofins, Csosn, NCM) "
                            "SELECT ?, ?, ?, ?, Item, COALESCE(Codigo, ''), COALESCE(Barras, ''), Descricao, COALESCE(Und, ''), Qtd, "
                            "Valor, Total, Icms, Pis, Cofins, CSTIcms, CSTOrigem, ValorIcms, ValorPis, ValorCofins, PercDesc, "
                            "ValorDesc, COALESCE(TpDesc, ''), ")
                 + (itemsOwnCfop ? QStringLiteral("COALESCE(CFOP, '')") : QStringLiteral("?"))
                 + QStringLiteral(", CSTIcms, CSTIpi, CSTPis, CSTCofins, Csosn, NCM FROM ") + tempItemsTable(),
             itemsOwnCfop ? QVariantList{h.docEmit, h.ambiente, h.serie, h.numero}
                          : QVariantList{h.docEmit, h.ambiente, h.serie, h.numero, text(h.cfop)});
}

bool TdmNFe::StoreImportedNote(const NoteHeader& h)
{
    db::Transaction t(db());
    counters::lock(db(), QStringLiteral("tbNFe"), h.docEmit + QLatin1Char('|') + h.serie);
    if (NoteExists(h.docEmit, h.serie, h.numero))
        return false;
    insertNote(h, true);
    t.commit();
    return true;
}

// --- look-ups -----------------------------------------------------------------

RowSet TdmNFe::Issuers(const QString& codePattern) const
{
    return rowSet(db::fetchAll(db(), QStringLiteral("SELECT * FROM Empresas WHERE Codemp LIKE ? ESCAPE '\\' ORDER BY Codemp"), {text(codePattern)}));
}

std::optional<QSqlRecord> TdmNFe::Certificate(const QString& companyCode, int environmentIndex) const
{
    return db::fetchOne(db(), QStringLiteral("SELECT * FROM tbEmpresaCertifDigital WHERE idempresa = ? AND ambientecertifdigital = ?"),
                        {text(companyCode), environmentIndex});
}

std::optional<QSqlRecord> TdmNFe::Customer(const QString& code) const
{
    return db::fetchOne(db(), QStringLiteral("SELECT * FROM Clientes WHERE Codcli = ?"), {text(code)});
}

std::optional<QSqlRecord> TdmNFe::Carrier(const QString& code) const
{
    return db::fetchOne(db(), QStringLiteral("SELECT t.*, m.SiglaUF, m.NomeMunic FROM Transportadora t LEFT JOIN tbMunicipio m "
                                             "ON m.UF = t.idEstado AND (m.Munic = t.idCidade OR m.UF || m.Munic = t.idCidade) WHERE t.Codtrans = ?"),
                        {text(code)});
}

QStringList TdmNFe::AuthorisedDownloadParties(const QString& companyCode) const
{
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("SELECT docautxml FROM tbEmpresaAutXML WHERE idempresa = ? ORDER BY nomeautxml"),
                                            {text(companyCode)}))
        out << r.value(0).toString().trimmed();
    return out;
}

RowSet TdmNFe::NatureList() const
{
    return rowSet(db::fetchAll(db(), QStringLiteral("SELECT CFOP, Natureza, CFOP || '-' || Natureza AS OPF FROM Natureza "
                                                    "WHERE EmitirNF = 1 ORDER BY CFOP")));
}

RowSet TdmNFe::StateList() const
{
    const db::Dialect d = db::Dialect::of(db());
    return rowSet(db::fetchAll(db(), QStringLiteral("SELECT DISTINCT SiglaUF, NomeUF, UF FROM tbMunicipio ORDER BY ") + d.ciOrder(QStringLiteral("NomeUF"))));
}

RowSet TdmNFe::Municipalities(const QString& stateCode) const
{
    return rowSet(db::fetchAll(db(), QStringLiteral("SELECT UF, Munic, SiglaUF, UF || Munic AS CodMunic, NomeMunic FROM tbMunicipio "
                                                    "WHERE UF = ? ORDER BY UF, Munic"),
                               {text(stateCode)}));
}

RowSet TdmNFe::Countries() const
{
    return rowSet(db::fetchAll(db(), QStringLiteral("SELECT idPais, Pais FROM tbPais ORDER BY idPais")));
}

RowSet TdmNFe::StoreList() const
{
    return rowSet(db::fetchAll(db(), QStringLiteral("SELECT Codemp || '-' || Nomfan AS idEmpresa, SUBSTR(Codemp, 3, 2) AS idLoja "
                                                    "FROM Empresas ORDER BY Codemp")));
}

Money TdmNFe::GetInterstateIcmsRate(const QString& issuerState, const QString& recipientState) const
{
    const auto row = db::fetchOne(db(), QStringLiteral("SELECT AliqIcms FROM tbFiscalAliqICMS WHERE UFemitente = ? AND UFdestinatario = ?"),
                                  {text(issuerState), text(recipientState)});
    if (!row || row->value(0).isNull())
        throw std::runtime_error(QStringLiteral("ALÍQUOTA DE ICMS NÃO CADASTRADA DE %1 PARA %2 (tabela de alíquotas de ICMS).")
                                     .arg(issuerState, recipientState)
                                     .toStdString());
    return Money::fromDb(row->value(0));
}

Money TdmNFe::GetInternalIcmsRate(const QString& state) const
{
    return GetInterstateIcmsRate(state, state);
}

Money TdmNFe::ComputeRateDifferenceShare(Money base, Money internalRate, Money interstateRate, Money sharePercent)
{
    // exact over the four-decimal values, rounded once to four decimals
    const __int128 diff = __int128(internalRate.raw()) - interstateRate.raw();
    const __int128 num = diff * base.raw() * sharePercent.raw();
    // value = diff/1e4 / 100 * base/1e4 * share/1e4 / 100, kept x 1e4
    const __int128 den = __int128(10000) * 100 * 10000 * 100;
    __int128 q = num / den;
    const __int128 rem = num % den;
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += num < 0 ? -1 : 1;
    return Money::fromRaw(int64_t(q));
}

QString TdmNFe::GetCfopByCst(const QString& issuer, const QString& cst) const
{
    return nfce::TdmNFCe::GetCfopForCst(db(), text(issuer), text(cst)).trimmed();
}

QString TdmNFe::FindCfopByCst(const QString& issuer, const QString& cst, const QString& cfop) const
{
    try {
        const auto row = db::fetchOne(db(), QStringLiteral("SELECT CFOP FROM tbFiscalCSTCFOP WHERE idEmitente = ? AND CST = ? AND CFOP = ?"),
                                      {text(issuer), text(cst), text(cfop)});
        return row ? row->value(0).toString().trimmed() : QString();
    } catch (const db::Error&) {
        return QString();
    }
}

bool TdmNFe::IsValidAccessKey(const QString& keyIn)
{
    QString key = keyIn;
    key.remove(QLatin1Char(' '));
    if (key.size() != 44)
        return false;
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    int sum = 0;
    int weight = 2;
    for (int i = 42; i >= 0; --i) {
        sum += (key.at(i).unicode() - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    if (sum == 0)
        return false;
    const int rest = sum % 11;
    const int digit = rest < 2 ? 0 : 11 - rest;
    return key.at(43).unicode() - '0' == digit;
}

// --- referenced paper notes -----------------------------------------------------

void TdmNFe::CreateReferencedNotesTable()
{
    const db::Dialect d = db::Dialect::of(db());
    auto vc = [&](int n) { return d.columnType(db::ColumnType::VarChar, n) + QLatin1Char(' ') + d.textCollation(); };
    DropReferencedNotesTable();
    db::exec(db(), QStringLiteral("CREATE TEMP TABLE ") + referencedNotesTable() + QStringLiteral(" (UF ") + vc(2) + QStringLiteral(", Cnpj ")
                       + vc(20) + QStringLiteral(", Modelo ") + vc(3) + QStringLiteral(", Serie ") + vc(3) + QStringLiteral(", NotaFiscal ")
                       + vc(10) + QStringLiteral(", AAMM ") + vc(4) + QStringLiteral(")"));
    m_references = RowSet();
}

void TdmNFe::DropReferencedNotesTable()
{
    db::exec(db(), QStringLiteral("DROP TABLE IF EXISTS ") + referencedNotesTable());
    m_references = RowSet();
}

void TdmNFe::AddReferencedNote(const QString& uf, const QString& cnpj, const QString& aamm, const QString& number,
                               const QString& series, const QString& model)
{
    db::exec(db(), QStringLiteral("INSERT INTO ") + referencedNotesTable()
                       + QStringLiteral(" (UF, Cnpj, Modelo, Serie, NotaFiscal, AAMM) VALUES (?, ?, ?, ?, ?, ?)"),
             {text(uf), text(cnpj), text(model), text(series), text(number), text(aamm)});
    RefreshReferencedNotes();
}

void TdmNFe::RemoveReferencedNote(const QString& uf, const QString& cnpj, const QString& number, const QString& series,
                                  const QString& model)
{
    db::exec(db(), QStringLiteral("DELETE FROM ") + referencedNotesTable()
                       + QStringLiteral(" WHERE UF = ? AND Cnpj = ? AND Modelo = ? AND Serie = ? AND NotaFiscal = ?"),
             {text(uf), text(cnpj), text(model), text(series), text(number)});
    RefreshReferencedNotes();
}

bool TdmNFe::ReferencedNoteExists(const QString& uf, const QString& cnpj, const QString& number, const QString& series,
                                  const QString& model)
{
    const int n = db::scalar(db(), QStringLiteral("SELECT COUNT(Cnpj) FROM ") + referencedNotesTable()
                                       + QStringLiteral(" WHERE UF = ? AND Cnpj = ? AND Modelo = ? AND Serie = ? AND NotaFiscal = ?"),
                             {text(uf), text(cnpj), text(model), text(series), text(number)})
                      .toInt();
    RefreshReferencedNotes();
    return n > 0;
}

const RowSet& TdmNFe::RefreshReferencedNotes()
{
    m_references = rowSet(db::fetchAll(db(), QStringLiteral("SELECT * FROM ") + referencedNotesTable()
                                                 + QStringLiteral(" ORDER BY AAMM, UF, Cnpj, Serie, NotaFiscal")));
    return m_references;
}

} // namespace nfe

namespace nfe {

QList<QSqlRecord> TdmNFe::DocumentItems(int status, const QString& store, const QString& number, const QDate& day, bool outgoingOnly,
                                        bool excludeServices) const
{
    QString sql = QStringLiteral(
        "SELECT I.ITENS, I.CODLIN, I.Codprd, I.DESPRD, I.UND, I.Quanti, I.Qtdped, I.PRCVEN, I.Prcped, I.prccus, I.DescItem, "
        "I.vlrAcrescimoItem, I.FreteItem, I.SeguroItem, I.OutDespItem, I.Icms AS ItemIcms, I.CSTICMS AS ItemCstIcms, I.entsai, "
        "I.Servico, I.Codven, F.Nomabv AS Nomven, F.Codcpf AS CPFVendedor, N.Codcli, N.Codtrans, R.Cgc AS CNPJRevendedor, "
        "N.Descon, N.Acrescimo, N.Vlrtab, N.VICMSSUB, N.VFrete, N.vseguro, N.out_desp, N.vtipi, P.Icms, P.Ipi, P.Pis, P.Cofins, "
        "P.Iss, P.CSTORIGEM, P.CSTICMS, P.CSTIPI, P.CSTPIS, P.CSTCOFINS, P.CSOSN, COALESCE(NULLIF(P.NCM, ''), L.NCM) AS NCM, "
        "P.RedBase, N.diNumero, N.diData, N.diLocalDesembaraco, N.diDataDesembaraco, M.Codforn AS codfabDI, I.adiDI, "
        "I.seqadiDI, I.vDescDI, P.Codlin AS ProdCodlin "
        "FROM Iteven I JOIN Notven N ON (N.Numnfi = I.Numnfi AND N.Dtanfi = I.DTASAI AND N.Status = I.Status "
        "AND N.Codloj = I.Codloj) "
        "LEFT JOIN Prodto P ON (P.Codprd = I.Codprd) LEFT JOIN Linhas L ON (L.Codlin = P.Codlin) "
        "LEFT JOIN Marcas M ON (M.Codmar = L.Codmar) "
        "LEFT JOIN tbFuncionarios F ON (F.Codfun = I.Codven) LEFT JOIN Clientes R ON (R.Codcli = N.idRevendedor) "
        "WHERE N.Numnfi = ? AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Codloj = ? AND N.Status = ? AND N.Cancelado = 0 "
        "AND N.Cupom = 1");
    if (outgoingOnly)
        sql += QStringLiteral(" AND I.entsai = 'S'");
    if (excludeServices)
        sql += QStringLiteral(" AND COALESCE(I.Servico, 0) = 0");
    sql += QStringLiteral(" ORDER BY I.ITENS");
    return db::fetchAll(db(), sql, {number, day, day.addDays(1), store, status});
}

QList<QSqlRecord> TdmNFe::SaleInstalments(const QString& store, const QString& number, const QDate& day) const
{
    return db::fetchAll(db(),
                        QStringLiteral("SELECT R.numparc, R.valparc, R.dtavct FROM tbContasReceber R JOIN Operac O ON (O.Codope = R.codope) "
                                       "JOIN Tipcrd T ON (T.CODTIP = O.Codtip) WHERE R.Numnfi = ? AND R.Codloj = ? AND R.Dtanfi >= ? "
                                       "AND R.Dtanfi < ? AND T.RegReceber = 1 AND COALESCE(T.TipCart, 0) = 0 "
                                       "AND (T.Boleto = 1 OR T.TipConv = 1 OR T.TipCred = 1) ORDER BY R.Numnfi, R.codope, R.numparc"),
                        {number, store, day, day.addDays(1)});
}

} // namespace nfe
