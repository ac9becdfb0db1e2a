// The NFC-e document builder of the console: the work table of the note
// being prepared, the totals and the issuer panel turned into the first
// note of the NF-e component's list.

#include "nfce/NFCeConsole.h"

#include "nfce/BuilderText.h"

#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "dfe/component/FscNFe.h"
#include "dfe/model/fscConversao.h"
#include "nfce/OrderSources.h"
#include "pos/TillParameters.h"

#include <QCoreApplication>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

std::string std8(const QString& s) { return s.toStdString(); }
Money col(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }
// A null column, or one the record lacks, reads as empty text; the code checks then refuse it or a
// default applies.
QString text(const QSqlRecord& r, const char* name) { return r.value(QString::fromLatin1(name)).toString().trimmed(); }

QString onlyDigits(const QString& s) { return buildertext::digitsOf(s); }
QString removeAccents(const QString& s) { return buildertext::plainLetters(s); }

// Throws, so a refusal abandons the build at that point; callers need no return after it.
[[noreturn]] void refuse(const QString& message) { throw NFCeDataError(message); }

int intOf(const QString& text, const QString& what) { return buildertext::intOf<NFCeDataError>(text, what); }

// Fixes the exception type, so a caller names just the result type and passes the model's
// conversion function.
template <typename T, typename F>
T code(F convert, const QString& value, const QString& what)
{
    return buildertext::codeOf<T, NFCeDataError>(convert, value, what);
}

} // namespace

// Tests the shape only, two digits, a point and two digits: "14.01" passes, while "1.05" and an
// eight-digit NCM do not.
bool IsServiceListCode(const QString& code)
{
    const QString c = code.trimmed();
    return c.size() == 5 && c[2] == u'.' && c[0].isDigit() && c[1].isDigit() && c[3].isDigit() && c[4].isDigit();
}

// A row counts as a service by either sign: a positive Iss rate, or a service list code kept in
// the NCM column.
bool IsServiceItem(const QSqlRecord& row)
{
    return col(row, "Iss") > Money() || IsServiceListCode(text(row, "NCM"));
}

int NFCeConsole::DrawNoteCode(int nNF)
{
    // eight digits, never the number itself (the layout refuses a code equal to nNF)
    for (;;) {
        // The upper bound is exclusive, so the draw runs from 10000000 to 99999999 and needs no
        // leading zeros.
        const int v = int(QRandomGenerator::global()->bounded(10000000, 100000000));
        if (v != nNF)
            return v;
    }
}

