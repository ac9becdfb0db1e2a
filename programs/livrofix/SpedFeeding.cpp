#include "programs/livrofix/SpedFeeding.h"

#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscNFeR.h"
#include "sped/efd/Validation.h"

#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace spedapp {

using namespace sped;

namespace {

QString txt(const QSqlRecord& r, const char* name) { return r.value(QLatin1String(name)).toString(); }
QString trimmed(const QSqlRecord& r, const char* name) { return txt(r, name).trimmed(); }
Money money(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QLatin1String(name))); }

// The unit codes of the shop's registers as the EFD reports them.
QString cleanUnit(const QString& unit)
{
    const QString u = unit.trimmed().toUpper();
    if (u == QLatin1String("UN") || u == QLatin1String("UN]"))
        return QStringLiteral("UND");
    if (u == QLatin1String("PR") || u == QLatin1String("PRS"))
        return QStringLiteral("PAR");
    return unit.trimmed();
}

QString withoutPoints(QString s) { return s.remove(QLatin1Char('.')).trimmed(); }

// ICMS rate of a document: value / base x 100 rounded to a whole number,
// 0 without base.
Money rateOf(Money value, Money base)
{
    if (!base.isPositive())
        return Money();
    return value.mul(Money::fromUnits(100)).div(base).rounded(0, Money::Rounding::HalfAwayFromZero);
}

// The analytical and participant bookkeeping of one block C document.
struct Document {
    QString tipo, modelo, numnfi, codPart, situacao, serie, numeroNF, chave;
    QVariant dtanfiRaw; // the row's own date value, to find its items
    QDate dtDoc, dtES;
    Money vlrnfi, descon, vlrtab, bcicms, icms, vicms, vfrete, outras;
    QString cfop;
    QString xml;   // an NFC-e's document as authorised, when kept
};

// One analytical line (C190, C490, C850): the operations of one CST, CFOP
// and rate, their ICMS base and ICMS, the ST's base and value and what a
// reduction of the base left untaxed.
struct Analytic {
    QString cst, cfop;
    Money rate, operation, base, icms, stBase, st, reduction;
};

void addTo(QList<Analytic>& all, const Analytic& a)
{
    auto found = std::find_if(all.begin(), all.end(),
                              [&](const Analytic& x) { return x.cst == a.cst && x.cfop == a.cfop && x.rate == a.rate; });
    if (found == all.end()) {
        all << a;
        return;
    }
    found->operation += a.operation;
    found->base += a.base;
    found->icms += a.icms;
    found->stBase += a.stBase;
    found->st += a.st;
    found->reduction += a.reduction;
}

// The fields the analytical records (C190, C490, C850) share.
template <class Record>
void fillAnalytic(Record& r, const Analytic& a)
{
    r.CST_ICMS = a.cst;
    r.CFOP = a.cfop;
    r.ALIQ_ICMS = a.rate;
    r.VL_OPR = a.operation;
    r.VL_BC_ICMS = a.base;
    r.VL_ICMS = a.icms;
}

// The situations (the CST's last two digits) whose item has an ICMS base
// of its own: taxed in full, the own operation of one under ST, a reduced
// base, deferred, reduced under ST, others. The exempt (40), not taxed
// (41), suspended (50), ST-only (30) and ST-charged-before (60) items have
// none.
bool hasOwnBase(const QString& situation)
{
    static const QStringList own{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
                                 QStringLiteral("51"), QStringLiteral("70"), QStringLiteral("90")};
    return own.contains(situation);
}

QString noteText(const Document& d)
{
    return (d.modelo == QLatin1String("65") ? QStringLiteral("A NFC-e ") : QStringLiteral("A NF-e ")) + d.numnfi
           + QStringLiteral(" da série ") + d.serie;
}

[[noreturn]] void refuseNote(const Document& d, const QString& why)
{
    throw std::runtime_error((noteText(d) + QLatin1Char(' ') + why).toStdString());
}

// The CST of the ICMS of a document's item as the EFD takes it (table
// 4.3.1: its origin and situation); an item of the Simples Nacional (a
// CSOSN), or a code of no table, refuses the document, naming the item:
// the file cannot hold it, and a CSOSN written as a CST would say another
// taxation than the document's.
QString checkedCst(const Document& d, const QString& item, const QString& cst, const QString& csosn)
{
    if (!csosn.trimmed().isEmpty())
        refuseNote(d, QStringLiteral("tem o item ") + item + QStringLiteral(" com o CSOSN ") + csosn.trimmed()
                          + QStringLiteral(" do Simples Nacional, que não é um CST do ICMS da tabela 4.3.1 (origem e situação "
                                           "tributária): a EFD ICMS/IPI não o recebe."));
    if (!sped::ValidCstIcms(cst))
        refuseNote(d, QStringLiteral("tem o item ") + item + QStringLiteral(" com o CST do ICMS \"") + cst
                          + QStringLiteral("\", que não é um da tabela 4.3.1 (origem e situação tributária)."));
    return cst;
}

// The analytical lines of an NF-e or an NFC-e from its document as
// authorised: each item's CST (origin and situation), CFOP and rate, its
// operation (goods less discount plus the other charges, freight,
// insurance and ST), and the base, ICMS and ST the document gives it. A
// service item (ISSQN) is not an ICMS operation.
QList<Analytic> analyticFromXml(const Document& d)
{
    fscNFe::TNFe nfe;
    fscNFeR::TNFeR reader(nfe);
    if (!reader.LerXml(d.xml.toStdString()))
        refuseNote(d, QStringLiteral("tem um XML guardado que não pôde ser lido: ") + QString::fromStdString(reader.Erro));
    QList<Analytic> out;
    for (int i = 0; i < nfe.det.Count(); ++i) {
        const auto& item = nfe.det.Items(i);
        const fscNFe::TProd& p = item.prod;
        const fscNFe::TICMS& icms = item.imposto.ICMS;
        if (!item.imposto.ISSQN.cListServ.empty())
            continue;
        Analytic a;
        a.cst = checkedCst(d, QString::number(i + 1),
                           QString::fromStdString(fscConversao::OrigToStr(icms.orig) + fscConversao::CSTICMSToStr(icms.CST)),
                           icms.CSOSN != fscConversao::csosnVazio ? QString::fromStdString(fscConversao::CSOSNIcmsToStr(icms.CSOSN))
                                                                  : QString());
        a.cfop = QString::fromStdString(p.CFOP);
        a.rate = icms.pICMS;
        const Money goods = p.vProd - p.vDesc + p.vOutro + p.vFrete + p.vSeg;
        a.operation = goods + icms.vICMSST + icms.vFCPST;
        a.base = icms.vBC;
        a.icms = icms.vICMS;
        a.stBase = icms.vBCST;
        a.st = icms.vICMSST;
        const QString situation = a.cst.right(2);
        if ((situation == QLatin1String("20") || situation == QLatin1String("70")) && goods > a.base)
            a.reduction = goods - a.base;
        addTo(out, a);
    }
    return out;
}

// An item kept in the issuer's rows, as the analytical lines take it.
struct RowItem {
    QString item, cst, csosn, cfop;
    Money rate, operation, icms;
};

