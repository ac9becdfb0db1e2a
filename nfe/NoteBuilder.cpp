// The NF-e of layout 4.00 built from the entry: identification, issuer,
// references, recipient, the items of the temporary list with their taxes,
// the totals, transport, payment, additional information and export, as
// the first (and only) note of the NF-e component's list.

#include "nfe/NFeEntry.h"

#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "dfe/component/FscNFe.h"
#include "nfce/BuilderText.h"
#include "dfe/model/fscConversao.h"
#include "nfe/NFeConsole.h"

#include <QCoreApplication>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace nfe {

namespace {

// Trims before converting to UTF-8, so a field holding only blanks reaches the note as an empty
// string.
std::string std8(const QString& s) { return s.trimmed().toStdString(); }

using buildertext::digitsOf;
using buildertext::plainLetters;
using buildertext::registrationOf;

// One exception type for the refusals raised here; it is also handed to the shared buildertext
// templates as their error type. Deriving from std::invalid_argument lets a caller catch it as
// std::exception, with the message in UTF-8.
struct NoteBuildError : std::invalid_argument {
    explicit NoteBuildError(const QString& message) : std::invalid_argument(message.toStdString()) {}
};

// Marked noreturn so that the code after a failed check may rely on the condition: cfop[0] below,
// for instance, is read only once the four digits are proven.
[[noreturn]] void refuse(const QString& message) { throw NoteBuildError(message); }

// Binds the shared parser to NoteBuildError; "what" is the field label passed along for the
// message.
int intOf(const QString& text, const QString& what) { return buildertext::intOf<NoteBuildError>(text, what); }

template <typename T, typename F>
T codeOf(F convert, const QString& value, const QString& what)
{
    return buildertext::codeOf<T, NoteBuildError>(convert, value, what);
}

// Carries the date alone, with no time of day and no validity check.
dfe::DateTime dateOf(const QDate& d) { return dfe::DateTime(d.year(), d.month(), d.day()); }

// The invoice and duplicate numbers of the billing group: the note's number,
// and the number, "-" and the instalment.
void numberBilling(fscNFe::TNFe& nfe, const QList<SaleInstalment>& instalments)
{
    // Called twice for a note: by BuildNote with the typed number and by GenerateNote with the
    // stored one, so it must overwrite and not append. With number 1234 and instalment "1" the
    // duplicate becomes "1234-1". The double bound in the loop keeps it harmless when the
    // duplicates were cleared.
    const QString number = QString::number(nfe.ide.nNF);
    nfe.cobr.fat.nFat = std8(number);
    for (int i = 0; i < nfe.cobr.dup.Count() && i < instalments.size(); ++i)
        nfe.cobr.dup[i].nDup = std8(number + u'-' + instalments[i].number);
}

} // namespace

