/*
 * Holds the bank-independent side of a boleto: the title and cedente setters that normalise input,
 * the bank object that forwards to a replaceable layout, and the boleto that owns them all and
 * writes the remittance file. Setters pad and check against the lengths of the current layout, so
 * the bank type has to be chosen before agency, account, wallet and our number are filled in;
 * values already stored are not adjusted afterwards. GenerateRemittance checks everything first,
 * lets the layout produce the records, saves the file and then records its number. Titles, cedente
 * and bank reach one another through the owning TFscBoleto.
 */
#include "boleto/TFscBoleto.h"
#include "core/SystemTexts.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"
#include "boleto/RemittanceRegister.h"
#include "boleto/SlipPrintout.h"
#include "boleto/TFscBancoBradesco.h"
#include "boleto/TFscBancoBrasil.h"
#include "boleto/TFscBancoClass.h"
#include "boleto/TFscBancoHSBC.h"
#include "boleto/TFscBancoItau.h"
#include "boleto/TFscBancoSantander.h"
#include "boleto/TFscBancoob.h"
#include "boleto/TFscCaixaEconomica.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/DocumentNumbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace boleto {

namespace {

// Monday to Friday count as working days; holidays are not considered. An invalid date has day 0
// and passes too, which ends the loops that search for a working day.
bool isWorkingDay(QDate d)
{
    return d.dayOfWeek() <= 5;
}

// The digits of a numeric text brought to exactly `length` characters, or
// nothing when the trimmed text is not a non-zero integer.
std::optional<QString> numericPadded(const QString& text, int length)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Nothing is returned for zero, empty or non-numeric text, and the callers then keep the text
    // as typed: "1234-5" stays "1234-5".
    if (!ok || v == 0)
        return std::nullopt;
    const QString d = QString::number(v < 0 ? -v : v);
    // A layout without a length gives an empty text rather than nothing, so the caller stores an
    // empty value instead of what was typed.
    if (length <= 0)
        return QString();
    // With length 4, 123 becomes 0123, while 12345 is cut from the right to 1234.
    return d.size() >= length ? d.left(length) : d.rightJustified(length, QLatin1Char('0'));
}

// A bank type without a case here gets the plain TFscBancoClass, so a new layout takes effect only
// once it is added to this switch.
std::unique_ptr<TFscBancoClass> makeLayout(TFscTipoCobranca tipo, TFscBanco& banco)
{
    switch (tipo) {
    case TFscTipoCobranca::cobBancoDoBrasil: return std::make_unique<TFscBancoBrasil>(banco);
    case TFscTipoCobranca::cobSantander: return std::make_unique<TFscBancoSantander>(banco);
    case TFscTipoCobranca::cobCaixaEconomica: return std::make_unique<TFscCaixaEconomica>(banco);
    case TFscTipoCobranca::cobBradesco: return std::make_unique<TFscBancoBradesco>(banco);
    case TFscTipoCobranca::cobItau: return std::make_unique<TFscBancoItau>(banco);
    case TFscTipoCobranca::cobBancoob: return std::make_unique<TFscBancoob>(banco);
    case TFscTipoCobranca::cobHSBC: return std::make_unique<TFscBancoHSBC>(banco);
    default: return std::make_unique<TFscBancoClass>(banco);
    }
}

// Reduces a text to upper-case ASCII letters and digits, so punctuation does not create a second
// numbering key: "1234-5" and "12345" give the same part.
QString keyPart(const QString& text)
{
    QString out;
    for (QChar c : text.trimmed())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out.append(c.toUpper());
    return out;
}

} // namespace

// ---------------------------------------------------------------- TFscTitulo

TFscTitulo::TFscTitulo(TFscBoleto& owner)
    : m_owner(&owner)
{
    // These defaults are taken once, when the title is created. Later changes to the bank or the
    // cedente do not reach existing titles, so both should be set up before NewTitle is called.
    PaymentPlace = owner.Banco().LocalPagamento();
    ProcessingDate = owner.Now();
    BankIssues = owner.Cedente().ResponEmissao != TFscResponEmissao::tbCliEmite;
    TitleCharacter = owner.Cedente().CaracTitulo;
}