// The analytical lines (C190) of an authorised NF-e or NFC-e. Each item's
// base is the one its CST carries: only an item of a situation with a
// base of its own (hasOwnBase) adds to VL_BC_ICMS and VL_ICMS, the ST of
// an item under ST is apart, and the increases stay in the operation (an
// NFC-e's VL_OUT_DA holds them). Taking every item's operation as its
// base, as the lines were once summed, put the sales of CST 40 and 60 in
// a base the note does not have, so the lines no longer added up to
// their note; and each line's ICMS is its items' as the note gives them,
// not its base at the rate once more, so the lines add up to the note's
// ICMS to the cent.
// The figures are the document's, as authorised (tbNFe.XML, tbNFCe.XML);
// a note kept without it (rows of an older system) takes its items' rows,
// whose base is their operation where the CST has an own base that is not
// reduced: those rows keep no reduction, so an item of CST 20 or 70 is
// refused. An item of the Simples Nacional (its CSOSN) refuses the note
// (checkedCst).
QList<Analytic> documentAnalytic(QSqlDatabase db, const Document& d, const QString& taxId)
{
    if (!d.xml.trimmed().isEmpty())
        return analyticFromXml(d);
    QList<RowItem> rows;
    const bool nfce = d.modelo == QLatin1String("65");
    const auto composed = [](const QSqlRecord& r, const char* both, const char* situationOnly, const char* origin) {
        // origin and situation: the column that keeps both, else the
        // situation with the item's origin
        QString cst = trimmed(r, both);
        if (cst.size() != 3) {
            cst = trimmed(r, situationOnly);
            if (cst.size() == 2)
                cst = (trimmed(r, origin).isEmpty() ? QStringLiteral("0") : trimmed(r, origin).left(1)) + cst;
        }
        return cst;
    };
    if (nfce) {
        for (const QSqlRecord& r : db::fetchAll(
                 db,
                 QStringLiteral("SELECT i.Item, i.Cst, i.Cst_Icms, i.Origem, i.Csosn, i.Cfop, i.Perc_Icms, i.Valor, i.Quantidade,"
                                " i.Desconto, i.Acrescimo, i.Valor_Icms"
                                " FROM tbNFCe t JOIN tbNFCeItem i ON i.Doc_Emit = t.Doc_Emit"
                                " AND i.Ambiente = t.Ambiente AND i.Serie = t.Serie AND i.NumNFCe = t.NumNFCe"
                                " WHERE t.Serie = ? AND t.NumNFCe = ? AND t.Situacao LIKE ? AND t.Doc_Emit = ?"
                                " ORDER BY i.Item"),
                 {d.serie, d.numnfi, QStringLiteral("Autorizado%"), taxId}))
            rows << RowItem{trimmed(r, "Item"), composed(r, "Cst", "Cst_Icms", "Origem"), trimmed(r, "Csosn"), trimmed(r, "Cfop"),
                            money(r, "Perc_Icms"),
                            money(r, "Valor").mul(money(r, "Quantidade")) - money(r, "Desconto") + money(r, "Acrescimo"),
                            money(r, "Valor_Icms")};
    } else {
        // the NF-e's items: the goods less their discount; the issuer
        // keeps the situation in CST and CSTIcms (a CSOSN there too, and
        // in Csosn, for an item of the Simples Nacional)
        for (const QSqlRecord& r : db::fetchAll(
                 db,
                 QStringLiteral("SELECT i.Item, i.CST, i.CSTIcms, i.Origem, i.Csosn, i.CFOP, i.Icms, i.Total, i.ValorDesc, i.ValorIcms"
                                " FROM tbNFe t JOIN tbNFeItem i ON i.Num_NFe = t.Num_NFe AND i.Ser_NFe = t.Ser_NFe"
                                " AND i.Amb_NFe = t.Amb_NFe AND i.Doc_Emit = t.Doc_Emit"
                                " WHERE t.Ser_NFe = ? AND t.Num_NFe = ? AND t.Sit_NFe LIKE ? AND t.Doc_Emit = ?"
                                " ORDER BY i.Item"),
                 {d.serie, d.numnfi, QStringLiteral("Autorizado%"), taxId})) {
            rows << RowItem{trimmed(r, "Item"), composed(r, "CST", "CSTIcms", "Origem"), trimmed(r, "Csosn"), trimmed(r, "CFOP"), money(r, "Icms"),
                            money(r, "Total") - money(r, "ValorDesc"), money(r, "ValorIcms")};
        }
    }
    QList<Analytic> out;
    for (const RowItem& r : rows) {
        Analytic a;
        a.cst = checkedCst(d, r.item, r.cst, r.csosn);
        const QString situation = a.cst.right(2);
        a.cfop = r.cfop.isEmpty() ? d.cfop : r.cfop;
        a.operation = r.operation;
        if (hasOwnBase(situation)) {
            if (situation == QLatin1String("20") || situation == QLatin1String("70"))
                refuseNote(d, QStringLiteral("não tem o XML guardado, e o item ") + r.item + QStringLiteral(" (CST ") + a.cst
                                  + QStringLiteral(") tem a base reduzida, que só o XML diz."));
            a.rate = r.rate;
            a.base = a.operation;
            a.icms = r.icms;
        }
        addTo(out, a);
    }
    return out;
}

// The lines of a coupon (a fiscal printer's day, C490, or a CF-e, C850) by
// CST, CFOP and rate, each line at its net (CouponDay.h): the base only
// where the situation is taxed (00 or 20 at a rate above zero), its ICMS
// that base at the rate, to the cent; the CFOP the coupon's item's
// (sintegra::CouponItemCfop: the sale's nature, 5405 for goods under tax
// substitution).
QList<Analytic> couponAnalytic(const QList<sintegra::CouponLine>& lines, bool withCancelled)
{
    QList<Analytic> out;
    for (const sintegra::CouponLine& l : lines) {
        if ((l.cancelled && !withCancelled) || !l.quantity.isPositive())
            continue;
        const QString cst = l.cst.isEmpty() ? QStringLiteral("000") : l.cst.rightJustified(3, QLatin1Char('0'));
        const QString situation = cst.right(2);
        const bool taxed = situation == QLatin1String("00") || situation == QLatin1String("20");
        Analytic a;
        a.cst = cst;
        a.rate = taxed ? l.rate : Money();
        // the item's CFOP as its coupon (the CF-e) carries it
        a.cfop = l.cfop.isEmpty() ? sintegra::CouponItemCfop(cst, QString()) : l.cfop;
        a.operation = l.net;
        if (taxed && a.rate.isPositive())
            a.base = l.net;
        addTo(out, a);
    }
    for (Analytic& a : out)
        a.icms = a.base.percent(a.rate).round2();
    return out;
}

} // namespace

QString CleanTaxId(const QString& text)
{
    QString s = text;
    for (QChar c : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-'), QLatin1Char(' ')})
        s.remove(c);
    return s;
}

QString CleanIE(const QString& text)
{
    QString s = CleanTaxId(text);
    s.remove(QStringLiteral("ISENTO"), Qt::CaseInsensitive);
    return s;
}

QString EntryCfopOf(const QString& carrierCfop)
{
    const QString c = carrierCfop.trimmed();
    if (c.startsWith(QLatin1Char('5')))
        return QLatin1Char('1') + c.mid(1);
    if (c.startsWith(QLatin1Char('6')))
        return QLatin1Char('2') + c.mid(1);
    return QString();
}

SpedFeeding::SpedFeeding(QSqlDatabase db, TFscSPEDFiscal& sped) : m_db(db), m_sped(sped) {}

void SpedFeeding::SetPeriod(const QDate& start, const QDate& end)
{
    if (start != m_start || end != m_end)
        m_printerDays.reset();
    m_start = start;
    m_end = end;
}

QVariant SpedFeeding::from() const { return db::bindable(QDateTime(m_start, QTime(0, 0)), db::engineOf(m_db)); }
QVariant SpedFeeding::until() const
{
    return db::bindable(QDateTime(m_end.addDays(1), QTime(0, 0)), db::engineOf(m_db));
}

QString SpedFeeding::EstablishmentTaxId()
{
    return CleanTaxId(db::scalar(m_db, QStringLiteral("SELECT CodCgc FROM Empresas WHERE codemp = ?"),
                                 {QStringLiteral("00") + m_store})
                          .toString());
}

// ---- block 0 ------------------------------------------------------------------

QStringList SpedFeeding::UnverifiedPurchaseNotes()
{
    // the selection of block C's purchase notes, the ones the import took
    // without SEFAZ's authorisation proved (SupplierNoteTrust's mark)
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT n.NumeroNF, n.ChaveNFe, n.Dtanfi, n.AutorizacaoXml, d.Razsoc"
                            " FROM Notven n LEFT JOIN tbDistribuidor d ON d.Codforn = n.CodCli"
                            " WHERE n.Status = 3 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj = ?"
                            " AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 AND n.AutorizacaoXml > ''"
                            " ORDER BY n.Dtanfi, n.Numnfi"),
             {from(), until(), m_store}))
        out << QStringLiteral("Nota %1 série %2 de %3 - %4: %5")
                   .arg(trimmed(r, "NumeroNF"), trimmed(r, "ChaveNFe").mid(22, 3),
                        db::toDate(r.value(QStringLiteral("Dtanfi"))).toString(QStringLiteral("dd/MM/yyyy")), trimmed(r, "Razsoc"),
                        trimmed(r, "AutorizacaoXml"));
    return out;
}

