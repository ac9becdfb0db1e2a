#pragma once
// The data-access module: the first module a program creates. It holds the
// program's connections (the main one, which Tconexao opens, and the local
// work database in the program's TEMP folder) and the shared lookups.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class TNucleo;

class TdmDataAccess : public QObject {
    Q_OBJECT
public:
    explicit TdmDataAccess(QObject* parent = nullptr);
    ~TdmDataAccess() override;
    static TdmDataAccess* instance();

    // Conexao_ADO: the program's main connection.
    QSqlDatabase Conexao_ADO() const;
    // dbLocal: the local work database (invalid when the program has no TEMP folder).
    QSqlDatabase dbLocal() const;

    // kind 0: company name (Razsoc), 1: trade name (Nomfan); empty when the
    // company is not found or the value is null.
    QString GetCompanyName(int kind, const QString& companyCode);

    // A customer's bonus entry: the next entry number of the ledger, the
    // customer's last final value as opening value (0 for a first entry),
    // final = opening + credit - debit. Returns the entry number. The entry
    // number is taken under the lock of the counter "tbClienteBonus".
    int InsertCustomerBonus(const QString& storeId, const QString& customerId, const QString& documentId,
                            const QString& documentDate, const QString& description, Money credit, Money debit);
    // The same on a given connection.
    static int InsertCustomerBonus(QSqlDatabase c, const QString& storeId, const QString& customerId,
                                   const QString& documentId, const QString& documentDate, const QString& description,
                                   Money credit, Money debit);

    // Stock movement of one item: the store's Estoq row (created when
    // missing) and its tbMovEstoq row, in one transaction.
    struct StockMovement {
        QString Codprd;
        QString Troca;      // "S" out, "E" in
        Money Qtde;
        QString Codlin;
        QString Codtam;
        QString Codloj;
        QDate Dt_Sai;
        int Itens = 0;
        QString Cod_Nota;
        QString Nomresp;
        int Status = 1;
        QString idOrigem;
        QString idDestino;
        QString CodProduto;
    };
    // Returns the movement id, taken from the movement ids' blocks
    // (counters::takeMovementIds, as the stock routines take theirs) before
    // the stock row.
    int sp_Baixa_Estoq(const StockMovement& m);
    // The same on a given connection.
    static int sp_Baixa_Estoq(QSqlDatabase c, const StockMovement& m);

    // ---- Cash and ranking datasets (TdmDataAccessCash.cpp)
    // Dates are dd/mm/yyyy text (an invalid one is refused), both days
    // whole. The operator matches "%" + operator + "%"; a store or a till of
    // two characters matches exactly, any other text as "%" + text + "%"
    // (so an empty one matches every one). The openers return the row count.

    // The routine datasets by name: spConsVendas, spAnaliticoCaixa,
    // qRankVend, qRankVendTouch, spExtratoCaixaEmpresa, spResumoCaixaLojas,
    // spResumoCaixaTDM and sp_Rank_Avaliacoes_Vendedor, opened with the
    // caller's parameters.
    int OpenRoutineDataset(const QString& dataset, const QVariantMap& params);
    int OpenStoresCashSummary(const QString& state, bool showFranchises, const QString& from, const QString& to);
    // One row per payment form with the month totals of the year; the
    // company is a pattern of "00" + store.
    int OpenYearlyCashSummary(const QString& company, int year);
    int OpenCashSummary(const QString& store, const QString& till, const QString& cashier, const QString& from, const QString& to);
    int OpenPendingCashDocuments(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                 const QString& to);
    int OpenCancelledCashDocuments(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                   const QString& to);
    int OpenOtherExits(const QString& store, const QString& till, const QString& cashier, const QString& from, const QString& to);
    // The four above in that order.
    void OpenCashSummaryQueries(const QString& store, const QString& till, const QString& cashier, const QString& from,
                                const QString& to);
    // The printer and the fiscal flag go to the routine only for the till,
    // attendance and WJX modules.
    int OpenCashAnalytic(const QString& store, const QString& till, const QString& cashier, const QString& from, const QString& to,
                         const QString& firstHour, const QString& lastHour, const QString& module, const QString& printer);
    int OpenSalespersonRatingRank(const QString& store, const QString& till, const QString& seller, const QString& cashier,
                                  const QString& from, const QString& to, const QString& firstHour, const QString& lastHour);
    // qryAnalitcoCaixa: the documents of qrSumarioCaixa one by one, sold between the hours.
    int OpenCashDocuments(const QString& store, const QString& till, const QString& cashier, const QString& from, const QString& to,
                          const QString& firstHour, const QString& lastHour);
    // qryResumoCaixa: per payment form, with the overall total and count.
    int OpenCashPaymentSummary(const QString& store, const QString& till, const QString& cashier, const QString& from,
                               const QString& to);
    // qrNotasSaida: every document dated in the period.
    int OpenOutgoingDocuments(const QString& from, const QString& to);
    // qRankClientes / qRankProdutos: per customer, by sum descending, with
    // the share of total in percent (0 when total is 0); documents without a
    // customer go under the given name or "CONSUMIDOR".
    int OpenCustomerRanking(const QString& name, Money total, const QString& store, const QString& till, const QString& cashier,
                            const QString& from, const QString& to, const QString& firstHour, const QString& lastHour);
    int OpenProductRanking(Money total, const QString& store, const QString& till, const QString& cashier, const QString& from,
                           const QString& to, const QString& firstHour, const QString& lastHour);