// Keeps only the digits and pads them with zeros on the left: with a maximum of 7, "12-3" becomes
// 0000123. The maximum may depend on the wallet and the agreement, so those must be set first. Too
// many digits throw and leave the previous number in place.
void TFscTitulo::SetOurNumber(const QString& text)
{
    const QString d = cnab::digits(text);
    const int max = m_owner->Banco().NossoNumeroMaxLength(m_walletCode, d, m_owner->Cedente().Convenio);
    if (d.size() > max)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(max));
    m_ourNumber = d.rightJustified(max, QLatin1Char('0'));
}

// Brings a positive numeric wallet to the layout's length: for length 3, "17" becomes "017". Zero,
// negative or non-numeric text is kept as given, and a length of zero or less empties a numeric
// wallet.
void TFscTitulo::SetWalletCode(const QString& text)
{
    if (text == m_walletCode)
        return;
    m_walletCode = text;
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (ok && v > 0) {
        const int length = m_owner->Banco().WalletLength();
        const QString d = QString::number(v);
        m_walletCode = length <= 0 ? QString()
                       : d.size() >= length ? d.left(length)
                                            : d.rightJustified(length, QLatin1Char('0'));
    }
}

// The layout lists its permitted codes as one string. An empty code passes, since any string
// contains the empty one, so a code can be cleared and left for the layout to choose.
void TFscTitulo::SetInterestCode(const QString& code)
{
    if (code == m_interestCode)
        return;
    if (!m_owner->Banco().AllowedInterestCodes().contains(code))
        throw Error(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    m_interestCode = code;
}

// A new due date keeps an existing protest date and recounts the days. If there is no protest date
// but ProtestDays is set, the date is worked out from the days.
void TFscTitulo::SetDueDate(QDate d)
{
    if (d == m_dueDate)
        return;
    m_dueDate = d;
    RecalcProtest();
}

// ProtestDayKind must be set beforehand, because kind 1 moves a weekend date to the following
// Monday.
void TFscTitulo::SetProtestDate(QDate d)
{
    if (d == m_protestDate)
        return;
    if (ProtestDayKind == 1 && d.isValid())
        while (!isWorkingDay(d))
            d = d.addDays(1);
    m_protestDate = d;
    // The old day count has to go before the recalculation. With an invalid date, a leftover count
    // would make RecalcProtest compute a protest date again, and the date could not be cleared.
    ProtestDays = 0;
    RecalcProtest();
}

// The stored amount has two decimals, with ties going to the even cent: 10.125 becomes 10.12 and
// 10.135 becomes 10.14.
void TFscTitulo::SetDocumentAmount(Money amount)
{
    m_documentAmount = amount.rounded(2, Money::Rounding::HalfEven);
}

// A protest date on or before the due date does not count. Without a due date, a valid protest
// date is enough.
bool TFscTitulo::MarkedForProtest() const
{
    return m_protestDate.isValid() && (!m_dueDate.isValid() || m_protestDate > m_dueDate);
}

// Keeps protest date and day count consistent with the due date. A valid protest date wins and the
// days follow from it; otherwise a positive count produces the date. Once produced, that date is
// the fixed side, so a later change of due date alters the count. Without a due date nothing
// changes.
void TFscTitulo::RecalcProtest()
{
    if (!m_dueDate.isValid())
        return;
    if (m_protestDate.isValid()) {
        if (ProtestDayKind == 1) {
            // Counting starts on the day after the due date and includes the protest date: due on
            // Friday and protest on Wednesday gives 3. A protest date not after the due date gives
            // 0.
            int n = 0;
            for (QDate d = m_dueDate.addDays(1); d <= m_protestDate; d = d.addDays(1))
                if (isWorkingDay(d))
                    ++n;
            ProtestDays = n;
        } else {
            ProtestDays = int(cnab::daysBetween(m_dueDate, m_protestDate));
        }
    } else if (ProtestDays > 0) {
        QDate d = m_dueDate;
        if (ProtestDayKind == 1) {
            // The reverse of the count above: each step moves one day and then skips the weekend,
            // so Friday plus 3 working days is Monday, Tuesday, Wednesday.
            for (int i = 0; i < ProtestDays; ++i) {
                d = d.addDays(1);
                while (!isWorkingDay(d))
                    d = d.addDays(1);
            }
        } else {
            d = d.addDays(ProtestDays);
        }
        m_protestDate = d;
    }
}

// --------------------------------------------------------------- TFscCedente

void TFscCedente::SetAgencia(const QString& text)
{
    // The width comes from the bank selected at this moment. Text that is not a non-zero integer,
    // such as an agency typed with its check digit, is stored unpadded.
    m_agencia = numericPadded(text, m_owner->Banco().AgencyLength()).value_or(text);
}

void TFscCedente::SetConta(const QString& text)
{
    m_conta = numericPadded(text, m_owner->Banco().AccountLength()).value_or(text);
}

// TipoInscricao must be set first, as it decides between CNPJ and CPF; any kind other than
// pJuridica is treated as CPF. Validation comes before the assignment, so a rejected number leaves
// the old one in place.
void TFscCedente::SetCNPJCPF(const QString& text)
{
    // The new CNPJ carries letters; the banks' layouts hold digits only, and
    // dropping the letters would register someone else's number.
    for (const QChar c : text)
        if (c.isLetter())
            throw Error(QStringLiteral("O CNPJ da empresa \"%1\" tem letras: a remessa do banco %2 só aceita números")
                            .arg(text.trimmed(), m_owner->Banco().Nome()));
    const QString d = cnab::digits(text);
    // Text without digits clears the number instead of raising an error.
    if (d.isEmpty()) {
        m_cnpjcpf.clear();
        return;
    }
    if (TipoInscricao == TFscPessoa::pJuridica) {
        // Only the last 14 digits are kept, so extra leading zeros do no harm. A shorter number
        // goes to validation without padding; the CPF branch does the same with 11.
        const QString cnpj = d.right(14);
        if (!docnumbers::ValidateCnpj(cnpj))
            throw Error(QStringLiteral("CNPJ inválido: %1").arg(text));
        m_cnpjcpf = docnumbers::FormatCnpj(cnpj);
    } else {
        const QString cpf = d.right(11);
        if (!docnumbers::ValidateCpf(cpf))
            throw Error(QStringLiteral("CPF inválido: %1").arg(text));
        m_cnpjcpf = docnumbers::FormatCpf(cpf);
    }
}

// ----------------------------------------------------------------- TFscBanco

TFscBanco::TFscBanco(TFscBoleto* owner)
    : m_owner(owner)
{
    if (!owner)
        throw Error(QStringLiteral("Aowner deve ser do tipo TFscBoleto"));
    // Until SetTipoCobranca picks a bank, the base layout answers, so the forwarding methods below
    // always have an object to call.
    m_layout = std::make_unique<TFscBancoClass>(*this);
}

// Defined here because deleting the layout through unique_ptr needs the complete TFscBancoClass
// type.
TFscBanco::~TFscBanco() = default;

// The getters read the current layout each time, so their results change when SetTipoCobranca
// replaces it.
int TFscBanco::Numero() const { return m_layout->Numero; }
int TFscBanco::Digito() const { return m_layout->Digito; }
QString TFscBanco::Nome() const { return m_layout->Nome; }
int TFscBanco::NumeroCorrespondente() const { return m_layout->NumeroCorrespondente; }
int TFscBanco::AgencyLength() const { return m_layout->AgencyLength; }
int TFscBanco::AccountLength() const { return m_layout->AccountLength; }
int TFscBanco::WalletLength() const { return m_layout->WalletLength; }
QString TFscBanco::AllowedInterestCodes() const { return m_layout->AllowedInterestCodes; }
int TFscBanco::TamanhoMaximoNossoNum() const { return m_layout->TamanhoMaximoNossoNum; }
// The setters write into the layout object itself. A value set here is lost when another bank type
// is selected, so choose the type first.
void TFscBanco::SetTamanhoMaximoNossoNum(int n) { m_layout->TamanhoMaximoNossoNum = n; }
int TFscBanco::LayoutVersaoArquivo() const { return m_layout->LayoutVersaoArquivo; }
void TFscBanco::SetLayoutVersaoArquivo(int n) { m_layout->LayoutVersaoArquivo = n; }
int TFscBanco::LayoutVersaoLote() const { return m_layout->LayoutVersaoLote; }
void TFscBanco::SetLayoutVersaoLote(int n) { m_layout->LayoutVersaoLote = n; }
int TFscBanco::CasasDecimaisMoraJuros() const { return m_layout->CasasDecimaisMoraJuros; }
void TFscBanco::SetCasasDecimaisMoraJuros(int n) { m_layout->CasasDecimaisMoraJuros = n; }
QStringList TFscBanco::OrientacoesBanco() const { return m_layout->OrientacoesBanco; }

void TFscBanco::SetOrientacoesBanco(const QString& text)
{
    QStringList lines;
    if (!text.isEmpty())
        cnab::appendText(lines, text);
    m_layout->OrientacoesBanco = lines;
}

// Selecting the current type again does nothing, which preserves values set on its layout. Any
// other type starts with a fresh layout and its own defaults.
void TFscBanco::SetTipoCobranca(TFscTipoCobranca tipo)
{
    if (tipo == m_tipoCobranca)
        return;
    // A payment place that is still the old layout's default gives way to
    // the new layout's; one set by hand survives.
    if (m_localPagamento == m_layout->PaymentPlaceText())
        m_localPagamento.clear();
    // The comparison above needs the old layout, so the replacement comes after it. The type is
    // stored last: if the layout cannot be created, type and layout still match.
    m_layout = makeLayout(tipo, *this);
    m_tipoCobranca = tipo;
}

// The default text is fetched on first use and remembered, which is why SetTipoCobranca has to
// clear it.
QString TFscBanco::LocalPagamento()
{
    if (m_localPagamento.isEmpty())
        m_localPagamento = m_layout->PaymentPlaceText();
    return m_localPagamento;
}

// Trailing white space is removed. A blank text ends up empty, and the next LocalPagamento call
// then brings back the layout's default.
void TFscBanco::SetLocalPagamento(const QString& text)
{
    QString t = text;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    m_localPagamento = t;
}

QString TFscBanco::PaymentPlaceText() { return m_layout->PaymentPlaceText(); }
QString TFscBanco::DueDateFactor(QDate d) { return m_layout->DueDateFactor(d); }
void TFscBanco::CheckTitle(const TFscTitulo& t) { m_layout->CheckTitle(t); }
QString TFscBanco::BarcodeCheckDigit(const QString& code43) { return m_layout->BarcodeCheckDigit(code43); }
QString TFscBanco::FormatAmountDigits(int width, const TFscTitulo& t) { return m_layout->FormatAmountDigits(width, t); }
QString TFscBanco::NossoNumeroCheckDigit(TFscTitulo& t) { return m_layout->NossoNumeroCheckDigit(t); }
int TFscBanco::NossoNumeroMaxLength(const QString& wallet, const QString& digits, const QString& convenio)
{
    return m_layout->NossoNumeroMaxLength(wallet, digits, convenio);
}
QString TFscBanco::DiscountTypeCode(int discountType) { return m_layout->DiscountTypeCode(discountType); }
QString TFscBanco::KindToRemittanceCode(int kind) { return m_layout->KindToRemittanceCode(kind); }
QString TFscBanco::BuildBarcode(TFscTitulo& t) { return m_layout->BuildBarcode(t); }
QString TFscBanco::SlipNossoNumeroText(TFscTitulo& t) { return m_layout->SlipNossoNumeroText(t); }
QString TFscBanco::DigitableLine(const QString& barcode) { return m_layout->DigitableLine(barcode); }
QString TFscBanco::SlipAccountText(TFscTitulo& t) { return m_layout->SlipAccountText(t); }
QString TFscBanco::SlipCarteiraText(TFscTitulo& t) { return m_layout->SlipCarteiraText(t); }
void TFscBanco::GerarRemessa400(int number, QStringList& lines) { m_layout->GerarRemessa400(number, lines); }
QString TFscBanco::GerarRemessa240(int number) { return m_layout->GerarRemessa240(number); }
void TFscBanco::WriteDetail400(TFscTitulo& t, QStringList& lines) { m_layout->WriteDetail400(t, lines); }
QString TFscBanco::WriteDetail240(TFscTitulo& t) { return m_layout->WriteDetail240(t); }
void TFscBanco::WriteTrailer400(QStringList& lines) { m_layout->WriteTrailer400(lines); }
QString TFscBanco::WriteTrailer240(const QStringList& lines) { return m_layout->WriteTrailer240(lines); }
QString TFscBanco::RemittanceFileName() { return m_layout->RemittanceFileName(); }

// ---------------------------------------------------------------- TFscBoleto

TFscBoleto::TFscBoleto()
{
    // The bank comes first because the cedente's setters ask it for field lengths.
    m_banco = std::make_unique<TFscBanco>(this);
    m_cedente = std::make_unique<TFscCedente>(*this);
}

// The printout is unlinked first so that it keeps no pointer to a destroyed boleto. The titles go
// next, while the bank and cedente they reach through their owner still exist.
TFscBoleto::~TFscBoleto()
{
    SetFscBoletoFC(nullptr);
    m_titles.clear();
}

// Keeps the link between boleto and printout one to one in both directions. Passing null releases
// the current printout; neither side owns the other.
void TFscBoleto::SetFscBoletoFC(TFscBoletoFCFortes* printout)
{
    if (m_printout == printout)
        return;
    if (TFscBoletoFCFortes* previous = m_printout) {
        m_printout = nullptr;
        previous->m_linkedBy = nullptr;
        // FscBoleto is cleared only if it still points here, so a value that was changed to
        // another boleto is left alone.
        if (previous->FscBoleto == this)
            previous->FscBoleto = nullptr;
    }
    if (printout) {
        // A printout linked to another boleto is released by that boleto first. This must precede
        // the two assignments below, because the release clears FscBoleto and m_linkedBy.
        if (printout->m_linkedBy)
            printout->m_linkedBy->SetFscBoletoFC(nullptr);
        printout->FscBoleto = this;
        printout->m_linkedBy = this;
    }
    m_printout = printout;
}

QString TFscBoleto::SavePdf()
{
    if (!m_printout)
        throw Error(QStringLiteral("Nenhum componente \"FscBoletoFC\" associado"));
    CheckCedente();
    return m_printout->SavePdf();
}

QDateTime TFscBoleto::Now() const
{
    // A caller can supply Clock to fix the time; otherwise the local system time is used.
    return Clock ? Clock() : QDateTime::currentDateTime();
}

// Titles are held by pointer, so the returned reference stays valid while further titles are
// added.
TFscTitulo& TFscBoleto::NewTitle()
{
    m_titles.push_back(std::make_unique<TFscTitulo>(*this));
    return *m_titles.back();
}

// Stops at the first missing field. Both SavePdf and GenerateRemittance depend on it. For two bank
// types the agency check digit may be left empty.
void TFscBoleto::CheckCedente() const
{
    const TFscCedente& c = *m_cedente;
    if (c.Nome.isEmpty())
        throw Error(QStringLiteral("Nome do cedente não informado"));
    if (c.Conta().isEmpty())
        throw Error(QStringLiteral("Conta não informada"));
    if (c.ContaDigito.isEmpty())
        throw Error(QStringLiteral("Dígito da conta não informado"));
    if (c.Agencia().isEmpty())
        throw Error(QStringLiteral("Agência não informada"));
    const TFscTipoCobranca tipo = m_banco->TipoCobranca();
    if (c.AgenciaDigito.isEmpty() && tipo != TFscTipoCobranca::cobCaixaEconomica && tipo != TFscTipoCobranca::cobItau)
        throw Error(QStringLiteral("Dígito da agência não informado"));
}

QString TFscBoleto::RemittanceRegisterPath() const
{
    if (!ArqNumeracaoRemessa.isEmpty())
        return ArqNumeracaoRemessa;
    return QDir(apppaths::dataFolder()).filePath(QStringLiteral("Remessas/numeracao-remessa.txt"));
}

// Each combination of bank, agency and account has its own number sequence, for example
// 756-3001-000000012345. Padding is part of the key, so agency and account must have been set
// under the same lengths for the sequence to continue.
QString TFscBoleto::RemittanceKey() const
{
    return cnab::Z(m_banco->Numero(), 3) + QLatin1Char('-') + keyPart(m_cedente->Agencia())
           + QLatin1Char('-') + keyPart(m_cedente->Conta());
}

// Gives the last recorded number plus one without reserving it; GenerateRemittance compares the
// number with the register again.
int TFscBoleto::NextRemittanceNumber() const
{
    return int(RemittanceRegister::Peek(RemittanceRegisterPath(), RemittanceKey()) + 1);
}

// Writes one remittance file and returns its path. The checks run before any record is built, and
// an error up to and including the save leaves the number unrecorded, so it can be used again.
// Producing the records may still fill in missing values on the titles.
QString TFscBoleto::GenerateRemittance(int number)
{
    if (m_titles.empty())
        throw Error(QStringLiteral("Lista de Boletos está vazia"));
    CheckCedente();
    if (number < 1)
        throw Error(QStringLiteral("Número de remessa inválido: %1").arg(number));

    // The file name stays inside the remittance folder.
    if (!NomeArqRemessa.isEmpty()
        && (NomeArqRemessa.contains(QLatin1Char('/')) || NomeArqRemessa.contains(QLatin1Char('\\'))
            || NomeArqRemessa == QLatin1String(".") || NomeArqRemessa == QLatin1String("..")))
        throw Error(QStringLiteral("Nome de arquivo de remessa inválido: %1").arg(NomeArqRemessa));

    if (DirArqRemessa.trimmed().isEmpty())
        throw Error(QStringLiteral("Diretório inválido:\r\n%1").arg(DirArqRemessa));
    // A missing folder is created with its parents. The second test catches a failed creation as
    // well as a path that belongs to an ordinary file.
    if (!QFileInfo(DirArqRemessa).isDir())
        QDir().mkpath(DirArqRemessa);
    if (!QFileInfo(DirArqRemessa).isDir())
        throw Error(QStringLiteral("Diretório inválido:\r\n%1").arg(DirArqRemessa));

    const QString path = m_banco->RemittanceFileName();

    RemittanceRegister numbering(RemittanceRegisterPath());
    const QString key = RemittanceKey();
    const int64_t last = numbering.Last(key);
    // Numbers must rise but may skip: after 7, both 7 and 6 are refused while 8 and 12 are
    // accepted.
    if (number <= last)
        throw Error(QStringLiteral("Remessa número %1 já utilizada para esta conta; a próxima é %2.")
                        .arg(number)
                        .arg(last + 1));
    // All titles are checked before the first record is produced, so one bad title stops the whole
    // remittance.
    for (const auto& t : m_titles)
        m_banco->CheckTitle(*t);

    QStringList lines;
    try {
        // In the 240 layout each call returns one list entry that may hold several records, and
        // WriteTrailer240 counts titles from the entries. Adding or splitting an entry here would
        // falsify its totals. The 400 methods append to the list themselves.
        if (LayoutRemessa == TFscLayoutRemessa::c240) {
            lines.append(m_banco->GerarRemessa240(number));
            for (auto& t : m_titles)
                lines.append(m_banco->WriteDetail240(*t));
            lines.append(m_banco->WriteTrailer240(lines));
        } else {
            m_banco->GerarRemessa400(number, lines);
            for (auto& t : m_titles)
                m_banco->WriteDetail400(*t, lines);
            m_banco->WriteTrailer400(lines);
        }
    } catch (const Money::Overflow& e) {
        // A total beyond the range of Money: the file is not written.
        throw Error(QStringLiteral("Valor fora do limite na remessa: %1").arg(QString::fromStdString(e.what())));
    }

    // Entries can contain several records, so the list is joined and split again into one record
    // per line. One title in the 240 layout for bank 756 makes three entries but eight records.
    QString text = lines.join(QStringLiteral("\r\n"));
    if (RemoveAcentosArqRemessa)
        text = cnab::stripAccents(text);
    QStringList records;
    cnab::appendText(records, text);

    // Windows-1252 uses one byte per character, so the character positions of the records are also
    // byte positions in the file.
    QStringEncoder encoder("windows-1252");
    QByteArray bytes;
    for (const QString& r : records) {
        bytes += encoder.encode(r);
        bytes += "\r\n";
    }
    // Errors add up in the encoder, so one test after the loop covers every record. A character
    // outside the code page stops the run before the file is opened.
    if (encoder.hasError())
        throw Error(QStringLiteral("A remessa contém caracteres que o arquivo não comporta"));

    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file of
    // the same name untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar a remessa %1: %2").arg(path, systemtexts::failureText(file.errorString())));

    // Recorded only after the commit, so a failed save does not use up the number.
    numbering.Record(key, number);
    return path;
}

// Appends the standard payment instructions to the lines already present, in a fixed order:
// protest, rebate, discounts, interest, fine, deadline. Money that is zero produces no line.
void TFscBoleto::AddDefaultMessages(const TFscTitulo& t, QStringList& lines) const
{
    if (!ImprimirMensagemPadrao)
        return;
    const QString amountMask = QStringLiteral("R$ #,##0.00");
    auto amount = [&](Money m) { return m.format(amountMask); };
    auto date = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate due = t.DueDate();

    if (t.MarkedForProtest()) {
        // For working days the text names at least the first day: a title without a due date still
        // has ProtestDays at 0, and 1 is printed.
        if (t.ProtestDayKind == 1)
            lines.append(QStringLiteral("Protestar no %1º dia útil após o vencimento").arg(std::max(t.ProtestDays, 1)));
        else
            lines.append(QStringLiteral("Protestar em %1 dias corridos após o vencimento")
                             .arg(cnab::daysBetween(t.ProtestDate(), due)));
    }
    if (!t.RebateAmount.isZero()) {
        if (t.RebateDate.isValid())
            lines.append(QStringLiteral("Conceder abatimento de %1 para pagamento ate %2")
                             .arg(amount(t.RebateAmount), date(t.RebateDate)));
        else
            lines.append(QStringLiteral("Conceder abatimento de %1").arg(amount(t.RebateAmount)));
    }
    // A discount with a date is a fixed concession until that day; without one it is worded as an
    // amount per day of early payment.
    auto discount = [&](Money value, QDate when) {
        if (value.isZero())
            return;
        if (when.isValid())
            lines.append(QStringLiteral("Conceder desconto de %1 para pagamento até %2").arg(amount(value), date(when)));
        else
            lines.append(QStringLiteral("Conceder desconto de %1 por dia de antecipaçao").arg(amount(value)));
    };
    discount(t.DiscountAmount, t.DiscountDate);
    discount(t.DiscountAmount2, t.DiscountDate2);
    if (!t.InterestAmount.isZero()) {
        // Codes 2 and B mean that InterestAmount is a monthly percentage; with other codes it is
        // an amount of money per day.
        const QString rate = (t.InterestCode() == QLatin1String("2") || t.InterestCode() == QLatin1String("B"))
                                 ? t.InterestAmount.format(u"0.####") + QStringLiteral("% ao mês")
                                 : t.InterestAmount.format(u"R$ #,##0.00 por dia");
        if (t.InterestDate.isValid())
            lines.append(QStringLiteral("Cobrar juros de %1 de atraso para pagamento %2")
                             .arg(rate, t.InterestDate == due ? QStringLiteral("após o vencimento.")
                                                              : QStringLiteral("a partir de ") + date(t.InterestDate)));
        else
            lines.append(QStringLiteral("Cobrar juros de %1 de atraso").arg(rate));
    }
    if (!t.FinePercent.isZero()) {
        // A percentage fine is computed on the document amount and cut, not rounded, to cents: 2%
        // of 99.99 is 1.9998 and prints as 1.99.
        const Money fine = t.FineIsFixedAmount
                               ? t.FinePercent
                               : t.DocumentAmount().percent(t.FinePercent, Money::Rounding::TowardZero).truncated(2);
        if (t.FineDate.isValid())
            lines.append(QStringLiteral("Cobrar multa de %1 para pagamento%2")
                             .arg(amount(fine), t.FineDate == due ? QStringLiteral(" após o vencimento.")
                                                                  : QStringLiteral(" a partir de ") + date(t.FineDate)));
        else
            lines.append(QStringLiteral("Multa de %1 após o vencimento.").arg(amount(fine)));
    }
    if (t.PaymentDeadline.isValid()) {
        // The number of days is given only for a deadline after a known due date: due on the 1st
        // with a deadline on the 11th prints 10. A deadline on or before the due date, or no due
        // date at all, gives the plain wording.
        if (due.isValid() && t.PaymentDeadline > due)
            lines.append(QStringLiteral("Não Receber após %1 dias").arg(due.daysTo(t.PaymentDeadline)));
        else
            lines.append(QStringLiteral("Não Receber após o Vencimento"));
    }
}

} // namespace boleto