// Fills the component's list and returns the note's total, vNF, for the caller to store. The order
// matters: the CFOP and the recipient decide idDest, indFinal and indIEDest, which choose the item
// tax groups; the items feed the sums; the sums give vNF, which the payment repeats. A refusal
// leaves by exception with the note half filled, and the next call starts by clearing the list.
Money NFeEntry::BuildNote(const BuildInput& in)
{
    using namespace fscConversao;
    Tparametro& par = m_console.nucleo().parametro();
    const IssuerProfile& issuer = m_console.issuer();
    const Settings& s = m_console.settings();
    FscNFe::TNotasFiscais& notes = m_console.component().NotasFiscais();
    notes.Clear();
    fscNFe::TNFe& nfe = notes.Add().NFe();
    nfe.infNFe.versao = 4.0;

    // identification
    auto& ide = nfe.ide;
    // The flag tells a failed conversion from a real number. Only 1 to 99999999, at most eight
    // digits, is taken as the note's code; otherwise cNF keeps what a new note holds.
    bool ok = false;
    const int sourceNumber = in.sourceNumber.trimmed().toInt(&ok);
    if (ok && sourceNumber > 0 && sourceNumber <= 99999999)
        ide.cNF = sourceNumber;
    ide.natOp = std8(in.natureza);
    // Only the first character of the payment text counts, so a text such as "2 - ..." is read as
    // "2".
    const QString pay = in.pagamento.left(1);
    ide.indPag = (pay == u"2"_s || pay == u"5"_s || pay == u"6"_s || pay == u"7"_s) ? ipPrazo
                 : (pay == u"8"_s || pay == u"9"_s)                                 ? ipOutras
                                                                                     : ipVista;
    // The separate empty test is needed because contains() is true for an empty string. By now
    // indPag has been set, but the exception abandons the note.
    if (!QStringLiteral("123456789").contains(pay) || pay.isEmpty())
        refuse(u"Forma de pagamento inválida: \""_s + in.pagamento + u'"');
    ide.mod = intOf(in.modelo, u"Modelo"_s);
    ide.serie = intOf(in.serie, u"Série"_s);
    ide.nNF = intOf(in.numero, u"Número da NF-e"_s);
    // The layout gives the number at most nine digits, and zero is not a number.
    if (ide.nNF <= 0 || ide.nNF > 999999999)
        refuse(u"Número da NF-e fora da faixa: "_s + in.numero);
    // The remainder keeps the changed code within 1 to 99999999: 1234 becomes 1235, while 99999999
    // leaves remainder 0 and becomes 1.
    if (ide.cNF == ide.nNF)
        ide.cNF = (ide.cNF % 99999999) + 1;   // the layout refuses a code equal to the number
    if (!in.emissao.isValid())
        refuse(u"Data de emissão inválida."_s);
    // The clock is read once, so the issue and exit stamps get the same time of day even though
    // their dates come from the entry.
    const QDateTime now = QDateTime::currentDateTime();
    ide.dEmi = dfe::DateTime(in.emissao.year(), in.emissao.month(), in.emissao.day(), now.time().hour(),
                             now.time().minute(), now.time().second());
    // The exit date is optional: an invalid one leaves the field untouched, whereas an invalid
    // issue date refuses the note.
    if (in.saida.isValid())
        ide.dSaiEnt = dfe::DateTime(in.saida.year(), in.saida.month(), in.saida.day(), now.time().hour(),
                                    now.time().minute(), now.time().second());
    const QString cfop = in.cfop.trimmed();
    // Comparing the text with its own digits rejects letters and punctuation inside a
    // four-character text. The direction and the destination below both read the first digit.
    if (cfop.size() != 4 || digitsOf(cfop) != cfop)
        refuse(u"Natureza da operação sem CFOP válido: \""_s + in.cfop + u'"');
    // The first CFOP digit gives the direction: 1 to 3 are entries and 5 to 7 exits, so 1102 is
    // tnEntrada and 5102 is tnSaida.
    ide.tpNF = cfop.left(1).toInt() > 3 ? tnSaida : tnEntrada;
    // The cast checks nothing, so the setting is first held within 0 to 4.
    ide.tpEmis = static_cast<TfscTipoEmissao>(std::clamp(s.formaEmissao, 0, 4));
    // Only 0 means production; a setting with another value issues in the test environment.
    ide.tpAmb = s.ambiente == 0 ? taProducao : taHomologacao;
    // Falls back to "1.0" when the application declares no version, and cuts the text to ten
    // characters.
    const QString version = QCoreApplication::applicationVersion();
    ide.verProc = std8((version.isEmpty() ? u"1.0"_s : version).left(10));
    const QString issuerCity = in.issuerCityCode.trimmed();
    // The municipality code has seven digits and its first two are the state: 3550308 gives cUF
    // 35.
    if (issuerCity.size() != 7)
        refuse(u"Município do emitente inválido: \""_s + in.issuerCityCode + u'"');
    ide.cUF = intOf(issuerCity.left(2), u"UF do emitente"_s);
    ide.cMunFG = intOf(issuerCity, u"Município do emitente"_s);
    const QString purpose = in.finalidade.left(1);
    if (purpose.isEmpty() || !QStringLiteral("1234").contains(purpose))
        refuse(u"Finalidade inválida: \""_s + in.finalidade + u'"');
    // The enumeration is addressed from 0 while the entry's purposes start at 1, so "1" becomes
    // value 0 and "4" value 3. The check above keeps the cast within those four.
    ide.finNFe = static_cast<fscConversaoNFe::TfscFinNFe>(purpose.toInt() - 1);
    const QChar place = cfop[0];
    // The same CFOP digit tells the destination: 2 and 6 another state, 3 and 7 abroad, the rest
    // within the state. An operation of 6102 is therefore interstate whatever state the
    // recipient's address shows.
    ide.idDest = (place == u'2' || place == u'6') ? doInterestadual : (place == u'3' || place == u'7') ? doExterior : doInterna;

    // issuer
    auto& emit = nfe.emit;
    emit.CNPJCPF = std8(digitsOf(issuer.cnpj));
    emit.IE = std8(registrationOf(issuer.ie));
    emit.xNome = std8(issuer.razao);
    emit.xFant = std8(issuer.fantasia);
    emit.IEST = std8(registrationOf(issuer.ieSub));
    emit.IM = std8(issuer.im);
    emit.CNAE = std8(registrationOf(issuer.cnae));
    const QString crt = issuer.crt.trimmed();
    // Refused before the mapping, whose last branch would otherwise turn an unknown regime into
    // crtSimplesNacional.
    if (crt != u"1"_s && crt != u"2"_s && crt != u"3"_s)
        refuse(u"CRT do emitente inválido: \""_s + issuer.crt + u'"');
    emit.CRT = crt == u"3"_s ? crtRegimeNormal : crt == u"2"_s ? crtSimplesExcessoReceita : crtSimplesNacional;
    // Decides further down whether an item is written with CST or CSOSN, and whether its ICMS
    // enters the totals.
    const bool normalRegime = crt == u"3"_s;
    emit.enderEmit.fone = std8(digitsOf(issuer.fone));
    emit.enderEmit.CEP = intOf(digitsOf(issuer.cep), u"CEP do emitente"_s);
    emit.enderEmit.xLgr = std8(issuer.logradouro);
    emit.enderEmit.nro = std8(issuer.numero);
    emit.enderEmit.xCpl = std8(issuer.complemento);
    emit.enderEmit.xBairro = std8(issuer.bairro);
    emit.enderEmit.cMun = ide.cMunFG;
    emit.enderEmit.xMun = std8(plainLetters(in.issuerCityName));
    emit.enderEmit.UF = std8(in.issuerState);
    emit.enderEmit.cPais = 1058;
    emit.enderEmit.xPais = "BRASIL";

    // references: the access keys of a complementary, adjusting or returning
    // note, then the paper notes of the list
    if (purpose != u"1"_s)
        for (const QString& key : in.referencedKeys)
            if (!key.trimmed().isEmpty())
                nfe.ide.NFref.New().refNFe = std8(digitsOf(key));
    // Unlike the access keys, these rows are attached whatever the purpose is, so the list must be
    // empty when the note refers to no paper note.
    for (const QSqlRecord& r : dm().RefreshReferencedNotes().rows) {
        auto& ref = nfe.ide.NFref.New().refNF;
        ref.cUF = intOf(r.value(u"UF"_s).toString(), u"UF da nota referenciada"_s);
        ref.AAMM = std8(r.value(u"AAMM"_s).toString());
        ref.CNPJ = std8(digitsOf(r.value(u"CNPJ"_s).toString()));
        ref.mod = intOf(r.value(u"Modelo"_s).toString(), u"Modelo da nota referenciada"_s);
        ref.serie = intOf(r.value(u"Serie"_s).toString(), u"Série da nota referenciada"_s);
        ref.nNF = intOf(r.value(u"NotaFiscal"_s).toString(), u"Número da nota referenciada"_s);
    }

    // recipient
    auto& dest = nfe.dest;
    dest.xNome = std8(in.recipient.razao);
    const QString doc = digitsOf(in.recipient.documento);
    // Abroad the document goes in as typed, letters included, since a foreign identity need not be
    // made of digits, and no state registration is given.
    if (ide.idDest == doExterior) {
        dest.idEstrangeiro = std8(in.recipient.documento);
        dest.indIEDest = inNaoInformado;
    } else {
        dest.CNPJCPF = std8(doc);
        dest.ISUF = std8(registrationOf(in.recipient.suframa));
        const QString ie = in.recipient.ie.trimmed();
        // More than 13 digits means a CNPJ, which has 14; a CPF has 11. A company with a
        // registration other than "ISENTO" is a contributor, a company without one is exempt, and
        // a person is a non-contributor.
        if (doc.size() > 13 && !ie.isEmpty() && ie.toUpper() != u"ISENTO"_s) {
            dest.IE = std8(registrationOf(ie));
            dest.indIEDest = inContribuinte;
        } else if (doc.size() > 13) {
            dest.indIEDest = inIsento;
        } else {
            dest.indIEDest = inNaoInformado;
        }
    }
    // Uses the same 13-digit limit as the registration test, so a recipient identified by a CPF is
    // always a final consumer.
    ide.indFinal = doc.size() <= 13 ? cfConsumidorFinal : cfNao;
    // Unlike the issuer's CEP, a blank or unreadable one does not refuse the note: toInt() gives
    // 0.
    dest.enderDest.CEP = digitsOf(in.recipient.cep).toInt();
    dest.enderDest.xLgr = std8(in.recipient.logradouro);
    dest.enderDest.nro = std8(in.recipient.numero);
    dest.enderDest.xCpl = std8(in.recipient.complemento);
    dest.enderDest.xBairro = std8(in.recipient.bairro);
    dest.enderDest.cMun = intOf(in.recipient.municipio, u"Município do destinatário"_s);
    dest.enderDest.xMun = std8(plainLetters(in.recipientCityName));
    dest.enderDest.UF = std8(in.recipientState);
    // A blank country counts as Brazil, with the code used in the issuer's address.
    dest.enderDest.cPais = in.recipient.pais.trimmed().isEmpty() ? 1058 : intOf(in.recipient.pais, u"País"_s);
    dest.enderDest.xPais = std8(in.countryName.isEmpty() ? u"BRASIL"_s : in.countryName);
    dest.email = std8(in.recipient.email);

    // items
    const bool consumerInterstate = ide.idDest == doInterestadual && ide.indFinal == cfConsumidorFinal
                                    && dest.indIEDest == inNaoInformado;
    // These add up the item values after their rounding to cents, never raw products, so the
    // totals match what the items show to the last cent.
    Money sumProd, sumServ, sumDesc, sumOutro, sumFrete, sumBC, sumICMS, sumIPI, sumPIS, sumCOFINS, sumPisServ, sumCofinsServ,
        sumBCIss, sumIss, sumTrib, sumUFDest, sumUFRemet;
    // Needed only for the interstate share below; it is the year of today, not that of the issue
    // date.
    const int year = QDate::currentDate().year();
    const QList<TempItem> rows = dm().TempItems();
    if (rows.isEmpty())
        refuse(u"A NF-e não tem itens."_s);
    int n = 0;
    for (const TempItem& r : rows) {
        auto& item = nfe.det.New();
        auto& p = item.prod;
        // Items are numbered from 1 in the order of the rows, and the refusal messages quote this
        // number.
        p.nItem = ++n;
        // The ISS rate alone makes a row a service. That choice drives the NCM, the tax group and
        // which totals the row enters.
        const bool service = r.iss > Money();
        // the item's Total as the entry computed it, so vProd sums to the
        // stored products total
        const Money gross = ItemTotal(r.qtd, r.valor);
        const Money discount = r.valorDesc.round2();
        // Insurance, other expenses and surcharge travel together in vOutro, and are rounded once
        // after being added.
        const Money other = (r.seguroItem + r.outDespItem + r.valorAcrescimo).round2();
        const Money freight = r.freteItem.round2();
        if (r.qtd <= Money() || r.valor <= Money())
            refuse(u"Quantidade e preço do item "_s + QString::number(n) + u" devem ser maiores que zero."_s);
        // A discount equal to the value passes, which leaves only the other expenses in the tax
        // base.
        if (discount > gross)
            refuse(u"O desconto do item "_s + QString::number(n) + u" é maior que o seu valor."_s);
        // The base shared by the tax groups below. With gross 100.00, discount 10.00 and other
        // 5.00 it is 95.00; the freight stays out of it.
        const Money base = gross - discount + other;
        p.cProd = std8(r.codigo);
        // "SEM GTIN" is the text the layout expects for a product without a barcode.
        p.cEAN = r.barras.trimmed().isEmpty() ? "SEM GTIN" : std8(r.barras);
        p.cEANTrib = p.cEAN;
        p.xProd = std8(r.descricao);
        // For a service the row's ncm holds the service list code, which goes to cListServ in the
        // ISS group; the product itself carries "99".
        p.NCM = service ? "99" : std8(r.ncm);
        p.SetCFOP(std8(r.cfop));
        p.uCom = std8(r.und);
        p.uTrib = p.uCom;
        p.qCom = r.qtd;
        p.qTrib = r.qtd;
        p.vUnCom = dfe::Decimal::fromMoney(r.valor);
        p.vUnTrib = p.vUnCom;
        p.vProd = gross;
        p.vDesc = discount;
        p.vOutro = other;
        p.vFrete = freight;
        // The declaration group appears only when the row has a declaration number, so the
        // addition fields of other rows are not checked.
        if (!r.diNumero.trimmed().isEmpty()) {
            // the import declaration and its addition
            auto stamp = [](const QDate& d) { return d.isValid() ? dfe::DateTime(d.year(), d.month(), d.day()) : dfe::DateTime(); };
            auto& di = p.DI.New();
            di.nDI = std8(r.diNumero.trimmed());
            di.dDI = stamp(r.diData);
            di.xLocDesemb = std8(r.diLocalDesembaraco);
            di.UFDesemb = "AM";
            di.dDesemb = stamp(r.diDataDesembaraco);
            di.cExportador = std8(in.recipientCode.trimmed());
            auto& adi = di.adi.New();
            // toInt() gives 0 on failure, so the flags are what tells a bad text from a typed 0.
            // An addition number of 0 passes; the sequence must be at least 1.
            bool okAdi = false, okSeq = false;
            adi.nAdicao = r.adiDI.trimmed().toInt(&okAdi);
            adi.nSeqAdic = r.seqadiDI.trimmed().toInt(&okSeq);
            if (!okAdi || !okSeq || adi.nSeqAdic < 1)
                refuse(u"A adição da declaração de importação do item "_s + QString::number(n) + u" não é um número."_s);
            adi.cFabricante = std8(r.codfabDI);
            adi.vDescDI = r.vDescDI.round2();
        }

        auto& imp = item.imposto;
        Money itemIcms, itemIss;
        if (service) {
            // A service without an ISS value gets no ISS group and adds nothing to the ISS base,
            // yet its gross still counts in the services total.
            if (r.valorIss > Money()) {
                auto& iss = imp.ISSQN;
                iss.vBC = base;
                iss.vAliq = r.iss.round2();
                iss.vISSQN = r.valorIss.round2();
                iss.cMunFG = ide.cMunFG;
                iss.cMun = ide.cMunFG;
                iss.cListServ = std8(r.ncm);
                iss.cServico = p.cProd;
                iss.cPais = 1058;
                iss.indISS = iiExigivel;
                iss.indIncentivo = iinNao;
                itemIss = iss.vISSQN;
                sumBCIss += base;
                sumIss += itemIss;
            }
        } else {
            auto& icms = imp.ICMS;
            icms.orig = codeOf<TfscOrig>(StrToOrig, r.cstOrigem, u"Origem"_s);
            // Only the code of the issuer's regime is converted, so whatever the row holds in the
            // other column cannot refuse the note.
            if (normalRegime)
                icms.CST = codeOf<TfscCSTIcms>(StrToCSTICMS, r.cstIcms, u"CST de ICMS"_s);
            else
                icms.CSOSN = codeOf<TfscCSOSNIcms>(StrToCSOSNIcms, r.csosn, u"CSOSN"_s);
            icms.modBC = dbiValorOperacao;
            icms.modBCST = dbisMargemValorAgregado;
            // redBase is the percentage of the base that is taxed, not the part taken off: a base
            // of 200.00 with redBase 60 gives 120.00, and 100 keeps it whole.
            icms.vBC = base.mul(r.redBase).divInt(100).round2();
            icms.pICMS = r.icms.round2();
            // Taken from the row, not recomputed from the base and rate above; the row must
            // already hold a value that agrees with them.
            icms.vICMS = r.valorIcms.round2();
            itemIcms = icms.vICMS;
            // ICMSTot sums the own ICMS of the items whose group carries it
            // (SEFAZ refuses a total that differs from the items, 531 and
            // 532): those of CST 40, 41, 50, 51, 60 and 30 have no such fields
            const QString cst = r.cstIcms.trimmed();
            // An item left out here still counts its ICMS in vTotTrib through itemIcms. Under the
            // other regimes the ICMS base and value totals stay at zero.
            if (normalRegime && (cst == u"00"_s || cst == u"10"_s || cst == u"20"_s || cst == u"70"_s || cst == u"90"_s)) {
                sumBC += icms.vBC;
                sumICMS += icms.vICMS;
            }
            // Holds for a sale to another state whose recipient is a final consumer and
            // non-contributor: the difference between the two states' rates is then shared between
            // them.
            if (consumerInterstate) {
                auto& u = imp.ICMSUFDest;
                u.vBCUFDest = base;
                u.pICMSUFDest = dm().GetInternalIcmsRate(in.recipientState);
                u.pICMSInter = dm().GetInterstateIcmsRate(in.issuerState, in.recipientState);
                // The destination's part of the difference: 100 percent from 2019 on, 80 in 2018
                // and 0 before.
                u.pICMSInterPart = Money::fromUnits(year >= 2019 ? 100 : year == 2018 ? 80 : 0);
                u.vICMSUFDest = TdmNFe::ComputeRateDifferenceShare(base, u.pICMSUFDest, u.pICMSInter, u.pICMSInterPart).round2();
                // The origin state gets the complement of the same percentage: 20 when the
                // destination has 80, nothing when it has 100.
                u.vICMSUFRemet = TdmNFe::ComputeRateDifferenceShare(base, u.pICMSUFDest, u.pICMSInter,
                                                                    Money::fromUnits(100) - u.pICMSInterPart)
                                     .round2();
                sumUFDest += u.vICMSUFDest;
                sumUFRemet += u.vICMSUFRemet;
            }
        }
        // A blank CST is tolerated and leaves the field as it was created; a filled one must be
        // convertible.
        if (!r.cstIpi.trimmed().isEmpty())
            imp.IPI.CST = codeOf<TfscCSTIpi>(StrToCSTIPI, r.cstIpi, u"CST de IPI"_s);
        // the item carries its own IPI when its CST is a taxed one: SEFAZ
        // checks the note's IPI against the sum of its items (538), and after
        // the totalizing every row holds the IPI of its own base
        const QString cstIpi = r.cstIpi.trimmed();
        // A row with another CST, say "53", keeps its code but writes no IPI value and adds none
        // to the total, even if the row holds one. Group and sum must stay under this one
        // condition.
        if (!service && r.valorIpi.isPositive()
            && (cstIpi.isEmpty() || cstIpi == u"00"_s || cstIpi == u"49"_s || cstIpi == u"50"_s || cstIpi == u"99"_s)) {
            imp.IPI.vBC = base;
            imp.IPI.pIPI = r.ipi.round2();
            imp.IPI.vIPI = r.valorIpi.round2();
            sumIPI += imp.IPI.vIPI;
        }
        // PIS and COFINS are written for goods and services alike, so their CST is converted on
        // every row.
        imp.PIS.CST = codeOf<TfscCSTPis>(StrToCSTPIS, r.cstPis, u"CST de PIS"_s);
        imp.PIS.vBC = base;
        imp.PIS.pPIS = r.pis.round2();
        imp.PIS.vPIS = r.valorPis.round2();
        imp.COFINS.CST = codeOf<TfscCSTCofins>(StrToCSTCOFINS, r.cstCofins, u"CST de COFINS"_s);
        imp.COFINS.vBC = base;
        imp.COFINS.pCOFINS = r.cofins.round2();
        imp.COFINS.vCOFINS = r.valorCofins.round2();
        // The item's approximate tax load: either ICMS or ISS, plus PIS and COFINS. One of the
        // first two is zero, and the IPI is not counted.
        Money trib = (itemIcms + itemIss + imp.PIS.vPIS + imp.COFINS.vCOFINS).round2();
        // For an issuer of CRT 1 selling to a final consumer, the sum is replaced by a fixed
        // fraction of the value after discount. An item whose taxes add up to zero stays at zero.
        if (crt == u"1"_s && ide.indFinal == cfConsumidorFinal && trib > Money())
            trib = (gross - discount).mul(Money::fromRaw(1242)).round2();
        imp.vTotTrib = trib;
        sumTrib += trib;
        // Goods and services are summed apart because their PIS and COFINS go to different groups:
        // ICMSTot for goods, ISSQNtot for services.
        if (service) {
            sumServ += gross;
            sumPisServ += imp.PIS.vPIS;
            sumCofinsServ += imp.COFINS.vCOFINS;
        } else {
            sumProd += gross;
            sumPIS += imp.PIS.vPIS;
            sumCOFINS += imp.COFINS.vCOFINS;
        }
        // Discount, other expenses and freight are not split: services count in them too, as vNF
        // needs.
        sumDesc += discount;
        sumOutro += other;
        sumFrete += freight;
    }

    // totals: the sums of the items as written, which SEFAZ checks
    auto& tot = nfe.total.ICMSTot;
    tot.vBC = sumBC;
    tot.vICMS = sumICMS;
    // no item group this note fills carries a substitution base or value
    // (a CST 60 item has only the retained ones), so their totals are 0:
    // the entry's substitution totals stay in the stored header, while the
    // note's would be refused (533, 534) and its vNF would count an ICMS no
    // item declares (610)
    tot.vBCST = Money();
    tot.vST = Money();
    tot.vProd = sumProd;
    tot.vFrete = sumFrete;
    tot.vDesc = sumDesc;
    tot.vIPI = sumIPI;
    tot.vPIS = sumPIS;
    tot.vCOFINS = sumCOFINS;
    tot.vOutro = sumOutro;
    // ICMS, ISS, PIS and COFINS are already inside the prices and are not added. Products 100.00,
    // services 50.00, IPI 5.00, other 3.00 and freight 10.00 less discount 8.00 give 160.00.
    tot.vNF = sumProd + sumServ + tot.vST + tot.vIPI + sumOutro + sumFrete - sumDesc;
    tot.vICMSUFDest = sumUFDest;
    tot.vICMSUFRemet = sumUFRemet;
    tot.vTotTrib = sumTrib;
    // The ISS totals group is filled only when the note has a service.
    if (sumServ > Money()) {
        auto& iss = nfe.total.ISSQNtot;
        iss.vServ = sumServ;
        iss.vBC = sumBCIss;
        iss.vISS = sumIss;
        iss.vPIS = sumPisServ;
        iss.vCOFINS = sumCofinsServ;
        iss.dCompet = dateOf(QDate::currentDate());
    }

    // transport and volumes
    auto& tr = nfe.transp;
    tr.modFrete = in.freightByIssuer ? fscConversaoNFe::mfContaEmitente : fscConversaoNFe::mfContaDestinatario;
    tr.transporta.CNPJCPF = std8(digitsOf(in.carrier.documento));
    tr.transporta.xNome = std8(in.carrier.razao);
    tr.transporta.IE = std8(registrationOf(in.carrier.ie));
    tr.transporta.xEnder = std8(in.carrier.logradouro);
    tr.transporta.xMun = std8(in.carrier.cidade);
    tr.transporta.UF = std8(in.carrier.uf);
    tr.veicTransp.placa = std8(in.plate);
    tr.veicTransp.UF = std8(in.plateState);
    // The quantity decides whether there is a volume at all: without it, species, brand and
    // weights are dropped; with it, it must be a number.
    if (!in.volume.quantity.trimmed().isEmpty()) {
        auto& v = tr.vol.New();
        v.qVol = intOf(in.volume.quantity, u"Quantidade de volumes"_s);
        v.esp = std8(in.volume.species);
        v.marca = std8(in.volume.brand);
        v.nVol = std8(in.volume.numbering);
        // The typed decimal comma becomes a point, "12,5" to "12.5". A weight that cannot be read
        // is left out without refusing the note.
        if (auto w = Money::parseSql(QString(in.volume.grossWeight).replace(u',', u'.').trimmed()))
            v.pesoB = *w;
        if (auto w = Money::parseSql(QString(in.volume.netWeight).replace(u',', u'.').trimmed()))
            v.pesoL = *w;
    }

    // billing: the sale's instalments (a failure here leaves the group out)
    if (!in.instalments.isEmpty()) {
        try {
            auto& cobr = nfe.cobr;
            // The invoice covers goods and services less discount only; freight, IPI and other
            // expenses, which vNF includes, are not in it.
            cobr.fat.vOrig = sumProd + sumServ;
            cobr.fat.vDesc = sumDesc;
            cobr.fat.vLiq = sumProd + sumServ - sumDesc;
            for (const SaleInstalment& i : in.instalments) {
                // Duplicates are added in the order of the instalments, because numberBilling
                // pairs the two lists by position.
                auto& d = cobr.dup.New();
                d.dVenc = dateOf(i.due);
                d.vDup = i.value;
            }
            numberBilling(nfe, in.instalments);
        } catch (const std::exception&) {
            // Both parts are emptied, since the failure may come after some duplicates were
            // already added.
            nfe.cobr.fat = fscNFe::TFat();
            nfe.cobr.dup.Clear();
        }
    }

    // payment: the whole note in the kind of the payment box
    static const char* const kinds[] = {"01", "03", "04", "02", "05", "14", "15", "90", "99"};
    auto& pg = nfe.pag.New();
    // An index outside the nine kinds falls back to the first one. The bound must follow the
    // length of the table.
    const int index = in.paymentIndex >= 0 && in.paymentIndex < 9 ? in.paymentIndex : 0;
    pg.tPag = codeOf<TfscTPag>(StrToTPag, QString::fromLatin1(kinds[index]), u"Forma de pagamento"_s);
    // There is a single payment entry for the full total, even when the sale has instalments.
    pg.vPag = tot.vNF;

    // the software's technical responsible, from this installation's settings
    if (par.GetAdicionarTagsRespTecnicoNFE())
        buildertext::fillTechResponsible<NoteBuildError>(TdtmSistema(m_console.nucleo()), nfe.infRespTec);

    // additional information
    if (par.GetAdicionarCPFCNPJAutXMLNFE())
        for (const QString& doc : dm().AuthorisedDownloadParties(m_console.issuer().codigo))
            if (!doc.isEmpty())
                nfe.autXML.New().CNPJCPF = std8(digitsOf(doc));
    nfe.infAdic.infCpl = std8(in.additional);
    // Needs both the parameter and a filled value, so no empty observation is written.
    if (par.GetAdicionarCPFVendedorNFE() && !in.sellerCpf.trimmed().isEmpty()) {
        auto& o = nfe.infAdic.obsCont.New();
        o.xCampo = "Vendedor";
        o.xTexto = std8(in.sellerCpf);
    }
    if (par.GetAdicionarCNPJRevendedorNFE() && !in.resellerCnpj.trimmed().isEmpty()) {
        auto& o = nfe.infAdic.obsCont.New();
        o.xCampo = "VendaAgenciada";
        o.xTexto = std8(in.resellerCnpj);
    }

    // export
    nfe.exporta.UFSaidaPais = std8(in.embUF);
    nfe.exporta.xLocExporta = std8(in.embLocal);
    nfe.exporta.xLocDespacho = std8(in.embDespacho);
    return tot.vNF;
}