void SpedFeeding::FillBlock0()
{
    TBloco_0& b0 = *m_sped.Bloco_0();
    const auto est = db::fetchOne(
        m_db,
        QStringLiteral("SELECT e.RazSoc, e.CodCgc, e.InsEst, e.NomFan, e.CodCep, e.EndCom, e.Numero, e.Bairro,"
                       " c.Nome AS NomeContador, c.CPF AS CPFContador, c.CRC AS CRC, c.CNPJ AS CNPJContador,"
                       " c.CEP AS CEPContador, c.Endereco AS EnderecoContador, c.Num AS NumContador,"
                       " c.Compl AS ComplContador, c.Bairro AS BairroContador, c.Fone AS FoneContador,"
                       " c.Fax AS FaxContador, c.Email AS EmailContador, c.cod_mun AS MunContador,"
                       " e.idEstado, e.idCidade, m.SiglaUF"
                       " FROM Empresas e LEFT JOIN tbContabilista c ON c.idxContab = e.idxContab"
                       " LEFT JOIN tbMunicipio m ON (m.UF = e.idEstado AND m.Munic = e.idCidade)"
                       " WHERE e.codemp = ?"),
        {QStringLiteral("00") + m_store});
    const QSqlRecord e = est.value_or(QSqlRecord());
    const QString taxId = CleanTaxId(txt(e, "CodCgc"));
    // The establishment's state and municipality as its register keeps them:
    // the IBGE state code and the municipality within it, whose abbreviation
    // the municipality table gives.
    const QString uf = trimmed(e, "SiglaUF").toUpper();
    const QString municipality = trimmed(e, "idEstado") + trimmed(e, "idCidade");
    if (est && (uf.size() != 2 || municipality.size() != 7))
        throw std::runtime_error(("O cadastro da empresa " + trimmed(e, "RazSoc")
                                  + " não tem o estado e o município (código do IBGE) de um município da tabela: "
                                    "os registros 0000 e 0100 não podem ser gerados.")
                                     .toStdString());
    m_municipality = municipality;

    TRegistro0000& r0 = *b0.Registro0000();
    r0.COD_FIN = raOriginal;
    r0.NOME = trimmed(e, "RazSoc");
    r0.CNPJ = taxId;
    r0.CPF.clear();
    r0.UF = uf;
    r0.IE = CleanTaxId(txt(e, "InsEst"));
    r0.COD_MUN = municipality.toInt();
    r0.IM.clear();
    r0.SUFRAMA.clear();
    r0.IND_PERFIL = pfPerfilA;
    r0.IND_ATIV = atOutros;
    b0.Registro0001()->IND_MOV = est ? imComDados : imSemDados;

    TRegistro0005& r5 = *b0.Registro0005();
    r5.FANTASIA = trimmed(e, "NomFan");
    // the registers keep the CEP as typed ("01001-000"); the layout takes its eight digits
    r5.CEP = docnumbers::OnlyDigits(trimmed(e, "CodCep"));
    r5.END = trimmed(e, "EndCom");
    r5.NUM = trimmed(e, "Numero");
    r5.BAIRRO = trimmed(e, "Bairro");

    TRegistro0100& c = *b0.Registro0100();
    c.NOME = trimmed(e, "NomeContador");
    c.CPF = trimmed(e, "CPFContador");
    c.CRC = trimmed(e, "CRC");
    c.CNPJ = trimmed(e, "CNPJContador");
    c.CEP = docnumbers::OnlyDigits(trimmed(e, "CEPContador"));
    c.END = trimmed(e, "EnderecoContador");
    c.NUM = trimmed(e, "NumContador");
    c.COMPL = trimmed(e, "ComplContador");
    c.BAIRRO = trimmed(e, "BairroContador");
    c.FONE = trimmed(e, "FoneContador");
    c.FAX = trimmed(e, "FaxContador");
    c.EMAIL = trimmed(e, "EmailContador");
    // The accountant's own municipality when the register has it, the
    // establishment's otherwise.
    const QString accountantMunicipality = trimmed(e, "MunContador");
    c.COD_MUN = accountantMunicipality.size() == 7 ? accountantMunicipality.toInt() : municipality.toInt();

    fillParticipants(taxId);
    fillUnitsAndItems(taxId);

    // Operation codes of the period's purchase notes, with their texts.
    QHash<QString, QString> natures;
    for (const QSqlRecord& n : db::fetchAll(m_db, QStringLiteral("SELECT cfop, natureza FROM Natureza")))
        natures.insert(withoutPoints(txt(n, "cfop")), trimmed(n, "natureza"));
    QStringList codes;
    for (const QSqlRecord& n :
         db::fetchAll(m_db,
                      QStringLiteral("SELECT DISTINCT Codope FROM Notven WHERE Status = 3 AND Dtanfi >= ? AND Dtanfi < ?"
                                     " AND Codloj = ? AND COALESCE(Cancelado, 0) = 0 AND Cupom = 1"),
                      {from(), until(), m_store})) {
        const QString code = withoutPoints(txt(n, "Codope"));
        if (!codes.contains(code))
            codes << code;
    }
    std::sort(codes.begin(), codes.end());
    for (const QString& code : codes) {
        TRegistro0400& r = *b0.AddRegistro0400();
        r.COD_NAT = code;
        r.DESCR_NAT = natures.value(code);
    }
    TRegistro0460& obs = *b0.AddRegistro0460();
    obs.COD_OBS = QStringLiteral("000");
    obs.TXT = QStringLiteral("NORMAL");
}

