#pragma once
// The slip component: everything one run of the slip program produces. The
// bank (TFscBanco, which owns the layout of the selected bank), the
// beneficiary (TFscCedente), the titles (TFscTitulo, one per slip, each with
// its payer TFscSacado), the CNAB remittance file written by driving the
// bank layout record by record, and the default instruction lines of a slip.
//
// Order of use, which the layouts rely on: Banco.TipoCobranca first, then the
// cedente (agency and account are padded to the layout in force), then one
// NewTitle per slip with the wallet before the own number, then the
// remittance settings and GenerateRemittance.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace boleto {

class TFscBoleto;
class TFscBoletoFCFortes;
class TFscBancoClass;

// Ordinals as the slip data stores them; the other ordinals name banks whose
// layouts the suite does not offer and select the base layout.
enum class TFscTipoCobranca : int {
    cobNenhum = 0,
    cobBancoDoBrasil = 1,
    cobSantander = 2,
    cobCaixaEconomica = 3,
    cobBradesco = 5,
    cobItau = 6,
    cobBancoob = 9,
    cobHSBC = 12,
};

enum class TFscLayoutRemessa { c400, c240 };
enum class TFscTipoCarteira { tctSimples, tctRegistrada, tctEletronica };
enum class TFscResponEmissao { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite };
enum class TFscCaracTitulo { tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor };
enum class TFscPessoa { pFisica, pJuridica, pOutras };

// Occurrence of a title: an ordinal of the occurrence kinds. Kind 0,
// "Remessa Registrar", registers a new title; the slip program also sends
// kind 7, "Remessa Alterar Vencimento", for a registered title whose due
// date moved. The layouts map the other remittance kinds they know to their
// own codes.
struct TFscOcorrencia {
    static constexpr int kRegistrar = 0;
    static constexpr int kAlterarVencimento = 7;
    int Kind = kRegistrar;
};

// Sacador/avalista of a slip.
struct TFscSacadoAvalista {
    TFscPessoa PersonKind = TFscPessoa::pFisica;
    QString Name, TaxId, Street, Number, Complement, District, City, State, PostalCode, Email;
};

// Payer of a slip.
struct TFscSacado {
    TFscSacadoAvalista Guarantor;
    TFscPessoa PersonKind = TFscPessoa::pFisica;
    QString Name;
    QString TaxId;        // CPF or CNPJ as given
    QString Street, Number, Complement, District, City;
    QString State;        // two letters
    QString PostalCode;
};

// One slip. Plain fields store what they are given; the writers below check,
// pad or recompute.
class TFscTitulo {
public:
    explicit TFscTitulo(TFscBoleto& owner);

    TFscBoleto& Owner() const { return *m_owner; }

    QString Instruction1, Instruction2;     // bank instruction codes
    QString PaymentPlace;                   // starts as Banco.LocalPagamento
    TFscOcorrencia Occurrence;
    int DiscountType1 = 0, DiscountType2 = 0;   // 0..7
    Money FinePercent;                      // percent of DocumentAmount, or an amount when FineIsFixedAmount
    bool FineIsFixedAmount = false;
    QDate FineDate;
    QString CompanyReference;
    int ProtestDayKind = 0;                 // 0 calendar days, 1 working days (Monday to Friday)
    Money DailyBonusDiscount;
    QDate DocumentDate;
    QString DocumentNumber;
    QString DocumentKind = QStringLiteral("DM");
    int Acceptance = 1;                     // 0 accepted, 1 not accepted
    QDateTime ProcessingDate;               // the moment of creation
    QStringList Messages;
    TFscSacado Payer;
    QDate RebateDate, DiscountDate, DiscountDate2, InterestDate;
    int ProtestDays = 0;
    QDate WriteOffDate;
    QDate PaymentDeadline;
    Money RebateAmount, DiscountAmount, DiscountAmount2, InterestAmount, IofAmount;
    QString BankUseText;
    QString CurrencyText;
    int InstalmentNumber = 0, InstalmentCount = 0;
    bool BankIssues = false;                // copied from the cedente at creation
    TFscCaracTitulo TitleCharacter = TFscCaracTitulo::tcSimples;

    // Keeps the digits; more than the layout's maximum for the title's wallet
    // raises "Tamanho Máximo do Nosso Número é: n"; stored zero-padded to it.
    const QString& OurNumber() const { return m_ourNumber; }
    void SetOurNumber(const QString& text);

