#pragma once
// The till's shared module: the datasets of a sale document's payments, its
// header and receivables, the payment forms and credit types, the banks and
// the local work lines (Orc2, tbUnd of the TEMP work database), and the
// document routine Sp_Ver_Pedido. Its users open the datasets by name with
// their parameters.
//
// The inserts that need a key are operations: a receivable title takes its
// key (idxcr0) and, when none is given, its number (Numtit) under the lock
// of the counter "tbContas00" that the document routines hold, in the same
// transaction as the row, so two tills never write one number.

#include "core/Dataset.h"
#include "core/Money.h"

#include <QDateTime>

class TDmCaixa : public DataModule {
    Q_OBJECT
public:
    explicit TDmCaixa(QObject* parent = nullptr);

    // QInseriForPag: one payment line of a document in NotVen3. The store
    // and the line number are part of the table's key.
    struct PaymentLine {
        QString NumBoleto;
        QDateTime DtdanFis;
        QString CodFormPag;
        Money ValorPag;
        Money Troc;
        int Qtde = 0;
        int NumDia = 0;
        QString Loja;
        int Item = 1;
    };
    void QInseriForPag(const PaymentLine& line);

    // qrInstbContas00: a receivable title. An empty Numtit takes the next
    // title number: one past the highest numeric Numtit, ten digits.
    struct ReceivableTitle {
        QString Numtit;
        QString Codcli;
        QString Codcre;
        QString Codemp;
        QString Codope;
        QDateTime dtEmissao;
        QDateTime dtVenc;
        int qtdParc = 0;
        QString Numlot;
        Money Vlrtit;
        Money Vlrdes;
        Money VlrTot;
        Money Comissao;
        int Status = 0;
        QString Codban;
        QDateTime dtEminota;
        QString Agencia;
        QString Conta;
    };
    struct TitleKey {
        int idxcr0 = 0;
        QString Numtit;
    };
    TitleKey qrInstbContas00(const ReceivableTitle& title);

    // qrInstbContas01: an instalment of a title; its key (idxcr1) is taken
    // under the same lock and it refers to the title of its Numtit (idxcr0).
    struct ReceivableInstalment {
        QString Numtit;
        QString Codcli;
        QString Codemp;
        QString Numparc;
        QString Codcre;
        QDateTime Venc;
        Money Valor;
        int Status = 0;
        QString NumLote;
    };
    int qrInstbContas01(const ReceivableInstalment& instalment);

    // qrFaturaNota: marks the sale document (Status 1) billed, and its
    // receivable lines that are not billed yet; both or neither. The number
    // of receivable lines marked.
    int qrFaturaNota(const QString& numnfi, const QDateTime& dtanfi, const QString& codloj);
};