void SpedFeeding::fillParticipants(const QString& taxId)
{
    struct Participant {
        QString code, name, country, cnpj, cpf, ie, municipality, suframa, address, number, complement, district;
    };
    QList<Participant> rows;
    auto add = [&](const QSqlRecord& r, const QString& code, const char* country, const char* cnpj, const char* cpf,
                   const char* ie, const char* suframa, const char* address, const char* number,
                   const char* complement, const char* district) {
        Participant p;
        p.code = code;
        p.name = trimmed(r, "Nome");
        p.country = trimmed(r, country);
        p.cnpj = CleanTaxId(txt(r, cnpj));
        p.cpf = cpf ? CleanTaxId(txt(r, cpf)) : QString();
        p.ie = ie ? CleanIE(txt(r, ie)) : QString();
        p.municipality = (trimmed(r, "idEstado") + trimmed(r, "idCidade"));
        if (p.municipality.isEmpty())
            p.municipality = m_municipality;
        p.suframa = suframa ? trimmed(r, suframa) : QString();
        p.address = trimmed(r, address);
        p.number = trimmed(r, number);
        p.complement = trimmed(r, complement);
        p.district = trimmed(r, district);
        rows << p;
    };
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT d.Codforn, d.Razsoc AS Nome, d.idPais, d.Cgc, d.InscEst, d.idEstado,"
                            " d.idCidade, d.End1, d.Num, d.Compl, d.Bairro"
                            " FROM Notven n LEFT JOIN tbDistribuidor d ON d.Codforn = n.CodCli"
                            " WHERE n.Status = 3 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj = ?"
                            " AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1"),
             {from(), until(), m_store})) {
        if (r.isNull(QStringLiteral("Codforn")))
            continue;
        QSqlRecord row = r;
        if (row.value(QStringLiteral("idPais")).isNull())
            row.setValue(QStringLiteral("idPais"), QStringLiteral("1058"));
        add(row, QStringLiteral("F00") + trimmed(r, "Codforn"), "idPais", "Cgc", nullptr, "InscEst", nullptr, "End1",
            "Num", "Compl", "Bairro");
    }
    const QString customerColumns =
        QStringLiteral("c.Codcli, c.Nomcli AS Nome, c.idPais, c.TipCli, c.CGC, c.CPF, c.IE1, c.suf1, c.idEstado,"
                       " c.idCidade, c.End1, c.Numero, c.Ref1, c.Baidados");
    auto addCustomer = [&](const QSqlRecord& r) {
        QSqlRecord row = r;
        // An individual's tax id is the CPF.
        if (r.value(QStringLiteral("TipCli")).toInt() == 0)
            row.setValue(QStringLiteral("CGC"), r.value(QStringLiteral("CPF")));
        add(row, QStringLiteral("C") + trimmed(r, "Codcli"), "idPais", "CGC", "CPF", "IE1", "suf1", "End1", "Numero",
            "Ref1", "Baidados");
    };
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT ") + customerColumns +
                 QStringLiteral(" FROM tbNFe t JOIN Clientes c ON (c.CGC = t.Doc_Dest OR (c.TipCli = 0 AND c.CPF = t.Doc_Dest))"
                                " WHERE t.Amb_NFe LIKE ? AND t.Sit_NFe LIKE ? AND t.Doc_Emit = ?"
                                " AND t.Emt_NFe >= ? AND t.Emt_NFe < ?"),
             {QStringLiteral("P%"), QStringLiteral("Autorizado%"), taxId, from(), until()}))
        addCustomer(r);
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT t.Codtrans, t.Razsoc AS Nome, t.idPais, t.Cgc, t.idEstado, t.idCidade,"
                            " t.Endtrans, t.Numero, t.Compl, t.Bairro"
                            " FROM tbFiscalCTe f JOIN Transportadora t ON t.Cgc = f.Cod_Part"
                            " WHERE f.Dt_A_P >= ? AND f.Dt_A_P < ? AND f.Cod_Dest = ?"),
             {from(), until(), taxId}))
        add(r, QStringLiteral("T000") + trimmed(r, "Codtrans"), "idPais", "Cgc", nullptr, nullptr, nullptr,
            "Endtrans", "Numero", "Compl", "Bairro");
    if (m_cards.establishmentTaxIds.contains(taxId) && !m_cards.operatorTaxIds.isEmpty()) {
        QStringList marks;
        QVariantList params;
        for (const QString& id : m_cards.operatorTaxIds) {
            marks << QStringLiteral("?");
            params << id;
        }
        for (const QSqlRecord& r :
             db::fetchAll(m_db,
                          QStringLiteral("SELECT DISTINCT ") + customerColumns +
                              QStringLiteral(" FROM Clientes c WHERE c.CGC IN (") + marks.join(QLatin1Char(',')) +
                              QLatin1Char(')'),
                          params))
            addCustomer(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Participant& a, const Participant& b) { return a.code < b.code; });
    for (const Participant& p : rows) {
        TRegistro0150& r = *m_sped.Bloco_0()->AddRegistro0150();
        r.COD_PART = p.code;
        r.NOME = p.name;
        r.COD_PAIS = p.country;
        r.CNPJ = p.cnpj.size() >= 12 ? p.cnpj : QString();
        r.CPF = p.cpf;
        r.IE = p.ie;
        bool ok = false;
        r.COD_MUN = p.municipality.toInt(&ok);
        if (!ok)
            throw EFscSPEDFiscalException(QStringLiteral("(0-0150) Município inválido do participante %1: \"%2\"")
                                              .arg(p.code, p.municipality));
        r.SUFRAMA = p.suframa;
        r.END = p.address;
        r.NUM = p.number;
        r.COMPL = p.complement;
        r.BAIRRO = p.district;
    }
}

void SpedFeeding::fillUnitsAndItems(const QString& taxId)
{
    TBloco_0& b0 = *m_sped.Bloco_0();
    const bool february = m_start.month() == 2;
    const QVariant inventoryFrom =
        db::bindable(QDateTime(m_start.addMonths(-2), QTime(0, 0)), db::engineOf(m_db));
    const QString purchases =
        QStringLiteral(" FROM Iteven i LEFT JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Dtanfi = i.Dtasai"
                       " AND n.Codloj = i.Codloj AND n.Status = i.Status"
                       " WHERE i.Status = 3 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND i.Codloj = ?");

    QStringList units;
    auto addUnit = [&](const QString& raw) {
        const QString u = cleanUnit(raw);
        if (u.isEmpty())
            return;
        for (const QString& have : units)
            if (QString::compare(have, u, Qt::CaseInsensitive) == 0)
                return;
        units << u;
    };
    for (const QSqlRecord& r :
         db::fetchAll(m_db, QStringLiteral("SELECT DISTINCT i.UndPed") + purchases, {from(), until(), m_store}))
        addUnit(txt(r, "UndPed"));
    if (m_end.month() == 2)
        for (const QSqlRecord& r : db::fetchAll(
                 m_db,
                 QStringLiteral("SELECT DISTINCT UNID FROM tbFiscalInventarioItem"
                                " WHERE DT_INV >= ? AND DT_INV < ? AND CNPJ_INV = ?"),
                 {inventoryFrom, until(), taxId}))
            addUnit(txt(r, "UNID"));
    for (const QString& u : units) {
        if (b0.Registro0001()->Registro0190.Contains(u))
            continue;
        TRegistro0190& r = *b0.AddRegistro0190();
        r.UNID = u;
        r.DESCR = QStringLiteral("Descricao ") + u;
    }

    QSet<QString> items;
    auto addItem = [&](const QSqlRecord& r) {
        const QString code = trimmed(r, "Codlin");
        if (code.isEmpty() || items.contains(code))
            return;
        items.insert(code);
        TRegistro0200& item = *b0.AddRegistro0200();
        item.COD_ITEM = code;
        item.DESCR_ITEM = trimmed(r, "Nomlin");
        item.COD_BARRA = code;
        item.UNID_INV = cleanUnit(txt(r, "Und"));
        item.COD_NCM = trimmed(r, "Ncm");
    };
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT i.Codlin, l.Nomlin, l.Und, l.Ncm") +
                 QString(purchases).replace(QStringLiteral(" WHERE"),
                                            QStringLiteral(" LEFT JOIN Linhas l ON l.Codlin = i.Codlin WHERE")) +
                 QStringLiteral(" AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 ORDER BY i.Codlin"),
             {from(), until(), m_store}))
        addItem(r);
    if (february)
        for (const QSqlRecord& r : db::fetchAll(
                 m_db,
                 QStringLiteral("SELECT DISTINCT l.Codlin, l.Nomlin, l.Und, l.Ncm FROM tbFiscalInventarioItem v"
                                " JOIN Linhas l ON l.Codlin = v.COD_ITEM"
                                " WHERE v.DT_INV >= ? AND v.DT_INV < ? AND v.CNPJ_INV = ? ORDER BY l.Codlin"),
                 {inventoryFrom, until(), taxId}))
            addItem(r);
}

// ---- block C ------------------------------------------------------------------

