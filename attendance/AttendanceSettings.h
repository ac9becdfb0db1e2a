#pragma once
// The attendance program's settings, read once at start-up: the run mode
// of the command line, the config.ini keys of the sections PREVENDA, CAIXA,
// MARLUNE and CONEXAO ("SIM" alone switches a flag on, a missing key takes
// its default), and the attendance's own parameter columns of the
// workstation's row with the function-key captions.

#include <QString>
#include <QStringList>

class IniFile;
class TNucleo;

namespace attendance {

struct AttendanceSettings {
    // "MENU" (any case) as the only argument: the start screen between
    // attendances.
    bool menuMode = false;
    QString startArgument;

    // PREVENDA
    int askCustomerName = 0;          // PedeNomeCliente
    QString shortageArea = QStringLiteral("ATENDIMENTO");
    bool correctCustomer = false;     // CORRIGECADASTROCLIENTE
    bool showCustomerHistory = false; // EXIBEHISTORICOCLIENTE
    bool askPassword = true;          // PEDESENHA
    bool askSellerPassword = false;   // PEDESENHAVENDEDOR
    bool recoverOtherDay = true;      // RECUPERARPREVENDADIADIFERENTE
    bool askPresaleId = false;        // PEDEIDPREVENDA
    bool customerDocumentId = false;  // GERARIDBRIVANT
    bool askSellerCommission = false; // PEDECOMISSAOVENDEDOR
    bool exchangeReturnNotice = true; // EmiteAvisoDevolucaoTroca
    // CAIXA
    QString fiscalPrinterPort = QStringLiteral("1");
    // MARLUNE
    int productCodeKind = 0;          // PRODUTO: 0 six-digit codes, else ten
    int segment = 0;
    int codeInReports = 0;            // TPCODERELPRODUTO
    int bankSlipMode = 0;             // TPBOLETOBANCARIO
    bool lotControl = false;          // CONTROLALOTE
    // CONEXAO
    QString server;
    // Orcamento (read by item entry)
    int showItemMessage = 0;          // MostrarMsgItem
    int deliveryPlaceRequired = 0;    // DefinirLocalEntregaObrigatorio

    // The code mask of item entry: "000000", or "0000000000" when PRODUTO
    // is not 0.
    int codeLength() const { return productCodeKind == 0 ? 6 : 10; }

    static AttendanceSettings& instance();
};

// The run mode of the program's arguments (the program name excluded).
bool IsMenuMode(const QStringList& arguments);

// Reads the ini file's keys into the settings (the splash texts through
// progress, in their order).
void ReadAttendanceKeys(const IniFile& ini, AttendanceSettings& s);
// Carrega_Parametros_Atendimento: the run mode, then config.ini beside the
// program (or the one --config named).
void Carrega_Parametros_Atendimento(const QStringList& arguments, AttendanceSettings& s,
                                    void (*progress)(const QString&) = nullptr);

// The attendance's parameter columns of the workstation's row.
class AttendanceParameters {
public:
    explicit AttendanceParameters(TNucleo& nucleo) : m_nucleo(nucleo) {}

    bool GetVendedorPadrao();
    QString GetCodigoVendedorPadrao();
    bool GetPesqProdResumido();
    bool GetClienteOrcamento();
    bool GetAbrirOperador();
    // F1..F12: the function number of the key (1..12).
    int GetFunctionKey(int key);
    bool GetAvisaEstoqueNegativo();
    bool GetPedirSenhaCancelamento();
    bool GetCheckoutPedirSenhaparaExcluirItem();
    bool GetGeralPedirSenhaMovimentarProduto();
    bool GetIndentificaCliente();
    bool GetPermiteAlteraPreco();
    bool GetAcumulativoItem();
    bool GetGeralSelecionarTabeladePrecos();
    bool GetGeralDiscriminarDiferencaPrecoDesconto();
    bool GetVerificaCadaItem();

    // The function captions 0..49 (17 and 49 empty); an index outside
    // gives an empty text.
    static QString GetFunctionCaption(int index);
    static QStringList BuildFunctionCaptions();
    // "F1 - " + caption .. "F12 - " + caption of the keys' functions.
    QStringList FunctionKeyCaptions();

private:
    // The column names are fixed texts of this class; values travel bound.
    QString text(const char* column);
    // A flag column; an empty one reads as parameterdefaults::whenEmpty.
    bool flag(const char* column);
    TNucleo& m_nucleo;
};

} // namespace attendance
