#pragma once
// The slip program's data: the slip rows of a document (tbBoleto), created
// once from the receivable instalments and numbered under counter locks, the
// single row of slip settings (tbBoletoConfiguracao), the issuing company,
// and the payer look-ups. No widgets: the slip program's windows call it.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace boleto {

enum class TFscTipoCobranca : int;

// The slip settings row; one field per column of tbBoletoConfiguracao.
struct TBoletoConfiguracao {
    bool exists = false;   // a row was read
    QString CodigoCedente, CodigoCarteira, TipoCarteira;
    int CodigoBanco = 0;   // position in the configuration dialog's bank list, 0..6
    QString Agencia, AgenciaDigito, Conta, ContaDigito;
    QString EspeciePadrao = QStringLiteral("DM");
    int AceitePadrao = 1;  // 0 yes, 1 no
    QString JurosPadrao;
    int TipoJuros = 0;     // 0 percent, 1 amount
    QString MoraPadrao;
    int TipoMora = 0;
    QString CodigoTransmissao, ResponsavelModificacao;
    QDateTime dtModificacao;
    QString Instrucao1Padrao, Instrucao2Padrao;
    QString LayoutPadrao = QStringLiteral("PADRAO");
    QString LocalPagamento;
};

// The company the workstation works for.
struct TBoletoEmpresa {
    QString CompanyCode;   // two digits, without the "00"
    QString LocalUser;
    QString TaxId, Name, District, PostalCode, City, Street, Complement, Number, Phone, State;
};

// One slip row as the program reads it.
struct SlipRow {
    QString idBoleto;
    int idxcr1 = 0;
    int numParcela = 0;
    QDate dtVencimento, dtProtesto;
    QDateTime dtCriacao, dtModificacao;
    QString numDoc, nossoNumero, especieDoc;
    Money vlrDoc, vlrJuros, vlrAbatimento, vlrDesconto, vlrMulta;
    QString idSacado, docSacado, nomeSacado, obsBoleto, Instrucao1, Instrucao2;
    int numRemessa = 0;    // the remittance that registered it; 0: not sent yet
};

// A payer as the slip screen shows it.
struct SlipPayer {
    QString code, name, document, street, number, complement, district, city, state, postalCode, phone;
    int kind = 0;          // tipcli: 0 person, otherwise company
};

// What the slip screen saves on every row of a document.
struct SlipEdits {
    Money interest, rebate, discount, finePercent;
    QString payerName, payerDocument, messages, instruction1, instruction2;
    QString documentKind = QStringLiteral("DM");
    bool protest = false;
    int protestDays = 0;
};

// Printout layouts as the settings name them.
enum class SlipLayout { Padrao = 0, Carne = 1, Fatura = 2, Entrega = 3 };

class TdtmBoleto {
public:
    explicit TdtmBoleto(QSqlDatabase db);

    QSqlDatabase db() const { return m_db; }
    // "Now" of the rows' dates; tests fix it.
    std::function<QDateTime()> Clock;

    bool ExisteConfiguracaoBoleto();
    // The settings row; with none, the warning "CONFIGURAÇÃO DE BOLETO NÃO
    // PREENCHIDA" when warn is set, and empty fields.
    TBoletoConfiguracao CarregarConfiguracao(bool warn = true);
    // Replaces the settings row in one transaction; LocalPagamento is kept.
    void GravarConfiguracaoBoleto(const TBoletoConfiguracao& c);
    static SlipLayout LayoutDe(const QString& text);
    SlipLayout LayoutBoletoConfigurado();

    // The company of the workstation (parameter idEstoqueAcabado) and the
    // local user of config.ini ([dbconfig] usuariolocal).
    TBoletoEmpresa CarregarEmpresa(TNucleo& nucleo);

    // The batch of a ten-digit title number, or the number itself when the
    // title has no batch; empty when unknown.
    QString BuscarIdTitulo(const QString& titleNumber);
    QString BuscarNomeMunicipio(const QString& stateCode, const QString& cityCode);
    QString BuscarSiglaUF(const QString& stateCode);
    QString BuscarDocumentoCliente(const QString& clientCode);
    int BuscarTipoCliente(const QString& clientCode);
    std::optional<SlipPayer> BuscarSacado(const QString& clientCode);

    // Bank of a position of the configuration dialog's list; nothing for a
    // position outside it.
    static std::optional<TFscTipoCobranca> BancoParaTipoCobranca(int position);
    static QString RemoverAcentos(const QString& text);
    // 11 digits with valid check digits, not all equal.
    static bool ValidarCPF(const QString& text);
    // 14 characters once '.', '/' and '-' are out, valid check digits, not
    // all equal.
    static bool ValidarCNPJ(const QString& text);

    bool ExisteBoletoDocumento(const QString& document, const QString& company);
    // Creates one row per instalment of the document, all in one transaction,
    // ids and own numbers taken under their counters; "Título não encontrado"
    // when the document has no title or no instalment (nothing inserted).
    // False then.
    bool GerarBoletosDoDocumento(const QString& document, const QString& company, const QString& user);
    // The next numbers as the next row would take them (no reservation).
    QString ProximoNossoNumero(const QString& company);
    QString ProximoIdBoleto(const QString& company);

    // The document's rows, earliest due date first (also through the batch of
    // a title whose number, batch or lot is the document).
    QList<SlipRow> BoletosDoDocumento(const QString& document, const QString& company);
    // The rows of numDoc = document, in instalment order.
    QList<SlipRow> BoletosGravados(const QString& document, const QString& company);

    // Saves the screen's values on every row of the document (one
    // transaction). The protest date is the due date plus the days, with
    // instruction 2 "09", only when protest is ticked; otherwise no date.
    void AtualizarBoleto(const QString& document, const QString& company, const SlipEdits& e, const QString& user);
    // Due dates again from the instalments of the batch (one transaction).
    void AtualizarVencimentos(const QString& document, const QString& company, const QString& user);
    // Marks the rows as registered by the remittance.
    void MarcarRemessa(const QList<SlipRow>& rows, const QString& company, int remittance);

private:
    QDateTime now() const;
    qint64 maiorNumero(const QString& column, const QString& company);
    QString proximoNumero(const QString& column, const QString& counter, const QString& company, int width);
    QSqlDatabase m_db;
};

} // namespace boleto