void SpedFeeding::FillBlockC(const std::function<void()>& afterDocument)
{
    m_entriesIcms = Money();
    m_salesIcms = Money();
    const QString taxId = EstablishmentTaxId();
    QList<Document> docs;

    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT n.Numnfi, d.Codforn, n.ChaveNFe, n.NumeroNF, n.Dtanfi, n.Dtaent, n.Vlrnfi,"
                            " n.Descon, n.Vlrtab, n.BcIcms, n.Icms, n.VIcms, n.Codope, n.vFrete"
                            " FROM Notven n LEFT JOIN tbDistribuidor d ON d.Codforn = n.CodCli"
                            " WHERE n.Status = 3 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj = ?"
                            " AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 ORDER BY n.Dtanfi, n.Numnfi"),
             {from(), until(), m_store})) {
        Document d;
        d.tipo = QStringLiteral("E");
        d.modelo = QStringLiteral("55");
        d.numnfi = trimmed(r, "Numnfi");
        d.codPart = r.isNull(QStringLiteral("Codforn")) ? QStringLiteral("F000000")
                                                         : QStringLiteral("F00") + trimmed(r, "Codforn");
        d.situacao = QStringLiteral("Autorizado");
        d.chave = trimmed(r, "ChaveNFe");
        d.serie = d.chave.mid(22, 3);
        d.numeroNF = trimmed(r, "NumeroNF").left(9);
        d.dtanfiRaw = r.value(QStringLiteral("Dtanfi"));
        d.dtDoc = db::toDate(r.value(QStringLiteral("Dtaent")));
        d.dtES = db::toDate(r.value(QStringLiteral("Dtanfi")));
        d.vlrnfi = money(r, "Vlrnfi");
        d.descon = money(r, "Descon");
        d.vlrtab = money(r, "Vlrtab");
        d.bcicms = money(r, "BcIcms");
        d.icms = money(r, "Icms");
        d.vicms = money(r, "VIcms");
        d.cfop = withoutPoints(txt(r, "Codope"));
        d.vfrete = money(r, "vFrete");
        docs << d;
    }
    const QVariantList situations = {QStringLiteral("Autorizado%"), QStringLiteral("Cancelamen%"),
                                     QStringLiteral("Uso Denega%")};
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT t.Num_NFe, c.Codcli, t.Sit_NFe, t.Ser_NFe, t.Cha_NFe, t.Emt_NFe, t.Vlr_NFe,"
                            " t.Desconto, t.Total_Produtos, t.BcIcms, t.VlIcms, t.Cfop_NFe, t.VlFrete, t.XML"
                            " FROM tbNFe t LEFT JOIN Clientes c ON (c.CGC = t.Doc_Dest OR c.CPF = t.Doc_Dest)"
                            " WHERE t.Amb_NFe LIKE ? AND (t.Sit_NFe LIKE ? OR t.Sit_NFe LIKE ? OR t.Sit_NFe LIKE ?)"
                            " AND t.Emt_NFe >= ? AND t.Emt_NFe < ? AND t.Doc_Emit = ? ORDER BY t.Num_NFe"),
             {QStringLiteral("P%"), situations[0], situations[1], situations[2], from(), until(), taxId})) {
        Document d;
        d.tipo = QStringLiteral("S");
        d.modelo = QStringLiteral("55");
        d.numnfi = trimmed(r, "Num_NFe");
        d.codPart = r.isNull(QStringLiteral("Codcli")) ? QStringLiteral("C000000")
                                                        : QStringLiteral("C") + trimmed(r, "Codcli");
        d.situacao = txt(r, "Sit_NFe").left(10);
        d.serie = trimmed(r, "Ser_NFe");
        d.numeroNF = d.numnfi.left(9);
        d.chave = trimmed(r, "Cha_NFe");
        d.dtanfiRaw = r.value(QStringLiteral("Emt_NFe"));
        d.dtDoc = d.dtES = db::toDate(d.dtanfiRaw);
        d.vlrnfi = money(r, "Vlr_NFe");
        d.descon = money(r, "Desconto");
        d.vlrtab = money(r, "Total_Produtos");
        d.bcicms = money(r, "BcIcms");
        d.vicms = money(r, "VlIcms");
        d.icms = rateOf(d.vicms, d.bcicms);
        d.cfop = trimmed(r, "Cfop_NFe");
        d.vfrete = money(r, "VlFrete");
        d.xml = txt(r, "XML");
        docs << d;
    }
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT DISTINCT NumNFCe, Situacao, Serie, Chave_Acesso, Data, Vlr_Liquido, Desconto,"
                            " Vlr_Bruto, Bc_Icms, Valor_Icms, Cfop, Acrescimo, Xml FROM tbNFCe"
                            " WHERE Ambiente LIKE ? AND (Situacao LIKE ? OR Situacao LIKE ? OR Situacao LIKE ?)"
                            " AND Data >= ? AND Data < ? AND Doc_Emit = ? ORDER BY NumNFCe"),
             // the NFC-e of the period's days: one of the next month's first
             // day belongs to that month's file (taken here as well, it was
             // in two months' files)
             {QStringLiteral("P%"), situations[0], situations[1], situations[2], from(), until(), taxId})) {
        Document d;
        d.tipo = QStringLiteral("S");
        d.modelo = QStringLiteral("65");
        d.numnfi = trimmed(r, "NumNFCe");
        d.codPart = QStringLiteral("C000000");
        d.situacao = txt(r, "Situacao").left(10);
        d.serie = trimmed(r, "Serie");
        d.numeroNF = d.numnfi.left(9);
        d.chave = trimmed(r, "Chave_Acesso");
        d.dtanfiRaw = r.value(QStringLiteral("Data"));
        d.dtDoc = d.dtES = db::toDate(d.dtanfiRaw);
        d.vlrnfi = money(r, "Vlr_Liquido");
        d.descon = money(r, "Desconto");
        d.vlrtab = money(r, "Vlr_Bruto");
        d.bcicms = money(r, "Bc_Icms");
        d.vicms = money(r, "Valor_Icms");
        d.icms = rateOf(d.vicms, d.bcicms);
        d.cfop = trimmed(r, "Cfop");
        d.outras = money(r, "Acrescimo");
        d.xml = txt(r, "Xml");
        docs << d;
    }
    for (Document& d : docs)
        if (d.situacao == QLatin1String("Cancelamen") || d.situacao == QLatin1String("Uso Denega")) {
            d.codPart.clear();
            d.vlrnfi = d.descon = d.vlrtab = d.bcicms = d.icms = d.vicms = d.vfrete = d.outras = Money();
        }
    std::stable_sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) { return a.codPart < b.codPart; });

    TBloco_C& bc = *m_sped.Bloco_C();
    // with documents the block has data; without, no pass has written C001
    // before the printers' days and the CF-e below tell
    bc.RegistroC001()->IND_MOV = docs.isEmpty() ? imSemDados : imComDados;
    const Money hundred = Money::fromUnits(100);
    for (const Document& d : docs) {
        TRegistroC100& c = *bc.AddRegistroC100();
        c.COD_MOD = d.modelo;
        const bool entry = d.tipo == QLatin1String("E");
        c.IND_OPER = entry ? tpEntradaAquisicao : tpSaidaPrestacao;
        c.IND_EMIT = entry ? edTerceiros : edEmissaoPropria;
        c.COD_SIT = d.situacao == QLatin1String("Cancelamen")   ? sdCancelado
                    : d.situacao == QLatin1String("Uso Denega") ? sdDoctoDenegado
                                                                : sdRegular;
        const bool cancelled = c.COD_SIT != sdRegular;
        if (d.modelo == QLatin1String("55")) {
            c.IND_PGTO = tpPrazo;
            c.COD_PART = d.codPart;
            c.IND_FRT = tfPorContaEmitente;
            c.VL_FRT = d.vfrete;
        } else {
            c.IND_PGTO = tpVista;
            c.IND_FRT = tfSemCobrancaFrete;
        }
        c.SER = d.serie;
        c.NUM_DOC = d.numeroNF;
        c.CHV_NFE = d.chave;
        c.DT_DOC = d.dtDoc;
        c.DT_E_S = d.dtES;
        c.VL_DOC = d.vlrnfi;
        c.VL_DESC = d.descon;
        c.VL_MERC = d.vlrtab + d.vfrete;
        c.VL_OUT_DA = d.outras;
        c.VL_BC_ICMS = d.bcicms;
        c.VL_ICMS = d.vicms;

        if (entry) {
            const auto items = db::fetchAll(
                m_db,
                QStringLiteral("SELECT i.Codlin, l.Nomlin, i.Qtdped, l.Und, i.PrecoTotal, n.Codope, i.Icms"
                               " FROM Iteven i LEFT JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Dtanfi = i.Dtasai"
                               " AND n.Status = i.Status AND n.Codloj = i.Codloj"
                               " LEFT JOIN Linhas l ON l.Codlin = i.Codlin"
                               " WHERE i.Numnfi = ? AND n.Dtanfi = ? AND i.Status = 3 AND i.Codloj = ?"
                               " ORDER BY i.Itens"),
                {d.numnfi, d.dtanfiRaw, m_store});
            int number = 0;
            for (const QSqlRecord& it : items) {
                TRegistroC170& l = *bc.AddRegistroC170();
                l.NUM_ITEM = QStringLiteral("%1").arg(++number, 3, 10, QLatin1Char('0'));
                l.COD_ITEM = trimmed(it, "Codlin");
                l.DESCR_COMPL = trimmed(it, "Nomlin");
                l.QTD = sped::Decimal::fromMoney(money(it, "Qtdped"));
                l.UNID = cleanUnit(txt(it, "Und"));
                l.VL_ITEM = money(it, "PrecoTotal");
                l.VL_DESC = d.vlrtab.isZero() ? Money() : l.VL_ITEM.mul(d.descon).div(d.vlrtab);
                l.IND_MOV = 0;
                l.CST_ICMS = QStringLiteral("000");
                l.CFOP = withoutPoints(txt(it, "Codope"));
                l.COD_NAT = l.CFOP;
                l.VL_BC_ICMS =
                    d.bcicms.isPositive() && !d.vlrtab.isZero() ? l.VL_ITEM.mul(d.bcicms).div(d.vlrtab) : Money();
                l.ALIQ_ICMS = money(it, "Icms");
                l.VL_ICMS = l.VL_BC_ICMS.isPositive() && l.ALIQ_ICMS.isPositive() ? l.VL_BC_ICMS.percent(l.ALIQ_ICMS)
                                                                                   : Money();
                l.IND_APUR = iaMensal;
                l.CST_IPI = QStringLiteral("02");
                l.CST_PIS = QStringLiteral("99");
                l.CST_COFINS = QStringLiteral("99");
                l.COD_CTA = QStringLiteral("000");
            }
        }

        QList<Analytic> analytic;
        if (entry) {
            // a purchase's one line: the note's base at its rate
            Analytic a;
            a.cst = QStringLiteral("000");
            a.cfop = d.cfop;
            a.rate = rateOf(d.vicms, d.bcicms);
            a.operation = d.vlrnfi;
            a.base = d.bcicms;
            a.icms = a.base.mul(a.rate).div(hundred);
            analytic << a;
        } else if (!cancelled) {
            analytic = documentAnalytic(m_db, d, taxId);
            // the note's totals are its lines': its base and ICMS those of
            // the items that have a base of their own (an item of CST 40,
            // 41, 50 or 60 has none), its ST the ST of its items
            c.VL_BC_ICMS = c.VL_ICMS = c.VL_BC_ICMS_ST = c.VL_ICMS_ST = Money();
            for (const Analytic& a : analytic) {
                c.VL_BC_ICMS += a.base;
                c.VL_ICMS += a.icms;
                c.VL_BC_ICMS_ST += a.stBase;
                c.VL_ICMS_ST += a.st;
            }
        }
        for (const Analytic& a : analytic) {
            TRegistroC190& r = *bc.AddRegistroC190();
            fillAnalytic(r, a);
            r.VL_BC_ICMS_ST = a.stBase;
            r.VL_ICMS_ST = a.st;
            r.VL_RED_BC = a.reduction;
            r.COD_OBS = QStringLiteral("000");
        }
        if (entry)
            m_entriesIcms += c.VL_ICMS;
        else
            m_salesIcms += c.VL_ICMS;
        if (afterDocument)
            afterDocument();
    }
    // the printers' days (C400) and the CF-e (C800) after the goods
    // documents: a pass writes the groups of what it holds in the layout's
    // order, so filled before the first document's pass they went into the
    // write-as-fed file between its C100
    const bool printers = fillFiscalPrinters();
    const bool cfe = fillCFes();
    if (printers || cfe)
        bc.RegistroC001()->IND_MOV = imComDados;
}

