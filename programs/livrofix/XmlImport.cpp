/*
 * Brings supplier NF-e, carrier CT-e and customers from XML files into the shared database, one
 * kind per run as m_kind says. importFile skips files of the other kind and documents already
 * stored, and has SupplierNoteTrust judge notes and bills: a believed one is stored at once, a
 * doubtful one is queued with its text and verdict. takeDoubtful then stores from that same text
 * those the user confirms. Each document gets its own transaction, and for notes and bills the
 * test for an existing one is repeated inside it. Codes come from nextCode, which locks before it
 * reads the highest one.
 */
#include "programs/livrofix/XmlImport.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "dfe/component/FscNFe.h"
#include "dfe/cte/FscCTe.h"
#include "dfe/xml/XmlFileRead.h"
#include "programs/livrofix/SpedFeeding.h"
#include "programs/livrofix/SupplierNoteTrust.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace spedapp {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString left(const std::string& s, int n) { return QString::fromStdString(s).left(n); }
// pad(7, 3) gives "007", while a longer number is not cut: pad(1234, 3) gives "1234". The
// existence tests and the inserts both use it, so stored and searched texts agree.
QString pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

QVariant dateOf(QSqlDatabase db, const dfe::DateTime& d)
{
    // The time of day is dropped, because the notes are later found by comparing this column for
    // equality with the day.
    return db::bindable(QDateTime(QDate(d.year, d.month, d.day), QTime(0, 0)), db::engineOf(db));
}

// State and municipality parts of an IBGE municipality code.
QString stateOf(int cMun) { return cMun > 0 ? QString::number(cMun).left(2) : QString(); }
// Municipality 3550308 gives state "35" and city "50308"; zero, meaning none was given, leaves
// both empty.
QString cityOf(int cMun) { return cMun > 0 ? QString::number(cMun).mid(2, 5) : QString(); }

} // namespace

Money PurchaseItemIcmsRate(const fscNFe::TDetCollectionItem& item)
{
    const fscNFe::TICMS& icms = item.imposto.ICMS;
    if (icms.CST == fscConversao::cst00)
        return icms.pICMS;
    // An item without value has no base to divide by, so its rate is zero.
    if (item.prod.vProd.isZero())
        return Money();
    // An item without exempted ICMS counts as zero and yields a zero rate.
    return icms.vICMSDeson.value_or(Money()).mul(Money::fromUnits(100)).div(item.prod.vProd);
}

XmlImport::XmlImport(QSqlDatabase db) : m_db(db) {}

XmlImport::~XmlImport() = default;

SupplierNoteTrust& XmlImport::Trust()
{
    // Made on first use and then kept, so the import of customers never builds it and the
    // remembered SEFAZ answer lasts from file to file.
    if (!m_trust)
        m_trust = std::make_unique<SupplierNoteTrust>(m_db);
    return *m_trust;
}

// Gives the next code as text filled with zeros. Codes are compared as numbers here, not by SQL,
// and those that are not numeric are passed over: "0007", "0012" and "A1" give "0013" at width 4,
// and an empty table gives "0001". `table`, `column` and `where` go into the statement as they
// are, so they must be fixed names from the code; values belong in `params`.
QString XmlImport::nextCode(const QString& table, const QString& column, int width, const QString& where,
                            const QVariantList& params)
{
    // The lock comes before the read, or two workstations could find the same highest code. Its
    // scope is the table and the first parameter, so purchase notes of different stores do not
    // wait for each other.
    counters::lock(m_db, QStringLiteral("livrofix.") + table, params.isEmpty() ? QString() : params.first().toString());
    qint64 highest = 0;
    for (const QSqlRecord& r : db::fetchAll(m_db, QStringLiteral("SELECT %1 FROM %2").arg(column, table) + where, params)) {
        bool ok = false;
        const qint64 v = r.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && v > highest)
            highest = v;
    }
    return QStringLiteral("%1").arg(highest + 1, width, 10, QLatin1Char('0'));
}