    // A document passed through the till; returns the rows marked (0 when
    // the document is not found).
    struct CashMark {
        Money Descon;
        Money Acrescimo;
        QDate Dtanf;
        QString CodCaixa;
        QString Codcai;
        QString Hora;
        QString Tipo_Nota;
        QString Id_Nota;
        QString Loja;
        int Status = 1;
    };
    int sp_Marca_Caixa(const CashMark& m);
    // One store cash movement.
    struct CashMovement {
        QString Numdoc;
        QString Codemp;
        QDate Dtamov;
        QString Hormov;
        QString Operador;
        QString Tipmov;
        QString Codope;
        Money Valor;
        QString Responsavel;
        QString Codcaixa;
        QString Observacao;
        QString Conta;
        QString IDOperador;
    };
    void InsMovCaixa(const CashMovement& m);
    // The highest movement number (empty when there is none).
    QString qrMaxDocCaixa();

    const RowSet& spConsVendas() const { return m_cash.consVendas; }
    const RowSet& spAnaliticoCaixa() const { return m_cash.analiticoCaixa; }
    const RowSet& qRankVend() const { return m_cash.rankVend; }
    const RowSet& qRankVendTouch() const { return m_cash.rankVendTouch; }
    const RowSet& spExtratoCaixaEmpresa() const { return m_cash.extratoCaixaEmpresa; }
    const RowSet& spResumoCaixaLojas() const { return m_cash.resumoCaixaLojas; }
    const RowSet& spResumoCaixaTDM() const { return m_cash.resumoCaixaTdm; }
    const RowSet& sp_Rank_Avaliacoes_Vendedor() const { return m_cash.rankAvaliacoes; }
    const RowSet& qrSumarioCaixa() const { return m_cash.sumarioCaixa; }
    const RowSet& qryAnalitcoCaixa() const { return m_cash.analitcoCaixa; }
    const RowSet& qrPendenciasCaixa() const { return m_cash.pendenciasCaixa; }
    const RowSet& qrCanceladas() const { return m_cash.canceladas; }
    const RowSet& qrSaidasDiversas() const { return m_cash.saidasDiversas; }
    const RowSet& qryResumoCaixa() const { return m_cash.resumoCaixa; }
    const RowSet& qryResumoCaixaAnual() const { return m_cash.resumoCaixaAnual; }
    const RowSet& qrNotasSaida() const { return m_cash.notasSaida; }
    const RowSet& qRankClientes() const { return m_cash.rankClientes; }
    const RowSet& qRankProdutos() const { return m_cash.rankProdutos; }

private:
    struct CashDatasets {
        RowSet consVendas, analiticoCaixa, rankVend, rankVendTouch, extratoCaixaEmpresa, resumoCaixaLojas, resumoCaixaTdm,
            rankAvaliacoes, sumarioCaixa, analitcoCaixa, pendenciasCaixa, canceladas, saidasDiversas, resumoCaixa, resumoCaixaAnual,
            notasSaida, rankClientes, rankProdutos;
    };
    CashDatasets m_cash;
    int openRanking(RowSet& set, const QString& name, Money total, const QString& store, const QString& till, const QString& cashier,
                    const QString& from, const QString& to, const QString& firstHour, const QString& lastHour);
};