// ---- the fiscal printers' days (C400) ----------------------------------------------

QList<SpedFeeding::PrinterDay> SpedFeeding::printerDays()
{
    // the days the tills kept at their Z reductions, each with its coupons,
    // checked against what the printer totalled: a day that disagrees stops
    // the file before anything of it is written
    if (m_printerDays)
        return *m_printerDays;
    // The period's coupons are read once, every till's, and each day's are
    // taken to its Z by till and day: read again for each Z (a query a day)
    // and once more for the days without one, the month's lines were read
    // twice over.
    std::map<std::pair<QDate, QString>, sintegra::CouponDay> coupons;
    for (sintegra::CouponDay& rows : sintegra::ReadCouponDays(m_db, m_store, QString(), m_start, m_end,
                                                                         sintegra::SaleDocuments::PrinterCoupons,
                                                                         sintegra::CouponLineTexts::Left)) {
        const std::pair<QDate, QString> key{rows.day, rows.till};
        coupons.emplace(key, std::move(rows));
    }
    QList<PrinterDay> out;
    for (const sintegra::StoredPrinterDay& z : sintegra::ReadPrinterDays(m_db, m_store, m_start, m_end)) {
        PrinterDay d;
        d.z = z;
        d.rows.till = z.till;
        d.rows.day = z.day;
        if (const auto found = coupons.find({z.day, z.till}); found != coupons.end()) {
            d.rows = std::move(found->second);
            coupons.erase(found);
        }
        if (z.totals)
            sintegra::CheckAgainstZ(d.rows, *z.totals);
        out << d;
    }
    // a till's day of coupons with no Z kept for it would be missing from
    // block C: refused as well
    if (!coupons.empty())
        throw sintegra::LayoutError(sintegra::TillDayText(coupons.begin()->second)
                                    + QStringLiteral(" tem cupons fiscais e nenhuma redução Z guardada (a redução do dia "
                                                     "não foi feita ou o caixa não leu os contadores do ECF). Nenhum "
                                                     "arquivo foi gerado."));
    m_printerDays = out;
    return out;
}

void SpedFeeding::CheckFiscalPrinterDays()
{
    // each check reads the days again (a file made again in the same window
    // meets the coupons and reductions as they are now)
    m_printerDays.reset();
    printerDays();
    cfes();
}

bool SpedFeeding::fillFiscalPrinters()
{
    // one C400 per printer (till and serial number) with one C405 a day
    const QList<PrinterDay> days = printerDays();
    // the days the check kept serve this block C once
    m_printerDays.reset();
    static const char* const makers[] = {"", "BEMATECH", "SWEDA", "DARUMA", "DATAREGIS", "SCHALTER", "ELGIN", "YANCO"};
    TRegistroC001& c001 = *m_sped.Bloco_C()->RegistroC001();
    TRegistroC400* printer = nullptr;
    QString printerKey;
    for (const PrinterDay& d : days) {
        const sintegra::StoredPrinterDay& z = d.z;
        if (!printer || printerKey != z.till + QLatin1Char('|') + z.serial) {
            printer = c001.RegistroC400.New();
            printerKey = z.till + QLatin1Char('|') + z.serial;
            printer->COD_MOD = QStringLiteral("2D");
            const int model = db::scalar(m_db, QStringLiteral("SELECT MAX(ECF) FROM tbParametroSistema WHERE caixa = ?"), {z.till}).toInt() & 0x7F;
            printer->ECF_MOD = QString::fromLatin1(model >= 1 && model <= 7 ? makers[model] : "ECF");
            printer->ECF_FAB = z.serial;
            bool numeric = false;
            const int number = z.till.toInt(&numeric);
            printer->ECF_CX = numeric ? QString::number(number) : z.till;
        }
        TRegistroC405& r = *printer->RegistroC405.New();
        r.DT_DOC = z.day;
        r.CRO = int(z.cro);
        r.CRZ = int(z.crz);
        r.NUM_COO_FIN = int(z.coo);
        r.GT_FIN = z.grandTotal;

        // C490: the live coupons' lines by CST, CFOP and rate
        const QList<Analytic> analytic = couponAnalytic(d.rows.lines, false);
        Money sold;
        for (const Analytic& a : analytic) {
            // the ICMS the printer's totaliser of the rate charged
            fillAnalytic(*r.RegistroC490.New(), a);
            m_salesIcms += a.icms;
            sold += a.operation;
        }
        if (!z.totals) {
            // a day kept before the printers reported their totals: the
            // gross the rows give, no totalisers
            r.VL_BRT = sold + d.rows.cancelled + d.rows.discounts - d.rows.increases;
            continue;
        }
        // C405's gross sale and the C420 totalisers are the printer's
        const ZTotals& t = *z.totals;
        r.VL_BRT = t.gross;
        const auto totaliser = [&](const QString& code, Money value) {
            if (!value.isPositive())
                return;
            TRegistroC420& c = *r.RegistroC420.New();
            c.COD_TOT_PAR = code;
            c.VLR_ACUM_TOT = value;
        };
        for (const ZRateTotal& rate : t.rates)
            totaliser(QString::number(rate.position).rightJustified(2, QLatin1Char('0')) + rate.kind
                          + QString::number(rate.percent.round2().raw() / 100).rightJustified(4, QLatin1Char('0')),
                      rate.total);
        totaliser(QStringLiteral("F1"), t.substitution);
        totaliser(QStringLiteral("I1"), t.exempt);
        totaliser(QStringLiteral("N1"), t.notTaxed);
        totaliser(QStringLiteral("DT"), t.discounts);
        totaliser(QStringLiteral("AT"), t.increases);
        totaliser(QStringLiteral("Can-T"), t.cancellations);
    }
    return !days.isEmpty();
}