// Returns the number of files gone through, not of documents stored. An exception from one file
// ends the run before the doubtful ones are asked about, while documents already committed stay.
int XmlImport::ImportFolder(const QString& folder, const std::function<void(int, int)>& progress)
{
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files | QDir::NoDotAndDotDot,
                               QDir::Name);
    int done = 0;
    if (progress)
        progress(0, int(files.size()));   // the gauge's maximum before the first file
    std::vector<Doubtful> doubtful;
    for (const QString& f : files) {
        importFile(QDir(folder).filePath(f), doubtful);
        ++done;
        if (progress)
            progress(done, int(files.size()));
    }
    // The questions wait until all files are read, so the gauge runs through without stopping for
    // the user.
    takeDoubtful(doubtful);
    return done;
}

bool XmlImport::ImportarDocumentoXML(const QString& file)
{
    std::vector<Doubtful> doubtful;
    // A queued file makes importFile return false, so the right side runs exactly when there may
    // be something to ask.
    return importFile(file, doubtful) || takeDoubtful(doubtful) > 0;
}

int XmlImport::takeDoubtful(std::vector<Doubtful>& doubtful)
{
    if (doubtful.empty())
        return 0;
    // A run handles a single kind, so m_kind gives the wording and the way of storing for the
    // whole queue.
    const bool bills = m_kind == ImportKind::CTe;
    QString list = bills ? u"OS CT-E ABAIXO NÃO PASSARAM NA VERIFICAÇÃO; CADA UM SÓ SERÁ IMPORTADO SE CONFIRMADO:"_s
                         : u"AS NF-E ABAIXO NÃO PASSARAM NA VERIFICAÇÃO; CADA UMA SÓ SERÁ IMPORTADA SE CONFIRMADA:"_s;
    for (const Doubtful& d : doubtful)
        list += u"\r\n"_s + QFileInfo(d.file).fileName() + u": "_s + d.trust->Doubts() + u"."_s;
    // The full list is shown once before the separate questions, so the user knows how many are
    // coming and why.
    prompts::warning(list);
    int taken = 0;
    for (Doubtful& d : doubtful) {
        if (!prompts::confirm((bills ? trusttexts::UnverifiedBill : trusttexts::Unverified) + u"\r\n"_s
                                  + QFileInfo(d.file).fileName() + u": "_s + d.trust->Doubts() + u".\r\n\r\n"_s
                                  + (bills ? trusttexts::KeepUnverifiedBill : trusttexts::KeepUnverified),
                              QString(), false))
            continue;
        if (bills) {
            FscCTe::TFscCTe component;
            // The queue holds the text and not the parsed document, so it is parsed again here;
            // being the judged text, it cannot differ even if the file changed on disk meanwhile.
            component.Conhecimentos().LoadFromString(d.xml);
            taken += storeCTe(component.Conhecimentos().Items(0).CTe());
            continue;
        }
        FscNFe::TFscNFe component;
        FscNFe::TNotasFiscais& notes = component.NotasFiscais();
        if (!notes.LoadFromString(d.xml) || notes.Count() == 0)
            throw dfe::EFscDFeException("Arquivo sem NF-e: " + d.file.toStdString());
        const fscNFe::TNFe& nfe = notes.Items(0).NFe();
        db::Transaction t(m_db);
        // Tested again because the user may have taken long to answer, and because the folder can
        // hold the same note twice: the second copy finds the first one stored. The verdict is
        // passed on so that the note gets its marks.
        const bool done = !PurchaseNoteExists(nfe) && importPurchase(nfe, d.trust.get());
        t.commit();
        taken += done;
    }
    doubtful.clear();
    return taken;
}

