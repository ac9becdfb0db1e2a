#pragma once
// The till's shared values: the run's till session id and what the till's
// configuration loader keeps from its sections of config.ini and from the
// workstation's parameters. Loaded once at start-up; the MF-e keys again
// when the sale screen is activated.

#include <QString>

class IniFile;
class TNucleo;

struct TillSettings {
    // start-up
    QString sessionId;        // "ECF" + seconds and milliseconds of the start
    QString configPath;       // the program folder's config.ini (or --config)

    // PREVENDA
    int askCustomerName = 0;                 // PedeNomeCliente
    // [Orcamento] DefinirLocalEntregaObrigatorio = 1: every sale confirmed
    // is registered for delivery
    bool deliveryPlaceRequired = false;
    QString itemDiscountKind = QStringLiteral("P");   // TPDESCITEM
    bool printExchangeNotice = true;         // EmiteAvisoDevolucaoTroca
    bool askPassword = true;                 // PEDESENHA
    // Caixa
    QString mode = QStringLiteral("CHECKOUT");   // Modo
    int autoSeconds = 10;                    // Tempo
    QString printerId = QStringLiteral("NULO");  // ECF
    QString printerSerial;                   // SERIALECF
    QString printerPort = QStringLiteral("1");   // PORTAECF
    int red = 6, green = 16, blue = 66;      // CODIGORED, CODIGOGREEN, CODIGOBLUE (low eight bits)
    // Marlune
    bool wholesale = false;                  // ATACADO
    // CUPOM
    int itemDelaySeconds = 2;                // DELAY
    // Conexao
    QString server;                          // Server
    // SoftwareHouse: the maker of this application, for the daily fiscal
    // record's application line (its tax id is the parameter MFECNPJSH).
    // Without a company name the record refuses vouchers and reports.
    QString shRazaoSocial;                   // RazaoSocial
    QString shIE, shIM;                      // IE, IM
    QString shNomeAplicativo = QStringLiteral("PONTALVO");   // NomeAplicativo
    QString shVersaoAplicativo = QStringLiteral(QUORVEL_VERSION);   // VersaoAplicativo
    QString shNumeroAplicativo;              // NumeroAplicativo
    QString shLinha1, shLinha2;              // Linha1, Linha2

    // MFE
    QString mfeIssuer;
    QString mfeMonitorInput = QStringLiteral("C:\\Monitor\\ENT.TXT");
    QString mfeMonitorOutput = QStringLiteral("C:\\Monitor\\SAI.TXT");
    QString mfeIntegratorInput = QStringLiteral("C:\\Integrador\\Input\\");
    QString mfeIntegratorOutput = QStringLiteral("C:\\Integrador\\Output\\");

    // workstation parameters (the company's values are the general
    // settings', loaded just before by the same start-up)
    QString registerCode;     // caixa
    QString terminal;
    QString textPrinterPort;  // portaImpressora
    QString labelPrinterPort; // GeralEtiquetaPortaImpressora
    // the number of coupon copies is the program's print choice
    // (tillprint::LoadPrinterSettings)
    int printType = 0;        // checkoutTipoImpressao

    static TillSettings& instance();
};

namespace tillconfig {

// CarregaConfiguracoesCaixa: the system name becomes "CAIXA"; then, with a
// connected core object, the workstation parameters; then the
// keys of PREVENDA, Caixa, Marlune, CUPOM and the Conexao server. A missing
// file or key gives the defaults; a non-numeric integer key its default.
void LoadTillSettings(TillSettings& s, TNucleo* nucleo);
// The config.ini keys alone, from the given file.
void ReadTillKeys(const IniFile& ini, TillSettings& s);
// CarregaConfiguracoesMFe: the MFE keys, the file read again.
void LoadMfeSettings(TillSettings& s);
void ReadMfeKeys(const IniFile& ini, TillSettings& s);

} // namespace tillconfig