// Fills the note in layout order, writes its XML and returns the note's total; totals.nota and
// totals.pago are set on the way. Data that cannot be used raises NFCeDataError, so GenerateXml
// runs only after every check has passed. The item loop must come before the totals, and the
// totals before the payments, since each stage uses the sums of the one before.
Money NFCeConsole::BuildNFCe(const NoteInputs& in)
{
    using namespace fscConversao;
    TillParameters till(m_nucleo);
    Tparametro& par = m_nucleo.parametro();
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    // Clearing first makes the new note the only one in the list. It also drops a half-filled note
    // left by a build that was refused.
    notes.Clear();
    FscNFe::NotaFiscal& note = notes.Add();
    fscNFe::TNFe& nfe = note.NFe();
    const EmitterFields& e = settings.emitter;

    nfe.infNFe.versao = 4.0;
    auto& ide = nfe.ide;
    const int nNF = intOf(in.nfceNumber, u"Número da NFC-e"_s);
    if (nNF <= 0 || nNF > 999999999)
        refuse(u"Número da NFC-e fora da faixa: "_s + in.nfceNumber);
    ide.nNF = nNF;
    int cNF = in.cNF;
    // Zero means that no code was chosen yet. A code passed in is kept, which matters because it
    // is part of the access key. The check below covers a passed code, the drawNoteCode hook and
    // the random draw alike.
    if (cNF == 0)
        cNF = drawNoteCode ? drawNoteCode(nNF) : DrawNoteCode(nNF);
    if (cNF < 0 || cNF > 99999999 || cNF == nNF)
        refuse(u"Código numérico da NFC-e inválido."_s);
    ide.cNF = cNF;
    ide.natOp = "VENDA PRODUTO/SERVICO";
    ide.indPag = ipVista;
    ide.mod = 65;
    ide.serie = intOf(in.series, u"Série"_s);
    // the instant of emission on the shop's clock, with its zone's offset:
    // the workstation's zone, or the issuer's state's where the
    // configuration says so (the QR code carries the same text)
    const dfe::DateTime emission =
        fscAuxiliar::DateTimeInZone(in.emission.toSecsSinceEpoch(), fscAuxiliar::GetUFFromCode(intOf(e.stateKey, u"UF do emitente"_s)),
                                    m_component->Configuracoes().WebServices().TimeZoneConf);
    ide.dEmi = emission;
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.tpEmis = static_cast<TfscTipoEmissao>(EmissionFormOfIndex(in.emissionForm));
    // Index 5 is offline contingency, which must also carry the time it began and a reason; the
    // emission instant serves as that time.
    if (in.emissionForm == 5) {
        ide.tpEmis = teOffLine;
        ide.dhCont = emission;
        ide.xJust = "FALHA NA CONEXAO COM INTERNET";
    }
    ide.tpImp = tiNFCe;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.finNFe = fscConversaoNFe::fnNormal;
    // Only environment 0 issues real notes; any other value goes to the test environment.
    ide.tpAmb = m_environment == 0 ? taProducao : taHomologacao;
    ide.procEmi = peAplicativoContribuinte;
    const QString version = QCoreApplication::applicationVersion();
    // Cut to ten characters, with "1.0" standing in when the application has no version set.
    ide.verProc = std8((version.isEmpty() ? u"1.0"_s : version).left(10));
    ide.cUF = intOf(e.stateKey, u"UF do emitente"_s);
    ide.cMunFG = intOf(e.cityKey, u"Município do emitente"_s);

    // Each row loaded for this issuer adds one CPF or CNPJ that is allowed to download the XML.
    if (till.GetAdicionarCPFCNPJAutXMLNFCE()) {
        m_dm.OpenXmlDownloaders(e.code);
        for (const QSqlRecord& r : m_dm.qryEmpresaAutXML().rows)
            nfe.autXML.New().CNPJCPF = std8(onlyDigits(text(r, "docautxml")));
    }

    auto& emit = nfe.emit;
    emit.CNPJCPF = std8(e.cnpj);
    emit.IE = std8(buildertext::registrationOf(e.ie));
    emit.IM = std8(e.im);
    emit.xNome = std8(e.legalName);
    emit.xFant = std8(e.tradeName);
    emit.IEST = std8(buildertext::registrationOf(e.iest));
    emit.CNAE = std8(buildertext::registrationOf(e.cnae));
    const bool normalRegime = e.crt.trimmed() == u"3"_s;
    // "3" and "2" are matched; any other text, blank included, becomes Simples Nacional.
    // normalRegime later decides between CST and CSOSN and how the tax burden is worked out.
    emit.CRT = normalRegime ? crtRegimeNormal : e.crt.trimmed() == u"2"_s ? crtSimplesExcessoReceita : crtSimplesNacional;
    const auto [issuerCity, issuerUF] = m_dm.CityNameAndState(e.cityKey);
    // An empty state is the sign that the city was not found.
    if (issuerUF.isEmpty())
        refuse(u"Município do emitente não encontrado: "_s + e.cityKey);
    emit.enderEmit.fone = std8(onlyDigits(e.phone));
    // A blank CEP is refused here. Stored as a number, it loses leading zeros: "01234-567" becomes
    // 1234567.
    emit.enderEmit.CEP = intOf(onlyDigits(e.cep), u"CEP do emitente"_s);
    emit.enderEmit.xLgr = std8(e.street);
    emit.enderEmit.nro = std8(e.number);
    emit.enderEmit.xCpl = std8(e.complement);
    emit.enderEmit.xBairro = std8(e.district);
    emit.enderEmit.cMun = ide.cMunFG;
    emit.enderEmit.xMun = std8(removeAccents(issuerCity));
    emit.enderEmit.UF = std8(issuerUF);
    emit.enderEmit.cPais = 1058;
    emit.enderEmit.xPais = "BRASIL";

    auto& dest = nfe.dest;
    dest.CNPJCPF = std8(onlyDigits(in.document));
    dest.indIEDest = inNaoContribuinte;
    // The document number above is written even for an unnamed buyer, but name and address go in
    // only with a name. Here an unreadable CEP or city code becomes 0 instead of stopping the
    // sale.
    if (!in.name.trimmed().isEmpty()) {
        dest.xNome = std8(in.name.trimmed());
        dest.enderDest.fone = std8(onlyDigits(in.phone));
        dest.enderDest.CEP = onlyDigits(in.cep).toInt();
        dest.enderDest.xLgr = std8(in.street);
        dest.enderDest.nro = std8(in.houseNumber);
        dest.enderDest.xCpl = std8(in.complement);
        dest.enderDest.xBairro = std8(in.district);
        const auto [city, uf] = m_dm.CityNameAndState(in.cityKey);
        dest.enderDest.cMun = in.cityKey.trimmed().toInt();
        dest.enderDest.xMun = std8(removeAccents(city));
        dest.enderDest.UF = std8(uf);
        dest.enderDest.cPais = 1058;
        dest.enderDest.xPais = "BRASIL";
    }

    // the items; every value with the decimals of its layout field, so that
    // the totals below are the sums of the items
    const QString baseCfop = par.GetCheckoutCFOP().trimmed();
    const QString issuerId = till.GetIdEmitenteNFCE();
    Money sumProd, sumServ, sumDesc, sumOutro, sumBC, sumICMS, sumPIS, sumCOFINS, sumTrib, sumBCIss, sumIss, sumPisServ,
        sumCofinsServ;
    m_dm.OpenTempItems();
    int n = 0;
    for (const QSqlRecord& r : m_dm.qrtmpItmNFe().rows) {
        auto& item = nfe.det.New();
        auto& p = item.prod;
        p.nItem = ++n;
        const bool service = IsServiceItem(r);
        const Money quantity = col(r, "Qtd");
        const Money unit = col(r, "Valor");
        if (quantity <= Money() || unit <= Money())
            refuse(u"Quantidade e preço do item "_s + QString::number(n) + u" devem ser maiores que zero."_s);
        // Each amount is rounded to cents before it is used or summed. For 3 at 1.333 the gross is
        // 3.999, rounded to 4.00; a discount of 0.50 and a surcharge of 0.20 leave a net of 3.70.
        const Money gross = quantity.mul(unit).round2();
        const Money discount = col(r, "ValorDesc").round2();
        const Money surcharge = col(r, "ValorAcresc").round2();
        // A discount equal to the gross is accepted; the net is then just the surcharge.
        if (discount > gross)
            refuse(u"O desconto do item "_s + QString::number(n) + u" é maior que o seu valor."_s);
        const Money net = gross - discount + surcharge;
        p.cProd = std8(text(r, "Codigo"));
        const QString barcode = text(r, "Barras");
        // The layout wants this literal text, not an empty field, for a product without a barcode.
        p.cEAN = barcode.isEmpty() ? "SEM GTIN" : std8(barcode);
        p.cEANTrib = p.cEAN;
        p.xProd = std8(text(r, "Descricao"));
        // A service has no NCM; its list code goes to cListServ in the ISSQN group instead.
        p.NCM = service ? "99" : std8(text(r, "NCM"));
        const QString cstIcms = text(r, "CSTIcms");
        const QString csosn = text(r, "Csosn");
        // Both codes mean ICMS already collected through tax substitution; only for these is the
        // CEST looked up, by NCM.
        if (cstIcms == u"60"_s || csosn == u"500"_s)
            p.CEST = std8(m_dm.GetCest(text(r, "NCM")).trimmed());
        p.uCom = std8(text(r, "Und"));
        p.uTrib = p.uCom;
        p.qCom = quantity;
        p.qTrib = quantity;
        p.vUnCom = dfe::Decimal::fromMoney(unit);
        p.vUnTrib = p.vUnCom;
        p.vProd = gross;
        p.vDesc = discount;
        p.vOutro = surcharge;
        // the loader wrote the item's CFOP by the same rules
        QString cfop = text(r, "CFOP");
        // Without a CFOP in the row, the default depends on the item: 5933 for a service, 5405 for
        // CST 60, else the configured checkout CFOP. An entry in the table for this issuer and CST
        // overrides all three.
        if (cfop.isEmpty()) {
            cfop = service ? u"5933"_s : cstIcms == u"60"_s ? u"5405"_s : baseCfop;
            const QString fromTable = m_dm.GetCfopForCst(issuerId, cstIcms).trimmed();
            if (!fromTable.isEmpty())
                cfop = fromTable;
        }
        if (cfop.size() != 4)
            refuse(u"CFOP inválido no item "_s + QString::number(n) + u": "_s + cfop);
        p.SetCFOP(std8(cfop));

        auto& imp = item.imposto;
        auto& icms = imp.ICMS;
        // This runs before the service test, so a service row also needs a known CST or CSOSN.
        if (normalRegime)
            icms.CST = code<TfscCSTIcms>(StrToCSTICMS, cstIcms, u"CST de ICMS"_s);
        else
            icms.CSOSN = code<TfscCSOSNIcms>(StrToCSOSNIcms, csosn, u"CSOSN"_s);
        Money itemIcms;
        if (!service) {
            icms.orig = code<TfscOrig>(StrToOrig, text(r, "CSTOrigem"), u"Origem"_s);
            icms.modBC = dbiValorOperacao;
            icms.modBCST = dbisMargemValorAgregado;
            // RedBase is the percentage of the net that stays taxable: with a net of 100.00 and
            // RedBase 80, vBC is 80.00 and, for CST 20, pRedBC is 20. Other codes, and issuers
            // outside the normal regime, add nothing to the ICMS totals.
            if (normalRegime && (cstIcms == u"00"_s || cstIcms == u"20"_s || cstIcms == u"90"_s)) {
                icms.vBC = net.mul(col(r, "RedBase")).divInt(100).round2();
                icms.pICMS = col(r, "Icms").round2();
                // The tax comes from the row and is only rounded, not recomputed from base and
                // rate; a change to the base here would not change it.
                icms.vICMS = col(r, "ValorIcms").round2();
                if (cstIcms == u"20"_s)
                    icms.pRedBC = (Money::fromUnits(100) - col(r, "RedBase")).round2();
                sumBC += icms.vBC;
                sumICMS += icms.vICMS;
                itemIcms = icms.vICMS;
            }
        }
        // Stays zero for goods, so the tax burden below can add it without asking what kind of
        // item this is.
        Money itemIss;
        if (service && (col(r, "ValorIss") > Money() || IsServiceListCode(text(r, "NCM")))) {
            auto& iss = imp.ISSQN;
            iss.vBC = net;
            iss.vAliq = col(r, "Iss").round2();
            iss.vISSQN = col(r, "ValorIss").round2();
            iss.cMunFG = ide.cMunFG;
            iss.cMun = ide.cMunFG;
            iss.cListServ = std8(text(r, "NCM"));
            iss.cServico = p.cProd;
            iss.cPais = 1058;
            iss.indISS = iiExigivel;
            iss.indIncentivo = iinNao;
            itemIss = iss.vISSQN;
            sumBCIss += net;
            sumIss += itemIss;
        }
        // The base is the net of discount and surcharge, while rates and amounts are those stored
        // in the row.
        imp.PIS.CST = code<TfscCSTPis>(StrToCSTPIS, text(r, "CSTPis"), u"CST de PIS"_s);
        imp.PIS.vBC = net;
        imp.PIS.pPIS = col(r, "Pis").round2();
        imp.PIS.vPIS = col(r, "ValorPis").round2();
        imp.COFINS.CST = code<TfscCSTCofins>(StrToCSTCOFINS, text(r, "CSTCofins"), u"CST de COFINS"_s);
        imp.COFINS.vBC = net;
        imp.COFINS.pCOFINS = col(r, "Cofins").round2();
        imp.COFINS.vCOFINS = col(r, "ValorCofins").round2();
        // the approximate tax burden: the item's own rate (percent) when its
        // row carries one; otherwise the taxes of a normal regime, or the
        // flat 12,42 % of the Simples Nacional
        const Money ownRate = col(r, "AliqAproxTributos");
        // On a gross of 100.00 with a 10.00 discount, an own rate of 20 gives 18.00. The flat
        // rate, raw 1242 or 0.1242, gives 11.178, rounded to 11.18. The surcharge is left out of
        // both bases.
        const Money trib = ownRate.isPositive() ? (gross - discount).mul(ownRate).divInt(100).round2()
                           : normalRegime       ? (itemIcms + itemIss + imp.PIS.vPIS + imp.COFINS.vCOFINS).round2()
                                                : (gross - discount).mul(Money::fromRaw(1242)).round2();
        imp.vTotTrib = trib;
        sumTrib += trib;
        // Goods and services are summed apart because the layout totals them in different groups:
        // vProd, vPIS and vCOFINS of ICMSTot hold goods only. Discounts and surcharges of both
        // kinds share one sum.
        if (service) {
            sumServ += gross;
            sumPisServ += imp.PIS.vPIS;
            sumCofinsServ += imp.COFINS.vCOFINS;
        } else {
            sumProd += gross;
            sumPIS += imp.PIS.vPIS;
            sumCOFINS += imp.COFINS.vCOFINS;
        }
        sumDesc += discount;
        sumOutro += surcharge;
    }
    if (n == 0)
        refuse(u"A NFC-e não tem itens."_s);

    auto& tot = nfe.total.ICMSTot;
    tot.vBC = sumBC;
    tot.vICMS = sumICMS;
    tot.vProd = sumProd;
    tot.vDesc = sumDesc;
    tot.vOutro = sumOutro;
    tot.vPIS = sumPIS;
    tot.vCOFINS = sumCOFINS;
    // Services must be added here because vProd leaves them out: goods 80.00, services 20.00,
    // discounts 5.00 and surcharges 2.00 give 97.00.
    tot.vNF = sumProd + sumServ - sumDesc + sumOutro;
    tot.vTotTrib = sumTrib;
    // The group is written only when there is a service; its dCompet is the emission date without
    // the time.
    if (sumServ > Money()) {
        auto& iss = nfe.total.ISSQNtot;
        iss.vServ = sumServ;
        iss.vBC = sumBCIss;
        iss.vISS = sumIss;
        iss.vPIS = sumPisServ;
        iss.vCOFINS = sumCofinsServ;
        iss.dCompet = dfe::DateTime(emission.year, emission.month, emission.day);
    }
    totals.nota = tot.vNF;
    nfe.transp.modFrete = fscConversaoNFe::mfSemFrete;

    // the payments: each row of the sale in turn until the note is paid,
    // the change in vTroco, so that the payments less the change are vNF
    nfe.pag.Clear();
    // `remaining` falls by what each payment really covers, while `paid` grows by what is written
    // in the note, change included.
    Money remaining = tot.vNF;
    Money paid;
    // A chosen form replaces the sale's payment rows with one payment of the whole note. The check
    // against 3 must come before kForms is read, as the index goes straight into that array. Forms
    // 2 and 3 are cards and are marked as not integrated.
    if (in.paymentForm >= 0) {
        static const TfscTPag kForms[] = {fpDinheiro, fpCheque, fpCartaoDebito, fpCartaoCredito};
        if (in.paymentForm > 3)
            refuse(u"Forma de pagamento inválida."_s);
        auto& pg = nfe.pag.New();
        pg.tPag = kForms[in.paymentForm];
        if (in.paymentForm >= 2)
            pg.tpIntegra = tiPagNaoIntegrado;
        pg.vPag = tot.vNF;
        paid = tot.vNF;
        remaining = Money();
    }
    // an outside order's payments, by their kinds' names; a kind the
    // note has no code for goes as "other" with its name
    const auto outsidePayment = [&](const QString& kind, Money value) {
        // Once the note is covered, later payments are dropped. The last one taken is not capped:
        // with 30.00 remaining, a payment of 50.00 is written in full and the extra 20.00 ends up
        // in vTroco. Names are compared in capitals, so callers convert them first.
        if (value <= Money() || remaining <= Money())
            return;
        auto& pg = nfe.pag.New();
        pg.tPag = fpOutro;
        if (kind == u"DINHEIRO"_s || kind == u"A VISTA"_s)
            pg.tPag = fpDinheiro;
        else if (kind == u"CHEQUE"_s)
            pg.tPag = fpCheque;
        else if (kind == u"CREDITO"_s || kind == u"CARTAO"_s)
            pg.tPag = fpCartaoCredito;
        else if (kind == u"DEBITO"_s)
            pg.tPag = fpCartaoDebito;
        if (pg.tPag == fpCartaoCredito || pg.tPag == fpCartaoDebito)
            pg.tpIntegra = tiPagNaoIntegrado;
        if (pg.tPag == fpOutro)
            pg.xPag = std8(kind.left(60));
        pg.vPag = value;
        paid += value;
        remaining -= value;
    };
    if (in.paymentForm < 0 && m_dm.orderSource == 1 && externo())
        for (const QSqlRecord& r : externo()->qrPagamento().rows)
            outsidePayment(text(r, "TIPO").toUpper(), col(r, "VALOR"));
    // Here the row's change is taken off before the payment is passed on, unlike for the source
    // above.
    if (in.paymentForm < 0 && m_dm.orderSource == 2 && cdm())
        for (const QSqlRecord& r : cdm()->qrPagto().rows)
            outsidePayment(text(r, "FormaPag").toUpper(), col(r, "VlrPag") - col(r, "Troco"));
    // the suite's own sale: each payment row by its kind's flags
    for (const QSqlRecord& r : in.paymentForm >= 0 || m_dm.orderSource != 0 ? QList<QSqlRecord>() : m_dm.qrPagto().rows) {
        if (remaining <= Money())
            break;
        const Money value = col(r, "VlrPag");
        const Money change = col(r, "Troco");
        if (value <= Money())
            continue;
        auto& pg = nfe.pag.New();
        // Cash is the default, and the flags are tested in turn with the last match winning: a row
        // flagged as both card and debit goes out as debit, and a ticket flag overrides all the
        // others.
        pg.tPag = fpDinheiro;
        const bool tef = r.value(u"TEF"_s).toInt() != 0;
        if (r.value(u"TipCart"_s).toInt() != 0) {
            pg.tPag = fpCartaoCredito;
            pg.tpIntegra = tef ? tiPagIntegrado : tiPagNaoIntegrado;
        }
        if (r.value(u"TipDeb"_s).toInt() != 0) {
            pg.tPag = fpCartaoDebito;
            pg.tpIntegra = tef ? tiPagIntegrado : tiPagNaoIntegrado;
        }
        if (r.value(u"TipCheq"_s).toInt() != 0)
            pg.tPag = fpCheque;
        if (r.value(u"TipConv"_s).toInt() != 0 || r.value(u"TipCred"_s).toInt() != 0)
            pg.tPag = fpCreditoLoja;
        if (r.value(u"TipTicket"_s).toInt() != 0)
            pg.tPag = fpValeAlimentacao;   // "10"
        // `value - change` is what the row really pays. With 80.00 remaining, 100.00 handed over
        // and 20.00 change, the row is written as 100.00 and vTroco later becomes 20.00. With
        // 50.00 remaining, 80.00 paid and no change, it is cut to 50.00.
        pg.vPag = remaining > value - change ? value : change + remaining;
        paid += pg.vPag;
        remaining -= value - change;
    }
    // Whatever the rows did not cover is written as cash: a note of 100.00 with a single row of
    // 60.00 gets a cash payment of 40.00.
    if (paid < tot.vNF && remaining > Money()) {
        auto& cash = nfe.pag.New();
        cash.tPag = fpDinheiro;
        cash.vPag = tot.vNF - paid;
        paid += cash.vPag;
    }
    // The excess is what was handed back, so vTroco is left unset when the payments match the note
    // exactly.
    if (paid > tot.vNF)
        nfe.pag.vTroco = paid - tot.vNF;
    totals.pago = paid;

    // One setting picks the footer: the text passed in for this sale, or the fixed message from
    // the parameters.
    const QString footer = par.GetECFImprimeIdentificadorSeq() ? in.additionalText : par.GetNFCeMensagemRodape();
    nfe.infAdic.infCpl = std8(footer);
    // Needs both the setting and a value, so that no observation is written with empty text.
    if (till.GetAdicionarCPFVendedorNFCE() && !in.sellerCpf.trimmed().isEmpty()) {
        auto& o = nfe.infAdic.obsCont.New();
        o.xCampo = "Vendedor";
        o.xTexto = std8(in.sellerCpf.trimmed());
    }
    if (till.GetAdicionarCNPJRevendedorNFCE() && !in.resellerCnpj.trimmed().isEmpty()) {
        auto& o = nfe.infAdic.obsCont.New();
        o.xCampo = "VendaAgenciada";
        o.xTexto = std8(in.resellerCnpj.trimmed());
    }
    // the software's technical responsible, from this installation's settings
    if (till.GetAdicionarTagsRespTecnicoNFCE())
        buildertext::fillTechResponsible<NFCeDataError>(TdtmSistema(m_nucleo), nfe.infRespTec);
    // Comes last, since the XML is made from the model as it stands; a field set after this call
    // would not be in it.
    note.GenerateXml();
    return tot.vNF;
}

} // namespace nfce