// True only when something was stored. False covers a file of the other kind, a document already
// present and one put in `doubtful`, so callers must look at the queue to tell these apart.
bool XmlImport::importFile(const QString& file, std::vector<Doubtful>& doubtful)
{
    // A folder can hold both kinds: a file of the other kind is left for
    // the import of its own kind.
    if (m_kind == ImportKind::None)
        return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("Não foi possível abrir o arquivo: " + file.toStdString());
    // The start of the file is enough to tell the kinds apart, without parsing a file that will be
    // skipped.
    const QByteArray head = in.read(4096);
    const bool isCTe = head.contains("<infCte") || head.contains("<CTe");
    // Customers and purchase notes both come from NF-e, so either kind skips a CT-e. A file that
    // is neither passes this test and is refused by the NF-e loading below.
    if (isCTe != (m_kind == ImportKind::CTe))
        return false;
    switch (m_kind) {
    case ImportKind::None:
        return false;
    case ImportKind::CTe: {
        // what is judged is what is taken: the file is read once
        std::string xml = dfe::ReadXmlFile(file.toStdString());
        FscCTe::TFscCTe component;
        component.Conhecimentos().LoadFromString(xml);
        const fscteCTe::TCTe& cte = component.Conhecimentos().Items(0).CTe();
        // Asked before the judgement, so that a bill already stored costs no signature check and
        // no question to the user.
        if (CTeExists(cte))
            return false;
        auto trust = std::make_unique<NoteTrust>(Trust().CheckCarrierBill(xml, file));
        if (!trust->Believed()) {
            doubtful.push_back({file, std::move(xml), std::move(trust)});
            return false;
        }
        return storeCTe(cte);
    }
    case ImportKind::Customer: {
        FscNFe::TFscNFe component;
        FscNFe::TNotasFiscais& notes = component.NotasFiscais();
        notes.Clear();
        if (!notes.LoadFromFile(file.toStdString()))
            throw dfe::EFscDFeException("Arquivo sem NF-e: " + file.toStdString());
        const fscNFe::TNFe& nfe = notes.Items(0).NFe();
        // The search for the customer and the insert share one transaction. The note is not judged
        // for this kind: only the recipient's register data is taken from it.
        db::Transaction t(m_db);
        const bool done = registerCustomer(nfe);
        t.commit();
        return done;
    }
    case ImportKind::PurchaseNFe: {
        // what is judged is what is taken: the file is read once
        std::string xml = dfe::ReadXmlFile(file.toStdString());
        FscNFe::TFscNFe component;
        FscNFe::TNotasFiscais& notes = component.NotasFiscais();
        if (!notes.LoadFromString(xml) || notes.Count() == 0)
            throw dfe::EFscDFeException("Arquivo sem NF-e: " + file.toStdString());
        const fscNFe::TNFe& nfe = notes.Items(0).NFe();
        // A note already stored leaves here, before Check could ask SEFAZ about it.
        if (PurchaseNoteExists(nfe))
            return false;
        // Judged before the transaction opens, since Check may wait for SEFAZ.
        auto trust = std::make_unique<NoteTrust>(Trust().Check(xml, file));
        if (!trust->Believed()) {
            doubtful.push_back({file, std::move(xml), std::move(trust)});
            return false;
        }
        db::Transaction t(m_db);
        // Another workstation may have stored the note while it was being judged, hence the second
        // test inside the transaction.
        const bool done = !PurchaseNoteExists(nfe) && importPurchase(nfe);
        t.commit();
        return done;
    }
    }
    return false;
}

// A note is recognised by supplier, series and number, not by its key. Series 1 and number 123 are
// searched as "001" and "000000123", the form importPurchase writes.
bool XmlImport::PurchaseNoteExists(const fscNFe::TNFe& nfe)
{
    // The lowest code is taken when a tax id is registered twice, as importPurchase does; choosing
    // differently in one of them would let a note in twice.
    const QVariant supplier = db::scalar(m_db, QStringLiteral("SELECT Codforn FROM tbDistribuidor WHERE Cgc = ? ORDER BY Codforn"),
                                         {q(nfe.emit.CNPJCPF)});
    // Without a registered supplier there can be no note under its code.
    if (supplier.isNull())
        return false;
    return db::fetchOne(m_db,
                        QStringLiteral("SELECT 1 FROM Notven WHERE Status = 3 AND CodCli = ? AND Serie = ? AND NumeroNF = ?"),
                        {supplier, pad(nfe.ide.serie, 3), pad(nfe.ide.nNF, 9)})
        .has_value();
}

