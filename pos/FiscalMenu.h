#pragma once
// The rules of the till's fiscal functions menu (TFrmFuncoes), without a
// window: every button's guard, right, question and printer operation,
// always through the dispatcher by model.
//
// The guard "printer ready" reads the dispatcher's state at the moment of
// the click: the printer in use and no coupon open on it (a menu flag set
// on every show would let a button run on a printer switched off); the Z
// reduction is refused while the register still has an operator on shift.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class RotinasECF;
class TNucleo;
struct TillSale;

namespace fiscalmenu {

// The Z reduction through the dispatcher and, when the printer answered
// "OK", the change fund of the till's local database reset for tomorrow.
// The driver result.
QString RunZReduction(TNucleo& nucleo, RotinasECF& fiscal);
// After a Z reduction: the printer's counters and totalisers kept for the
// store, till and movement day (the SPED's C405/C420 and the Sintegra's
// 60M/60A of the day read them); a printer that does not give them is
// warned about.
void KeepPrinterCounters(TNucleo& nucleo, RotinasECF& fiscal);
// After a shift's close with ECFEmitirResumodeItensVendidos: every stock
// line of the store's snack sector (sector "SALGADO") counted as zero in a
// new inventory of company "00" + store, confirmed at once, and the
// open-inventory marks cleared. The inventory's number, empty when the
// sector has no stock line.
QString ZeroSnackSectorStock(TNucleo& nucleo, const QString& system, const QString& user);

// The product table file (the "P1", "P2" and "P9" lines of the products of
// the store), each field of its exact width. A value longer than its field
// is refused (std::invalid_argument naming the product and the field):
// the file's readers count the columns. Answers the number of "P2" lines.
int WriteProductTableFile(TNucleo& nucleo, const QString& path);
// One product line as the file holds it.
struct ProductLine {
    QString code, description, unit;
    Money icms, price;
};
QString ProductTableLine(const QString& taxId, const ProductLine& line);

} // namespace fiscalmenu

class FiscalMenuRules {
public:
    using AccessRequest = std::function<bool(int mode, int level, const QString& right)>;

    FiscalMenuRules(TNucleo& nucleo, RotinasECF& fiscal, TillSale& sale, AccessRequest requestAccess);

    static QString NoRightText() { return QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"); }
    static QString OperatorOpenText() { return QStringLiteral("OPERADOR NÃO ENCERRADO!!!\r\n\r\nVOCÊ DEVE PRIMEIRAMENTE ENCERRAR OPERADOR."); }
    static QString PrinterFaultText() { return QStringLiteral("ECF Desconectado ou com Defeito!,\r\nEntre em contato com o Suporte Técnico"); }
    // Why a printer's button does nothing.
    static QString PrinterSwitchedOffText()
    {
        return QStringLiteral("O ECF ESTÁ DESLIGADO PARA ESTA VENDA (##).\r\n\r\nESTA OPERAÇÃO NÃO PODE SER REALIZADA NO ECF.");
    }
    static QString CouponOpenText()
    {
        return QStringLiteral("HÁ UM CUPOM FISCAL ABERTO NO ECF.\r\n\r\nFINALIZE OU CANCELE O CUPOM ANTES DESTA OPERAÇÃO.");
    }
    static QString NoPrinterText()
    {
        return QStringLiteral("ESTE CAIXA NÃO USA IMPRESSORA FISCAL (ECF).\r\n\r\nA LEITURA X É UMA OPERAÇÃO DO ECF E NÃO SE APLICA A ESTE CAIXA.");
    }

    // The right of a button (mode 2, the level and key); false with the box shown.
    bool Granted(int level, const QString& right);
    // The guard of the printer's buttons.
    bool PrinterReady();

    // "Leitura X": right ECFLeituraX (6), the question, the reading.
    QString XReading();
    // "Encerrar Dia (Redução Z)": refused with an operator on shift, then
    // right GeralEncerrarDia (5), the question and the reduction.
    QString ZReduction();
    // "Status do ECF", "Memória Fiscal", "Abre Gaveta ECF".
    void PrinterStatus();
    void FiscalMemory();
    void OpenDrawer();
    // "Arquivo COTEP 25/04": right, question and the file of the program's
    // folder Temp\Produtos.Txt; its path, empty when not written.
    QString ProductTable();
    // "PAF ECF": the question, then the identification report of the
    // program folder's file "md5wjx.txt" under the wait notice.
    void PafIdentification();
    // "Cancelar Item": in checkout mode only (modoCaixa 0).
    bool ItemCancellationAllowed();
    // "Fechar Programa": the question, the printer's port closed.
    bool CloseProgram();

    // The register's open shift: operator code (empty when none).
    QString OpenShiftOperator();

private:
    bool confirm(const QString& text);
    TNucleo& m_nucleo;
    RotinasECF& m_fiscal;
    TillSale& m_sale;
    AccessRequest m_requestAccess;
};