// Builds, stores, then writes the XML. Building comes first so that a refused note never reaches
// the database; the XML comes last because it must carry the number that storing settled. "store"
// is taken by value as its number is replaced by the one the note was built with.
GeneratedNote NFeEntry::GenerateNote(const BuildInput& build, NoteInput store)
{
    FscNFe::TNotasFiscais& notes = m_console.component().NotasFiscais();
    const Money total = BuildNote(build);
    store.numero = build.numero;
    GeneratedNote out;
    // Stays outside the try: the cleanup deletes by the stored number, which exists only once this
    // returns.
    out.number = StoreNote(total, store);
    const IssuerProfile& issuer = m_console.issuer();
    const Settings& s = m_console.settings();
    try {
        // another workstation may have taken the typed number meanwhile: the
        // note carries the number stored
        FscNFe::NotaFiscal& note = notes.Items(0);
        note.NFe().ide.nNF = out.number.toInt();
        // The billing texts contain the number, so they follow it: typed 120 and stored 121 turn
        // "120-1" into "121-1".
        if (!build.instalments.isEmpty())
            numberBilling(note.NFe(), build.instalments);
        // The number and billing must be final before this line, as the XML is made from them and
        // the signature covers its content. A later change to the fields would not be in the
        // signed file.
        note.GenerateXml();
        note.Sign();
        note.Validate();
        // A failed save is reported by the return value, so it is turned into an exception to go
        // through the same cleanup as the other steps.
        if (!note.SaveXml())
            throw std::runtime_error("o arquivo XML da NF-e não pôde ser gravado");
        out.fileName = QString::fromStdString(note.NomeArq());
        // Kept inside the try, so a failure to record the path also removes the stored note.
        dm().StoreXmlPath(store.serie, out.number, s.ambiente, issuer.cnpj, out.fileName);
    } catch (...) {
        // nothing half made stays behind: the header row and its items go
        dm().DeleteNote(issuer.cnpj, environmentText(s.ambiente), store.serie, out.number);
        // The rethrow below keeps the original exception type and message for the caller.
        // ClearItems is not reached on this path, so the entry keeps its items for another
        // attempt.
        notes.Clear();
        throw;
    }
    // Reached only once the file is saved and its path recorded; from here the entry is emptied
    // for the next note.
    ClearItems();
    dm().CreateReferencedNotesTable();
    notes.Clear();
    m_console.log().WriteSystemLog(u"NFe"_s, m_console.userName(),
                                   u"Criada NFe: "_s + store.serie + u'-' + out.number + u" Ambiente: "_s
                                       + QString::number(m_console.filter.environmentIndex));
    return out;
}

} // namespace nfe