// Issuer, series and number identify the bill, padded as importCTe stores them.
bool XmlImport::CTeExists(const fscteCTe::TCTe& cte)
{
    return db::fetchOne(m_db, QStringLiteral("SELECT 1 FROM tbFiscalCTe WHERE Cod_Part = ? AND Ser = ? AND Num_Doc = ?"),
                        {q(cte.emit.CNPJ), pad(cte.ide.serie, 3), pad(cte.ide.nCT, 9)})
        .has_value();
}

void XmlImport::RegisterSupplier(const fscNFe::TNFe& nfe)
{
    const QString cnpj = q(nfe.emit.CNPJCPF);
    // A supplier already registered is left as it is; the note's address does not update it.
    if (db::fetchOne(m_db, QStringLiteral("SELECT 1 FROM tbDistribuidor WHERE Cgc = ?"), {cnpj}))
        return;
    const fscNFe::TenderEmit& a = nfe.emit.enderEmit;
    // Names and complement are cut to the lengths given here, and a country of 0 is replaced by
    // 1058.
    db::exec(m_db,
             QStringLiteral("INSERT INTO tbDistribuidor (Codforn, Razsoc, Nomfan, Cgc, InscEst, idPais, idEstado, idCidade,"
                            " End1, Numero, Bairro, Compl, Cep, Fone) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {nextCode(QStringLiteral("tbDistribuidor"), QStringLiteral("Codforn"), 4), left(nfe.emit.xNome, 60),
              left(nfe.emit.xFant, 30), cnpj, q(nfe.emit.IE), a.cPais ? a.cPais : 1058, stateOf(a.cMun), cityOf(a.cMun),
              q(a.xLgr), q(a.nro), q(a.xBairro), left(a.xCpl, 35), QString::number(a.CEP), q(a.fone)});
}

// Expects a carrier with a tax id; importPurchase calls it only when the note names one.
void XmlImport::RegisterCarrierOfNFe(const fscNFe::TNFe& nfe)
{
    const fscNFe::TTransporta& t = nfe.transp.transporta;
    const QString cnpj = q(t.CNPJCPF);
    if (db::fetchOne(m_db, QStringLiteral("SELECT 1 FROM Transportadora WHERE Cgc = ?"), {cnpj}))
        return;
    // The carrier group of an NF-e has a single address line and no municipality code, so state,
    // city, number and district are stored empty.
    db::exec(m_db,
             QStringLiteral("INSERT INTO Transportadora (Codtrans, Razsoc, Cgc, Inscest, idPais, idEstado, idCidade,"
                            " Endtrans, Numero, Bairro, Compl, Cep, Fone) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {nextCode(QStringLiteral("Transportadora"), QStringLiteral("Codtrans"), 3), left(t.xNome, 40), cnpj,
              q(t.IE), 1058, QString(), QString(), left(t.xEnder, 70), QString(), QString(), QString(),
              QStringLiteral("0"), QString()});
}

void XmlImport::registerCarrierOfCTe(const fscteCTe::TCTe& cte)
{
    const QString cnpj = q(cte.emit.CNPJ);
    // The same table and test serve the carriers of NF-e, so one first met there keeps its shorter
    // address when its CT-e arrives.
    if (db::fetchOne(m_db, QStringLiteral("SELECT 1 FROM Transportadora WHERE Cgc = ?"), {cnpj}))
        return;
    const fscteCTe::TEnderEmit& a = cte.emit.enderEmit;
    db::exec(m_db,
             QStringLiteral("INSERT INTO Transportadora (Codtrans, Razsoc, Cgc, Inscest, idPais, idEstado, idCidade,"
                            " Endtrans, Numero, Bairro, Compl, Cep, Fone) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {nextCode(QStringLiteral("Transportadora"), QStringLiteral("Codtrans"), 3), left(cte.emit.xNome, 40), cnpj,
              q(cte.emit.IE), 1058, stateOf(a.cMun), cityOf(a.cMun), left(a.xLgr, 70), q(a.nro), left(a.xBairro, 30),
              left(a.xCpl, 35), QString::number(a.CEP), q(a.fone)});
}

