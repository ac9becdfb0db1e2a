#pragma once
// The layouts of the cash reports and of the fiscal-document lists: the
// 40-column rolls and the A4, Letter and landscape sheets. Each is a banded
// layout over a data module's rows; the routines fill their named labels:
// the company block (lblRazsoc, lblCnpjIE, lblEndereco1, lblEndereco2),
// lblTitulo, lblLoja, lblCaixa, lblPeriodo, lblOperador, lblOperacao, the
// closing lines lblVeredito, lblPendencias, lblCanceladas, lblSaidas and
// the print date and time lblEmissao.

#include "report/Bands.h"

#include <QString>

namespace cashlayouts {

// TfrmRelResumoCaixa40 (spConsVendas) or TfrmRelResumoCaixaTDM40
// (spResumoCaixaTDM, grouped on tp).
report::Layout CashSummary40(const report::DataSet& lines, bool tdm);
// TfrmRelAnaliticoCaixa40: the store cash movements grouped on TipMov.
report::Layout CashMovements40(const report::DataSet& movements);
// TfrmRelMovimentoPeriodo, or with check TfrmRelMovimentoPeriodoConf (the
// counts alone, the value columns left blank for counting by hand).
report::Layout PeriodMovement(const report::DataSet& lines, bool check);
// TfrmRelAnaliticoCaixaVendas40 and TfrmRelAnaliticoCaixa (spAnaliticoCaixa).
report::Layout CashAnalysis40(const report::DataSet& lines);
report::Layout CashAnalysisA4(const report::DataSet& lines);
// TfrmRelNotasPeriodo over the confirmed notes.
report::Layout ConfirmedNotes(const report::DataSet& notes);
// TfrmRelNotasCanceladas40 and TfrmRelNotasCanceladas (sp_NotasCancel).
report::Layout CancelledNotes40(const report::DataSet& notes);
report::Layout CancelledNotesSheet(const report::DataSet& notes);
// TfrmRelNotasCheque, TfrmRelNotasCrediario, TfrmRelNotasConvenio: kind 0
// cheques, 1 store credit, 2 agreements.
report::Layout Instalments(const report::DataSet& instalments, int kind);
// TfrmRelNotasCartao (Letter) and TfrmRelNotasCartao40 over the card
// instalments (TdtmVenda::qrCartoes); the document column shows NumeroNF
// with fiscalNumber, else Numnfi. The roll fills the company block, lblLoja,
// lblCaixa, lblOperador, lblPeriodo and lblEmissao.
report::Layout Cards(const report::DataSet& instalments, bool fiscalNumber);
report::Layout Cards40(const report::DataSet& instalments, bool fiscalNumber);
// TfrmRelProdutosTroca (A4): the exchanged items (TdtmProduto::
// qrProdutoTroca) grouped per document; lblPeriodo.
report::Layout ExchangedProducts(const report::DataSet& items);
// TfrmRelMovimentoRecebimentos (Letter) over the receipts summary
// (TdmFinanceiro::qrResumoRecebimentos): lblLoja, lblOperador, lblPeriodo,
// lblEmissao (left out with withPrintedAt false).
report::Layout ReceiptsSummary(const report::DataSet& rows, bool withPrintedAt);
// TfrmRelSangriaSuprimento40 and TfrmRelSangriaSuprimento80 (two vouchers
// on one sheet): lblTitulo, lblOperacao, lblValor, lblDataHora, lblMotivo,
// lblVistoCaixa, lblVistoGerente (each twice on the sheet, the second
// ending in "2").
report::Layout Voucher40();
report::Layout VoucherA4();

// TfrmRelNFCe40, TfrmRelNFCePagamento40 (byPayment) and TfrmRelNFe40 (nfe):
// lblCabecalho, lblPeriodo, lblLoja.
report::Layout FiscalList40(const report::DataSet& documents, bool nfe, bool byPayment);
// The A4 landscape lists: TfrmRelNFCe, TfrmRelNFCePagamento, TfrmRelNFCeCFOP,
// TfrmRelNFe, TfrmRelNFeCFOP: lblLoja, lblDI, lblDF.
enum class SheetList { Nfce, NfcePayment, NfceCfop, Nfe, NfeCfop };
report::Layout FiscalListSheet(const report::DataSet& documents, SheetList kind);

// The print date and time, "dd/mm/yyyy hh:mm:ss".
QString PrintedAt();

}  // namespace cashlayouts
