// The checks of the NF-e entry before a note is generated: the items, the
// identification with the issuer, and the recipient with the items' bar
// codes, each stopping at its first failing rule.

#include "nfe/NFeEntry.h"
#include "nfe/DllInscE32.h"

#include "core/TaxIds.h"
#include "dfe/component/FscNFeAvisos.h"
#include "nfce/NFCeSale.h"

namespace nfe {

namespace {

// Indexes of the form's tab pages, carried in a failure so the screen can open the page that holds
// the refused field.
constexpr int kProductsPage = 0;
constexpr int kRecipientPage = 1;
constexpr int kCarrierPage = 2;

// Builds a failure with its defaults: no focus, page -1 and item -1 mean that the failure points
// at none, and the final false leaves `plain` off. Callers that need an item index or the plain
// flag set them on the returned value, as CheckItems and CheckRecipient do.
CheckFailure fail(const QString& message, const QString& focus = QString(), int page = -1)
{
    return CheckFailure{message, focus, page, -1, false};
}

// Empty text does not count as numeric. Optional fields such as the issuer's CEP or a phone must
// therefore be tested for emptiness first, while for required ones such as the issuer's CNPJ this
// single test also refuses a blank.
bool numeric(const QString& text)
{
    return !text.isEmpty() && taxids::AllDigits(text);
}

// Only the fourth character decides: "0119..." is taken as a mobile number and "0113..." is not.
// Text shorter than four characters yields a null QChar, which matches none of the three digits,
// so it passes as not mobile.
bool mobile(const QString& phone)
{
    const QChar c = phone.size() >= 4 ? phone.at(3) : QChar();
    return c == u'7' || c == u'8' || c == u'9';
}

// Classes the operation by the first digit of the CFOP: "5102" and "1102" are domestic, "3102" and
// "7102" are foreign. An empty code also answers false, so a caller has to refuse a blank CFOP
// before relying on the result.
bool domestic(const QString& cfop)
{
    const QChar k = cfop.isEmpty() ? QChar() : cfop.at(0);
    return k == u'1' || k == u'2' || k == u'5' || k == u'6';
}

} // namespace

// Answers 0 when the registration is acceptable and 1 when it is invalid for the state; the
// callers report any other value as bad parameters. A blank registration or "ISENTO" in any case
// is accepted without calling the library, so the state is not looked at then.
int NFeEntry::CheckStateRegistration(const QString& registration, const QString& state)
{
    const QString ie = registration.trimmed();
    if (ie.isEmpty() || ie.compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0)
        return 0;
    // judged by the state-registration library's entry point, called anew
    // each time with both texts in 8 bits
    const QByteArray ieText = ie.toLatin1(), stateText = state.trimmed().toUpper().toLatin1();
    // The pointers refer to the two named byte arrays, which must live until the call returns;
    // taking constData() from an unnamed temporary in an earlier statement would leave them
    // dangling.
    return dllinsce32::ConsisteInscricaoEstadual(ieText.constData(), stateText.constData());
}

// Walks the list in order and reports the first item that lacks its origin CST, NCM or unit, in
// that priority within one item. Blanks alone count as missing, and an empty list passes.
std::optional<CheckFailure> NFeEntry::CheckItems(const QList<TempItem>& items)
{
    for (int i = 0; i < items.size(); ++i) {
        const TempItem& t = items[i];
        QString message;
        if (t.cstOrigem.trimmed().isEmpty())
            message = QStringLiteral("você precisa informar o CST de Origem deste Item");
        else if (t.ncm.trimmed().isEmpty())
            message = QStringLiteral("você precisa informar o Código NCM deste Item");
        else if (t.und.trimmed().isEmpty())
            message = QStringLiteral("você precisa informar a Unidade deste Item");
        if (!message.isEmpty()) {
            // All three messages focus the same grid, so the zero-based index in `item` is what
            // tells the screen which row is meant. If the second item has no NCM, `item` is 1.
            CheckFailure f = fail(message, QStringLiteral("grdItens"), kProductsPage);
            f.item = i;
            return f;
        }
    }
    return std::nullopt;
}

// The failures here leave the page at -1, and those about the issuer's own data carry no focus
// either.
std::optional<CheckFailure> NFeEntry::CheckIdentification(const EntryValues& v, const IssuerProfile& e)
{
    if (v.issuerStateKey.trimmed().isEmpty())
        return fail(QStringLiteral("Selecione a UF do Destinatário"), QStringLiteral("cmbUF"));
    if (v.issuerCityKey.trimmed().isEmpty())
        return fail(QStringLiteral("Selecione o Município do Destinatário"), QStringLiteral("cmbMun"));
    if (v.cfop.trimmed().isEmpty())
        return fail(QStringLiteral("você precisa informar o CFOP desta Operação"), QStringLiteral("cmbNatureza"));
    if (e.razao.trimmed().isEmpty())
        return fail(QStringLiteral("você precisa informar a Razao Social do Emitente"));
    const QString cnpj = e.cnpj.trimmed();
    if (!numeric(cnpj))
        return fail(QStringLiteral("Digite apenas algarismos numéricos no campo CNPJ do Emitente."));
    // Runs after the digit test, so a CNPJ typed with punctuation gets the message about digits
    // and not the one about an invalid number.
    if (!taxids::ValidCNPJ(cnpj))
        return fail(QStringLiteral("CNPJ Informado para o Emitente é Inválido. Favor Verificar o Mesmo."));
    // Punctuation is removed before the registration is judged. The result is kept because it
    // selects between two messages: 1 blames the registration, any other nonzero value the
    // parameters. An issuer without a registration passes, since blank text gives 0.
    const int ie = CheckStateRegistration(FscNFe::RemoveSpecialChars(e.ie), v.issuerState);
    if (ie == 1)
        return fail(QStringLiteral("IE Informada para o Emitente é Inválida para a UF Informada. Favor Verificar a Mesma."));
    if (ie != 0)
        return fail(QStringLiteral("Parâmetros inválidos para realizar Verificação da IE do Emitente."));
    if (e.numero.trimmed().isEmpty())
        return fail(QStringLiteral("você precisa informar o Número do Endereço do Emitente"));
    const QString cep = e.cep.trimmed();
    // The issuer's CEP may stay blank; the emptiness test comes first because numeric() refuses
    // empty text. Its length is not checked here.
    if (!cep.isEmpty() && !numeric(cep))
        return fail(QStringLiteral("Digite apenas algarismos numéricos no campo CEP do Emitente"));
    const QString phone = e.fone.trimmed();
    // The phone is optional as well. Once given, it must be digits throughout before its fourth
    // character is judged by mobile().
    if (!phone.isEmpty()) {
        if (!numeric(phone))
            return fail(QStringLiteral("Digite apenas algarismos numéricos no campo FONE do Emitente"));
        if (mobile(phone))
            return fail(QStringLiteral("Não é permitido informar Número de Celular para o Emitente"));
    }
    return std::nullopt;
}

// The order of the rules matters: the CFOP is read early because it decides which later ones
// apply. Domestic operations get the number, document and registration checks, while codes
// starting with 7 need the boarding data. Codes starting with 3 skip both groups, but the
// remaining rules still apply to them.
std::optional<CheckFailure> NFeEntry::CheckRecipient(const EntryValues& v, const QList<TempItem>& items)
{
    const int page = kRecipientPage;
    // The length is taken after trimming, so a blank district fails here too, and "AB " counts as
    // two characters.
    if (v.destBairro.trimmed().size() < 3) {
        CheckFailure f = fail(QStringLiteral("Bairro menor que 3 caracteres!"), QStringLiteral("edtDestBairro"), page);
        // Only the district and street failures set `plain`; the flag travels with the failure for
        // the screen to act on.
        f.plain = true;
        return f;
    }
    if (v.destLogradouro.trimmed().size() < 3) {
        CheckFailure f = fail(QStringLiteral("Logradouro menor que 3 caracteres!"), QStringLiteral("edtDestLogradouro"), page);
        f.plain = true;
        return f;
    }
    const QString cfop = v.cfop.trimmed();
    // An empty code must stop here: domestic() would answer false for it and the recipient's
    // number, document and registration would go unchecked.
    if (cfop.isEmpty())
        return fail(QStringLiteral("você precisa informar o CFOP desta Operação"), QStringLiteral("cmbNatureza"), page);
    const bool inland = domestic(cfop);
    const QString cep = v.destCep.trimmed();
    // The CEP is required for foreign recipients too, but only a domestic one has to consist of
    // digits.
    if (cep.isEmpty())
        return fail(QStringLiteral("você precisa informar o Cep do Destinatário"), QStringLiteral("edtDestCep"), page);
    if (inland && v.destNumero.trimmed().isEmpty())
        return fail(QStringLiteral("você precisa informar o número do Destinatário"), QStringLiteral("edtDestNumero"), page);
    if (inland && !numeric(cep))
        return fail(QStringLiteral("Digite apenas algarismos numéricos no campo CEP do Destinatário"), QStringLiteral("edtDestCep"), page);
    if (inland) {
        const QString doc = v.destDoc.trimmed();
        // Also catches a blank document, so the two length tests below see at least one digit.
        if (!numeric(doc))
            return fail(QStringLiteral("Digite apenas algarismos numéricos no campo Documento do Destinatário"), QStringLiteral("edtDestDoc"),
                        page);
        // The length alone chooses the rule: 12 digits or more are judged as a CNPJ, 11 or fewer
        // as a CPF. A 14-digit document therefore goes to ValidCNPJ, and one of 10 digits is
        // refused with the CPF message.
        if (doc.size() > 11 && !taxids::ValidCNPJ(doc))
            return fail(QStringLiteral("CNPJ Informado  do Destinatário é Inválido. Favor Verificar o Mesmo."), QStringLiteral("edtDestDoc"),
                        page);
        if (doc.size() <= 11 && !taxids::ValidCPF(doc))
            return fail(QStringLiteral("CPF Informado  do Destinatário é Inválido. Favor Verificar o Mesmo."), QStringLiteral("edtDestDoc"),
                        page);
    }
    const QString phone = v.destFone.trimmed();
    if (!phone.isEmpty()) {
        if (!numeric(phone))
            return fail(QStringLiteral("Digite apenas algarismos numéricos no campo FONE do Destinatário"), QStringLiteral("edtDestFone"), page);
        if (mobile(phone))
            return fail(QStringLiteral("Não é permitido informar Número de Celular do Destinatário"), QStringLiteral("edtDestFone"), page);
    }
    if (v.destStateKey.trimmed().isEmpty())
        return fail(QStringLiteral("Selecione a UF do Destinatário"), QStringLiteral("cmbDestUF"), page);
    if (v.destCityKey.trimmed().isEmpty())
        return fail(QStringLiteral("Selecione o Município do Destinatário"), QStringLiteral("cmbDestMunicipio"), page);
    const QString email = v.destEmail.trimmed();
    // An address is compulsory only when sending is ticked, but one that was typed is validated
    // even when sending is off.
    if (v.sendEmail && email.isEmpty())
        return fail(QStringLiteral("Digite o email do destinatário ou desmarque a opção de envio"), QStringLiteral("edtDestEmail"), page);
    if (!email.isEmpty() && !IsValidEmail(email))
        return fail(QStringLiteral("O Email do destinatário está incorreto, corrija ou deixe em branco"), QStringLiteral("edtDestEmail"), page);
    // Export codes need the state, the place of boarding and the place of dispatch. These failures
    // point at the carrier page, where the fields are, and not at the recipient page used
    // elsewhere in this method.
    if (cfop.startsWith(u'7')) {
        if (v.embUF.trimmed().isEmpty())
            return fail(QStringLiteral("UF DE EMBARQUE PRECISA SER INFORMADA PARA NOTAS DE EXPORTAÇÃO."), QStringLiteral("edtEmbUF"),
                        kCarrierPage);
        if (v.embLocal.trimmed().isEmpty())
            return fail(QStringLiteral("LOCAL DE EMBARQUE PRECISA SER INFORMADO PARA NOTAS DE EXPORTAÇÃO."), QStringLiteral("edtEmbLocal"),
                        kCarrierPage);
        if (v.embDespacho.trimmed().isEmpty())
            return fail(QStringLiteral("LOCAL DE DESPACHO PRECISA SER INFORMADO PARA NOTAS DE EXPORTAÇÃO."), QStringLiteral("edtEmbDespacho"),
                        kCarrierPage);
    }
    if (inland) {
        // Same reading of the result as for the issuer. A recipient without a registration, or one
        // marked "ISENTO", passes with 0.
        const int ie = CheckStateRegistration(FscNFe::RemoveSpecialChars(v.destIE), v.destState);
        if (ie == 1)
            return fail(QStringLiteral("IE do Destinatário é Inválida para a UF: ") + v.destState + QStringLiteral(". Favor Verificar a Mesma."),
                        QStringLiteral("edtDestIE"), page);
        if (ie != 0)
            return fail(QStringLiteral("Parâmetros inválidos para realizar Verificação de IE do Destinatário."), QStringLiteral("edtDestIE"),
                        page);
    }
    for (const TempItem& t : items) {
        const QString code = t.barras.trimmed();
        if (code.size() < 8 && !code.startsWith(QStringLiteral("789")))
            return fail(QStringLiteral("Existem Itens com Código de Barras Inválido"));
    }
    return std::nullopt;
}

} // namespace nfe