// ---- the CF-e of the MF-e (C800) ---------------------------------------------------

QList<SpedFeeding::CFe> SpedFeeding::cfes()
{
    const QString taxId = EstablishmentTaxId();
    // the sales the CF-e document, read as the printer's coupons are; a
    // sale of the day before the period may have its CF-e in it
    // (read at the first CF-e that needs them: a period without CF-e, the
    // shops of fiscal printers or NFC-e, reads none of the month's sales
    // for them)
    std::map<std::pair<QDate, QString>, QList<sintegra::CouponLine>> sales;
    bool salesRead = false;
    const auto salesOf = [&](const QDate& day, const QString& sale) {
        if (!salesRead) {
            salesRead = true;
            for (const sintegra::CouponDay& d : sintegra::ReadCouponDays(m_db, m_store, QString(), m_start.addDays(-1), m_end,
                                                                         sintegra::SaleDocuments::Mfe, sintegra::CouponLineTexts::Left))
                for (const sintegra::CouponLine& l : d.lines)
                    sales[{d.day, l.document}] << l;
        }
        return sales[{day, sale}];
    };
    const auto digitsOnly = [](const QString& t) {
        return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QList<CFe> out;
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT idPedido, dtPedido, dtMFe, idDestinatario, ValorTotal, NumeroDocumentoCFe, ChaveAcessoCFe,"
                            " XMLCancelamento FROM tbFiscalMFe WHERE idEmitente = ? AND idRetorno = '6000'"
                            " AND dtMFe >= ? AND dtMFe < ? ORDER BY dtMFe, NumeroDocumentoCFe"),
             {QStringLiteral("00") + m_store, from(), until()})) {
        CFe c;
        c.number = trimmed(r, "NumeroDocumentoCFe");
        c.day = db::toDateTime(r.value(QStringLiteral("dtMFe"))).date();
        const QString sale = trimmed(r, "idPedido");
        const QDate saleDay = db::toDateTime(r.value(QStringLiteral("dtPedido"))).date();
        const QString what = QStringLiteral("O CF-e ") + c.number + QStringLiteral(" (venda ") + sale + QStringLiteral(" de ")
                             + saleDay.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")");
        const auto refuse = [&](const QString& why) {
            throw sintegra::LayoutError(what + QLatin1Char(' ') + why + QStringLiteral(" Nenhum arquivo foi gerado."));
        };
        // the access key as the MF-e gave it ("CFe" and its 44 digits): of
        // model 59, of this establishment, with its check digit; its SAT's
        // serial number and the CF-e's number are within it
        const QString stored = trimmed(r, "ChaveAcessoCFe");
        c.key = stored.startsWith(QStringLiteral("CFe"), Qt::CaseInsensitive) ? stored.mid(3) : stored;
        int check = -1;
        if (c.key.size() != 44 || !digitsOnly(c.key) || !fscAuxiliar::ComputeKeyCheckDigit(c.key.left(43).toStdString(), check)
            || check != c.key.right(1).toInt() || c.key.mid(20, 2) != QLatin1String("59"))
            refuse(QStringLiteral("tem a chave de acesso \"") + stored
                   + QStringLiteral("\", que não é a de um CF-e (44 dígitos do modelo 59 com o seu dígito verificador)."));
        if (c.key.mid(6, 14) != taxId)
            refuse(QStringLiteral("tem a chave de acesso de outro emitente (CNPJ ") + c.key.mid(6, 14) + QStringLiteral(")."));
        if (c.number.size() > 6 || !digitsOnly(c.number) || c.number.toInt() != c.key.mid(31, 6).toInt())
            refuse(QStringLiteral("não tem o número da sua chave de acesso (") + c.key.mid(31, 6) + QStringLiteral(")."));
        c.number = c.number.rightJustified(6, QLatin1Char('0'));
        c.satSerial = c.key.mid(22, 9);
        c.recipient = docnumbers::OnlyDigits(txt(r, "idDestinatario"));
        if (c.recipient.size() > 14)
            refuse(QStringLiteral("tem o documento do consumidor \"") + trimmed(r, "idDestinatario")
                   + QStringLiteral("\", que não é um CPF nem um CNPJ."));
        c.cancelled = !trimmed(r, "XMLCancelamento").isEmpty();
        if (c.cancelled) {
            out << c;
            continue;
        }
        // its total as stored (the workstation's decimal separator), and
        // the lines of the sale it documents, which must add up to it
        QString total = trimmed(r, "ValorTotal");
        total.replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<Money> value = Money::parseSql(total);
        if (!value)
            refuse(QStringLiteral("tem o total \"") + trimmed(r, "ValorTotal") + QStringLiteral("\", que não é um valor."));
        c.total = *value;
        c.lines = salesOf(saleDay, sale);
        Money net;
        for (const sintegra::CouponLine& l : c.lines)
            if (l.quantity.isPositive()) {
                c.goods += l.gross;
                c.discounts += l.discount;
                c.increases += l.increase;
                net += l.net;
            }
        if (c.lines.isEmpty())
            refuse(QStringLiteral("não tem os itens da sua venda (nenhuma venda da loja com o número do CF-e)."));
        if (net != c.total)
            refuse(QStringLiteral("tem o total ") + c.total.format(u"###,###,##0.00") + QStringLiteral(", e os itens da sua venda somam ")
                   + net.format(u"###,###,##0.00") + QLatin1Char('.'));
        out << c;
    }
    return out;
}

bool SpedFeeding::fillCFes()
{
    // one C800 per CF-e: the profile of the file (A, 0000) books each
    // document on its own, as C100 does the NF-e and NFC-e; C860 and C890
    // are the day's summary by equipment of the files of profile B
    const QList<CFe> all = cfes();
    TRegistroC001& c001 = *m_sped.Bloco_C()->RegistroC001();
    for (const CFe& c : all) {
        TRegistroC800& r = *c001.RegistroC800.New();
        r.COD_MOD = QStringLiteral("59");
        r.NUM_CFE = c.number;
        r.NR_SAT = c.satSerial;
        r.CHV_CFE = c.key;
        if (c.cancelled) {
            // a cancelled CF-e: its identification alone
            r.COD_SIT = sdCancelado;
            continue;
        }
        r.COD_SIT = sdRegular;
        r.DT_DOC = c.day;
        r.CNPJ_CPF = c.recipient;
        // VL_PIS and VL_COFINS stay 0,00, the CF-e's own: the till's CF-e
        // gives its items' PIS and COFINS situations alone, with no base or
        // rate, so the SAT puts no value of them in the document
        r.VL_CFE = c.total;
        r.VL_MERC = c.goods;
        r.VL_DESC = c.discounts;
        r.VL_OUT_DA = c.increases;
        for (const Analytic& a : couponAnalytic(c.lines, true)) {
            fillAnalytic(*r.RegistroC850.New(), a);
            r.VL_ICMS += a.icms;
        }
        m_salesIcms += r.VL_ICMS;
    }
    return !all.isEmpty();
}

// ---- blocks D, E, H, K and 1 ----------------------------------------------------