    // A numeric wallet is brought to the layout's wallet length.
    const QString& WalletCode() const { return m_walletCode; }
    void SetWalletCode(const QString& text);

    // Only the codes the bank allows.
    const QString& InterestCode() const { return m_interestCode; }
    void SetInterestCode(const QString& code);

    QDate DueDate() const { return m_dueDate; }
    void SetDueDate(QDate d);

    // With ProtestDayKind 1 the date moves to the first working day at or
    // after it; ProtestDays is recomputed from the due date.
    QDate ProtestDate() const { return m_protestDate; }
    void SetProtestDate(QDate d);

    // Rounded to two places, a trailing 5 to the even neighbour.
    Money DocumentAmount() const { return m_documentAmount; }
    void SetDocumentAmount(Money amount);

    // The title is to be protested: it has a protest date after its due
    // date. A protest date on (or before) the due date asks for no protest.
    bool MarkedForProtest() const;

private:
    void RecalcProtest();

    TFscBoleto* m_owner;
    QString m_ourNumber;
    QString m_walletCode;
    QString m_interestCode;
    QDate m_dueDate;
    QDate m_protestDate;
    Money m_documentAmount;
};

using TListadeBoletos = std::vector<std::unique_ptr<TFscTitulo>>;

// The beneficiary.
class TFscCedente {
public:
    explicit TFscCedente(TFscBoleto& owner) : m_owner(&owner) {}

    QString Nome;
    QString FantasiaCedente;
    QString CodigoCedente;
    QString CodigoTransmissao;
    QString AgenciaDigito;
    QString ContaDigito;
    QString Modalidade;
    // Agreement number (convênio) the bank gave the beneficiary; Banco do
    // Brasil builds its own numbers from it.
    QString Convenio;
    TFscTipoCarteira TipoCarteira = TFscTipoCarteira::tctSimples;
    TFscResponEmissao ResponEmissao = TFscResponEmissao::tbCliEmite;
    TFscCaracTitulo CaracTitulo = TFscCaracTitulo::tcSimples;
    // Decides how the next CNPJCPF write is checked.
    TFscPessoa TipoInscricao = TFscPessoa::pJuridica;
    QString Logradouro, NumeroRes, Complemento, Bairro, Cidade, UF, CEP, Telefone;
    QString DigitoVerificadorAgenciaConta;

    // A numeric agency or account is brought to the current layout's length
    // (zero-padded, or cut to its first digits); other text is kept as given.
    const QString& Agencia() const { return m_agencia; }
    void SetAgencia(const QString& text);
    const QString& Conta() const { return m_conta; }
    void SetConta(const QString& text);

    // Keeps the digits, checks them as a CNPJ (pJuridica) or a CPF and stores
    // them with their punctuation; an invalid number raises and keeps the old
    // value; no digits stores an empty text.
    const QString& CNPJCPF() const { return m_cnpjcpf; }
    void SetCNPJCPF(const QString& text);

private:
    TFscBoleto* m_owner;
    QString m_agencia;
    QString m_conta;
    QString m_cnpjcpf;
};

// The bank: its identity and sizes come from the layout it owns, replaced
// when TipoCobranca changes. Every layout operation is forwarded unchanged.
class TFscBanco {
public:
    explicit TFscBanco(TFscBoleto* owner);
    ~TFscBanco();
    TFscBanco(const TFscBanco&) = delete;
    TFscBanco& operator=(const TFscBanco&) = delete;

    TFscBoleto& Owner() const { return *m_owner; }

    int Numero() const;
    int Digito() const;
    QString Nome() const;
    int NumeroCorrespondente() const;
    int AgencyLength() const;
    int AccountLength() const;
    int WalletLength() const;
    QString AllowedInterestCodes() const;

    int TamanhoMaximoNossoNum() const;
    void SetTamanhoMaximoNossoNum(int n);
    int LayoutVersaoArquivo() const;
    void SetLayoutVersaoArquivo(int n);
    int LayoutVersaoLote() const;
    void SetLayoutVersaoLote(int n);
    int CasasDecimaisMoraJuros() const;
    void SetCasasDecimaisMoraJuros(int n);
    QStringList OrientacoesBanco() const;
    void SetOrientacoesBanco(const QString& text);

    TFscTipoCobranca TipoCobranca() const { return m_tipoCobranca; }
    void SetTipoCobranca(TFscTipoCobranca tipo);

    // The stored text, or the layout's payment place when none is stored.
    QString LocalPagamento();
    void SetLocalPagamento(const QString& text);