// Stores the note's header and items, and registers supplier and carrier first because the header
// needs their codes. The caller must hold the transaction: an exception on the way leaves the
// supplier, carrier and header already written uncommitted. `kept` is null for a believed note.
bool XmlImport::importPurchase(const fscNFe::TNFe& nfe, const NoteTrust* kept)
{
    // The first item decides the tax and the operation code of the whole note, so there must be
    // one.
    if (nfe.det.Count() == 0)
        throw dfe::EFscDFeException("NF-e sem itens: " + nfe.infNFe.Id);
    RegisterSupplier(nfe);
    const QString carrierTaxId = q(nfe.transp.transporta.CNPJCPF);
    if (!carrierTaxId.isEmpty())
        RegisterCarrierOfNFe(nfe);

    // The store of the company the note is addressed to; tax ids are
    // compared without their separators.
    QString store;
    for (const QSqlRecord& e : db::fetchAll(m_db, QStringLiteral("SELECT codemp, CodCgc FROM Empresas ORDER BY codemp")))
        if (CleanTaxId(e.value(1).toString()) == q(nfe.dest.CNPJCPF)) {
            store = e.value(0).toString().mid(2, 2);
            break;
        }
    // The store is part of the note's key and of its numbering, so a note addressed to none of the
    // companies is refused.
    if (store.isEmpty())
        throw dfe::EFscDFeException("O destinatário da NF-e " + nfe.procNFe.chNFe + " (" + nfe.dest.CNPJCPF
                                    + ") não é uma das empresas: a nota não tem loja.");
    const QString supplier =
        db::scalar(m_db, QStringLiteral("SELECT Codforn FROM tbDistribuidor WHERE Cgc = ? ORDER BY Codforn"),
                   {q(nfe.emit.CNPJCPF)})
            .toString();
    const QString carrier =
        carrierTaxId.isEmpty()
            ? QString()
            : db::scalar(m_db, QStringLiteral("SELECT Codtrans FROM Transportadora WHERE Cgc = ? ORDER BY Codtrans"),
                         {carrierTaxId})
                  .toString();
    // Numbers run per store among its purchase notes: if the highest of the store is "000041",
    // this one becomes "000042".
    const QString number = nextCode(QStringLiteral("Notven"), QStringLiteral("Numnfi"), 6,
                                    QStringLiteral(" WHERE Codloj = ? AND Status = 3"), {store});

    const fscNFe::TICMSTot& tot = nfe.total.ICMSTot;
    const fscNFe::TDetCollectionItem& first = nfe.det[0];
    Money base, rate, value;
    // With CST 00 in the first item the note's own totals are used. Otherwise the whole note value
    // becomes the base: 1000.00 at a first-item rate of 7 is stored with an ICMS of 70.00.
    if (first.imposto.ICMS.CST == fscConversao::cst00) {
        base = tot.vBC;
        rate = first.imposto.ICMS.pICMS;
        value = tot.vICMS;
    } else {
        base = tot.vNF;
        rate = PurchaseItemIcmsRate(first);
        value = tot.vNF.percent(rate);
    }
    // The supplier's exit code becomes the buyer's entry code by its first digit alone: "5102" and
    // "5405" both give "1102", and "6102" gives "2102".
    const QString operation = QString::fromStdString(first.prod.CFOP).startsWith(QLatin1Char('5'))
                                  ? QStringLiteral("1102")
                                  : QStringLiteral("2102");
    const QVariant issued = dateOf(m_db, nfe.ide.dEmi);

    // Columns and values are matched by position, so a column added here needs its value at the
    // same place below.
    QStringList columns = {QStringLiteral("Numnfi"), QStringLiteral("Dtanfi"), QStringLiteral("Codloj"),
                           QStringLiteral("Status"), QStringLiteral("Tipo_Nota"), QStringLiteral("CodCli"),
                           QStringLiteral("CodTrans"), QStringLiteral("Serie"), QStringLiteral("NumeroNF"),
                           QStringLiteral("ChaveNFe"), QStringLiteral("Dtaent"), QStringLiteral("Vlrnfi"),
                           QStringLiteral("Descon"), QStringLiteral("Vlrtab"), QStringLiteral("BcIcms"),
                           QStringLiteral("Icms"), QStringLiteral("VIcms"), QStringLiteral("Codope"),
                           QStringLiteral("vFrete"), QStringLiteral("Cancelado"), QStringLiteral("Cupom")};
    // The issue date also serves as the entry date, and the discount is the sum of the ordinary
    // one and the exempted ICMS.
    QVariantList values = {number, issued, store, 3, QStringLiteral("N"), supplier, carrier, pad(nfe.ide.serie, 3),
                           pad(nfe.ide.nNF, 9), q(nfe.procNFe.chNFe), issued, tot.vNF.toDb(),
                           (tot.vDesc + tot.vICMSDeson).toDb(), tot.vProd.toDb(), base.toDb(), rate.toDb(),
                           value.toDb(), operation, tot.vFrete.toDb(), 0, 1};
    // Six groups of columns are always listed. A note with two instalments fills dVenc1 to vVenc2
    // and binds NULL to the other four groups, which keeps columns and values equal in number.
    for (int n = 1; n <= 6; ++n) {
        columns << QStringLiteral("dVenc%1").arg(n) << QStringLiteral("tVenc%1").arg(n) << QStringLiteral("vVenc%1").arg(n);
        if (n <= nfe.cobr.dup.Count()) {
            const fscNFe::TDupCollectionItem& d = nfe.cobr.dup[n - 1];
            values << QDate(d.dVenc.year, d.dVenc.month, d.dVenc.day).toString(QStringLiteral("dd/MM/yyyy"))
                   << q(d.nDup) << d.vDup.toDb();
        } else {
            values << QVariant() << QVariant() << QVariant();
        }
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // One placeholder is made per column, so the statement follows the list without being edited.
    db::exec(m_db,
             QStringLiteral("INSERT INTO Notven (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             values);
    // Must come after the insert, because the marks are an UPDATE of that row found by number,
    // store and day. Being in the same transaction, no doubtful note is committed without its
    // marks.
    if (kept)
        Trust().MarkPurchaseNote(number, store, issued, *kept);

    int item = 0;
    for (const fscNFe::TDetCollectionItem& d : nfe.det) {
        const fscNFe::TProd& p = d.prod;
        const Money unit = p.vUnCom.rescaled(4).toMoney();
        // The product line of a product registered under the bar code, so
        // that the item reaches block C under an item code of block 0.
        const QString line =
            db::scalar(m_db, QStringLiteral("SELECT Codlin FROM Prodto WHERE Codprd = ?"), {q(p.cEAN)}).toString().trimmed();
        // Each item carries its own rate here, unlike the header, which uses that of the first.
        // Items are numbered from 1 in the order of the XML, and the quantity, unit and price are
        // written both as ordered and as received. The product line stays empty when the bar code
        // is not registered.
        db::exec(m_db,
                 QStringLiteral("INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, CodPrd, Codlin, Desprd, Reffab,"
                                " Quanti, Qtdped, Und, UndPed, PrcCus, PrcPed, PrecoTotal, Icms, EntSai, Multiplo,"
                                " Referencia, Cancelado, Cupom) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {number, issued, store, 3, itemnumber::toDb(++item), q(p.cEAN), line, q(p.xProd),
                  q(p.cProd), p.qCom.toDb(), p.qCom.toDb(), q(p.uCom), q(p.uCom), unit.toDb(), unit.toDb(),
                  p.vProd.toDb(), PurchaseItemIcmsRate(d).toDb(), QStringLiteral("E"), Money::fromUnits(1).toDb(), q(p.NCM), 0, 1});
    }
    return true;
}

// Shared by the direct path and the confirmed doubtful one, so the test for an existing bill and
// the insert are always in one transaction. False means the bill was already there.
bool XmlImport::storeCTe(const fscteCTe::TCTe& cte)
{
    db::Transaction t(m_db);
    const bool done = !CTeExists(cte) && importCTe(cte);
    t.commit();
    return done;
}

bool XmlImport::importCTe(const fscteCTe::TCTe& cte)
{
    // Registers the carrier in the same transaction as its bill, so neither is committed without
    // the other.
    registerCarrierOfCTe(cte);
    const QString cfop = QString::number(cte.ide.CFOP);
    const QVariant issued = dateOf(m_db, cte.ide.dhEmi);
    const fscteCTe::TCST00& icms = cte.imp.ICMS.ICMS00;
    // The first digit of the CFOP sets Ind_Oper: "5353" gives "1" and "1353" gives "0". The total
    // of the service is written both as the document's value and as the service's.
    db::exec(m_db,
             QStringLiteral("INSERT INTO tbFiscalCTe (Ind_Oper, Ind_Emit, Cod_Part, Cod_Dest, Cod_Mod, Cod_Sit, Ser, Sub,"
                            " Num_Doc, Chv_CTe, Dt_Doc, Dt_A_P, Tp_CTe, CHV_CTE_REF, Cfop_CTe, Cst_CTe, Vl_Doc, Vl_Desc,"
                            " Ind_Frt, Vl_Serv, Vl_Bc_Icms, Alq_Icms, Vl_Icms, Vl_Nt, Cod_Inf, Cod_Cta)"
                            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {cfop.left(1).toInt() > 4 ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("1"), q(cte.emit.CNPJ),
              q(cte.dest.CNPJCPF), QString::number(cte.ide.mod), QStringLiteral("00"), pad(cte.ide.serie, 3), QVariant(),
              pad(cte.ide.nCT, 9), q(cte.protCTe.chCTe), issued, issued, QString::number(int(cte.ide.tpCTe)),
              q(cte.infCteComp.chCTe), cfop, QStringLiteral("00"), cte.vPrest.vTPrest.toDb(), Money().toDb(),
              QStringLiteral("2"), cte.vPrest.vTPrest.toDb(), icms.vBC.toDb(), icms.pICMS.toDb(), icms.vICMS.toDb(),
              Money().toDb(), QString(), QString()});
    return true;
}

// Registers the note's recipient and returns false when the tax id is already there, leaving that
// customer's data untouched.
bool XmlImport::registerCustomer(const fscNFe::TNFe& nfe)
{
    const QString taxId = q(nfe.dest.CNPJCPF);
    // A CPF has 11 digits and a CNPJ 14, so the length tells a person from a company. It decides
    // which column is searched and which one is filled below, the other being stored empty.
    const bool person = taxId.size() < 12;
    if (db::fetchOne(m_db,
                     person ? QStringLiteral("SELECT 1 FROM Clientes WHERE CPF = ?")
                            : QStringLiteral("SELECT 1 FROM Clientes WHERE CGC = ?"),
                     {taxId}))
        return false;
    const fscNFe::TenderDest& a = nfe.dest.enderDest;
    // Read once, so that the registration and update dates of a new customer are equal.
    const QVariant now = db::bindable(QDateTime::currentDateTime(), db::engineOf(m_db));
    db::exec(m_db,
             QStringLiteral("INSERT INTO Clientes (CodCli, TipCli, Limite, TipAss, DtaCad, DtaAtu, NomCli, CGC, CPF, IE1,"
                            " idPais, idEstado, idCidade, suf1, End1, Numero, Baidados, Ref1, Cep1, Fon1, Email)"
                            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {nextCode(QStringLiteral("Clientes"), QStringLiteral("CodCli"), 6), person ? 0 : 1, Money().toDb(), 0, now,
              now, left(nfe.dest.xNome, 100), person ? QString() : taxId, person ? taxId : QString(), q(nfe.dest.IE),
              a.cPais ? a.cPais : 1058, stateOf(a.cMun), cityOf(a.cMun), q(nfe.dest.ISUF), left(a.xLgr, 100), q(a.nro),
              left(a.xBairro, 30), left(a.xCpl, 100), QString::number(a.CEP), q(a.fone), q(nfe.dest.email)});
    return true;
}

} // namespace spedapp