void SpedFeeding::FillBlockD()
{
    const QString taxId = EstablishmentTaxId();
    struct Transport {
        QString part, model, serie, number, key, type, cfop, cst;
        QDate issued, received;
        Money value, discount, rate, base, icms;
    };
    QList<Transport> rows;
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT t.Codtrans, f.Cod_Mod, f.Ser, f.Num_Doc, f.Chv_CTe, f.Dt_Doc, f.Dt_A_P, f.Tp_CTe,"
                            " f.Vl_Doc, f.Vl_Desc, f.Cfop_CTe, f.Cst_CTe, f.Alq_Icms, f.Vl_Bc_Icms, f.Vl_Icms"
                            " FROM tbFiscalCTe f LEFT JOIN Transportadora t ON t.Cgc = f.Cod_Part"
                            " WHERE f.Dt_A_P >= ? AND f.Dt_A_P < ? AND f.Cod_Dest = ? ORDER BY f.Dt_Doc, f.Num_Doc"),
             {from(), until(), taxId})) {
        Transport t;
        t.part = r.isNull(QStringLiteral("Codtrans")) ? QStringLiteral("T000000")
                                                       : QStringLiteral("T000") + trimmed(r, "Codtrans");
        t.model = trimmed(r, "Cod_Mod");
        t.serie = trimmed(r, "Ser");
        t.number = trimmed(r, "Num_Doc");
        t.key = trimmed(r, "Chv_CTe");
        t.issued = db::toDate(r.value(QStringLiteral("Dt_Doc")));
        t.received = db::toDate(r.value(QStringLiteral("Dt_A_P")));
        t.type = trimmed(r, "Tp_CTe");
        t.value = money(r, "Vl_Doc");
        t.discount = money(r, "Vl_Desc");
        t.cfop = EntryCfopOf(txt(r, "Cfop_CTe"));
        // a carrier's CFOP of no exit within the country (5 or 6) gives no
        // entry code of the receiver: the D190 would go without one
        if (t.cfop.isEmpty())
            throw std::runtime_error((QStringLiteral("O CT-e ") + t.number + QStringLiteral(" da série ") + t.serie
                                      + QStringLiteral(" tem o CFOP \"") + trimmed(r, "Cfop_CTe")
                                      + QStringLiteral("\", de que não se tira o CFOP de entrada do destinatário (1 ou 2 no "
                                                       "lugar do 5 ou do 6 de uma prestação no país)."))
                                         .toStdString());
        t.cst = QLatin1Char('0') + trimmed(r, "Cst_CTe");
        t.rate = money(r, "Alq_Icms");
        t.base = money(r, "Vl_Bc_Icms");
        t.icms = money(r, "Vl_Icms");
        rows << t;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Transport& a, const Transport& b) { return a.part < b.part; });
    TBloco_D& bd = *m_sped.Bloco_D();
    bd.RegistroD001()->IND_MOV = rows.isEmpty() ? imSemDados : imComDados;
    for (const Transport& t : rows) {
        TRegistroD100& d = *bd.AddRegistroD100();
        d.IND_OPER = tpEntradaAquisicao;
        d.IND_EMIT = edTerceiros;
        d.COD_PART = t.part;
        d.COD_MOD = t.model;
        d.COD_SIT = sdRegular;
        d.SER = t.serie;
        d.NUM_DOC = t.number;
        d.CHV_CTE = t.key;
        d.DT_DOC = t.issued;
        d.DT_A_P = t.received;
        d.TP_CT_e = t.type;
        d.VL_DOC = t.value;
        d.VL_DESC = t.discount;
        d.IND_FRT = tfPorContaTerceiros;
        d.VL_SERV = t.value;
        d.VL_BC_ICMS = t.base;
        d.VL_ICMS = t.icms;
        TRegistroD190& a = *bd.AddRegistroD190();
        a.CST_ICMS = t.cst;
        a.SetCFOP(t.cfop);
        a.ALIQ_ICMS = t.rate;
        a.VL_OPR = t.value;
        a.VL_BC_ICMS = t.base;
        a.VL_ICMS = t.icms;
        a.COD_OBS = QStringLiteral("000");
        m_entriesIcms += a.VL_ICMS;
    }
}

void SpedFeeding::FillBlockE()
{
    TBloco_E& be = *m_sped.Bloco_E();
    be.RegistroE001()->IND_MOV = imComDados;
    TRegistroE100& e100 = *be.AddRegistroE100();
    e100.DT_INI = m_start;
    e100.DT_FIN = m_end;
    TRegistroE110& e = *be.RegistroE110();
    e.VL_TOT_DEBITOS = m_salesIcms;
    e.VL_TOT_CREDITOS = m_entriesIcms;
    const Money balance = (e.VL_TOT_DEBITOS + e.VL_AJ_DEBITOS + e.VL_TOT_AJ_DEBITOS + e.VL_ESTORNOS_CRED) -
                          (e.VL_TOT_CREDITOS + e.VL_AJ_CREDITOS + e.VL_TOT_AJ_CREDITOS + e.VL_ESTORNOS_DEB +
                           e.VL_SLD_CREDOR_ANT);
    if (balance.isPositive()) {
        e.VL_SLD_APURADO = e.VL_ICMS_RECOLHER = balance;
        e.VL_SLD_CREDOR_TRANSPORTAR = Money();
        TRegistroE116& o = *be.AddRegistroE116();
        o.COD_OR = QStringLiteral("000");
        o.VL_OR = balance;
        o.DT_VCTO = m_end.addDays(20);
        o.COD_REC = QStringLiteral("1317");
        o.MES_REF = m_end.toString(QStringLiteral("MMyyyy"));
    } else {
        e.VL_SLD_APURADO = e.VL_ICMS_RECOLHER = Money();
        e.VL_SLD_CREDOR_TRANSPORTAR = balance.abs();
    }
}

void SpedFeeding::FillBlockH()
{
    TBloco_H& bh = *m_sped.Bloco_H();
    if (m_start.month() != 2) {
        bh.RegistroH001()->IND_MOV = imSemDados;
        return;
    }
    const QString taxId = EstablishmentTaxId();
    const QVariantList window = {db::bindable(QDateTime(m_start.addMonths(-2), QTime(0, 0)), db::engineOf(m_db)),
                                 until(), taxId};
    const auto inventories = db::fetchAll(
        m_db,
        QStringLiteral("SELECT DT_INV, VL_INV FROM tbFiscalInventario WHERE DT_INV >= ? AND DT_INV < ?"
                       " AND CNPJ_INV = ? ORDER BY DT_INV"),
        window);
    if (inventories.isEmpty()) {
        bh.RegistroH001()->IND_MOV = imSemDados;
        return;
    }
    bh.RegistroH001()->IND_MOV = imComDados;
    TRegistroH005& h = *bh.AddRegistroH005();
    h.DT_INV = db::toDate(inventories.first().value(QStringLiteral("DT_INV")));
    h.VL_INV = money(inventories.first(), "VL_INV");
    h.MOT_INV = miFinalPeriodo;
    for (const QSqlRecord& r : db::fetchAll(
             m_db,
             QStringLiteral("SELECT COD_ITEM, UNID, QTD, VL_UNIT, VL_ITEM, TXT_COMPL, COD_CTA FROM tbFiscalInventarioItem"
                            " WHERE DT_INV >= ? AND DT_INV < ? AND CNPJ_INV = ? ORDER BY DT_INV, COD_ITEM"),
             window)) {
        TRegistroH010& i = *bh.AddRegistroH010();
        i.COD_ITEM = trimmed(r, "COD_ITEM");
        i.UNID = cleanUnit(txt(r, "UNID"));
        i.QTD = sped::Decimal::fromMoney(money(r, "QTD"));
        i.VL_UNIT = sped::Decimal::fromMoney(money(r, "VL_UNIT"));
        i.VL_ITEM = money(r, "VL_ITEM");
        i.IND_PROP = piInformante;
        i.TXT_COMPL = trimmed(r, "TXT_COMPL");
        i.COD_CTA = trimmed(r, "COD_CTA");
    }
}

void SpedFeeding::FillBlockK() { m_sped.Bloco_K()->RegistroK001()->IND_MOV = imSemDados; }

void SpedFeeding::FillBlock1()
{
    TBloco_1& b1 = *m_sped.Bloco_1();
    b1.Registro1001()->IND_MOV = imComDados;
    TRegistro1010& r = *b1.AddRegistro1010();
    const QString no = QStringLiteral("N");
    r.IND_EXP = r.IND_CCRF = r.IND_COMB = r.IND_USINA = r.IND_VA = r.IND_EE = r.IND_CART = r.IND_FORM = r.IND_AER =
        no;
    // the indicators the layout added later (the GIAF of Goiás from 013,
    // the ICMS refunds of 1250/1255 from 014) are required answers too: the
    // shop keeps none of those records, so "N" as the others; left empty,
    // the line had fields the layout does not allow empty
    r.IND_GIAF1 = r.IND_GIAF3 = r.IND_GIAF4 = r.IND_REST_RESSARC_COMPL_ICMS = no;
}

} // namespace spedapp