    // Layout operations.
    QString PaymentPlaceText();
    QString DueDateFactor(QDate d);
    void CheckTitle(const TFscTitulo& t);
    QString BarcodeCheckDigit(const QString& code43);
    QString FormatAmountDigits(int width, const TFscTitulo& t);
    QString NossoNumeroCheckDigit(TFscTitulo& t);
    int NossoNumeroMaxLength(const QString& wallet, const QString& digits, const QString& convenio);
    QString DiscountTypeCode(int discountType);
    QString KindToRemittanceCode(int kind);
    QString BuildBarcode(TFscTitulo& t);
    QString SlipNossoNumeroText(TFscTitulo& t);
    QString DigitableLine(const QString& barcode);
    QString SlipAccountText(TFscTitulo& t);
    QString SlipCarteiraText(TFscTitulo& t);
    void GerarRemessa400(int number, QStringList& lines);
    QString GerarRemessa240(int number);
    void WriteDetail400(TFscTitulo& t, QStringList& lines);
    QString WriteDetail240(TFscTitulo& t);
    void WriteTrailer400(QStringList& lines);
    QString WriteTrailer240(const QStringList& lines);
    QString RemittanceFileName();

private:
    TFscBoleto* m_owner;
    std::unique_ptr<TFscBancoClass> m_layout;
    TFscTipoCobranca m_tipoCobranca = TFscTipoCobranca::cobNenhum;
    QString m_localPagamento;
};

class TFscBoleto {
public:
    TFscBoleto();
    ~TFscBoleto();
    TFscBoleto(const TFscBoleto&) = delete;
    TFscBoleto& operator=(const TFscBoleto&) = delete;

    TFscBanco& Banco() { return *m_banco; }
    const TFscBanco& Banco() const { return *m_banco; }
    TFscCedente& Cedente() { return *m_cedente; }
    const TFscCedente& Cedente() const { return *m_cedente; }

    QString NomeArqRemessa;         // empty: the layout's default name
    QString DirArqRemessa;
    int NumeroArquivo = 0;          // available to the layouts
    TFscLayoutRemessa LayoutRemessa = TFscLayoutRemessa::c400;
    bool ImprimirMensagemPadrao = true;
    bool RemoveAcentosArqRemessa = false;
    // Register of the remittance numbers used, one last number per bank and
    // beneficiary account. Empty: "Remessas/numeracao-remessa.txt" in the
    // program's folder, beside the remittance folders of the slip program.
    QString ArqNumeracaoRemessa;

    // Source of "now" for processing dates, file names and header dates.
    std::function<QDateTime()> Clock;
    QDateTime Now() const;

    TListadeBoletos& Titles() { return m_titles; }
    const TListadeBoletos& Titles() const { return m_titles; }
    TFscTitulo& NewTitle();
    void ClearTitles() { m_titles.clear(); }

    // Writes the remittance file numbered `number` from the titles and
    // returns its path. A number is used once per bank and beneficiary
    // account: one not above the last used raises before anything is written.
    // So does a title the layouts cannot carry (a negative amount, a document
    // amount above 99.999.999,99, a due date before 07/10/1997, an own
    // number or document kind the bank's record cannot hold).
    QString GenerateRemittance(int number);
    // The first number GenerateRemittance accepts for the current bank and
    // beneficiary account.
    int NextRemittanceNumber() const;
    // The register file in force.
    QString RemittanceRegisterPath() const;

    // Raises at the first missing beneficiary datum.
    void CheckCedente() const;

    // The printout of the slips. The link goes both ways: linking sets the
    // printout's FscBoleto too and unlinks the previous partner; either side
    // going away clears the other's reference.
    TFscBoletoFCFortes* FscBoletoFC() const { return m_printout; }
    void SetFscBoletoFC(TFscBoletoFCFortes* printout);
    // The slips as PDF through the linked printout, once the beneficiary's
    // data are complete; the file's path. Raises "Nenhum componente
    // "FscBoletoFC" associado" without a printout, or CheckCedente's message.
    QString SavePdf();

    // Appends the default instruction lines of the title.
    void AddDefaultMessages(const TFscTitulo& t, QStringList& lines) const;

private:
    QString RemittanceKey() const;

    std::unique_ptr<TFscBanco> m_banco;
    std::unique_ptr<TFscCedente> m_cedente;
    TListadeBoletos m_titles;
    TFscBoletoFCFortes* m_printout = nullptr;
};

} // namespace boleto
