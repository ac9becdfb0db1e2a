/*
 * Builds one simulated printer, the makers' library layers over it and the drivers over those, and
 * picks a driver by model number. It also gives the TFscECF component its settings. Since the
 * layers share one printer, a coupon opened through one driver is open for the others too.
 */
#include "devices/till/TillFiscalPrinters.h"

#include "devices/FscECF.h"

#include <QDir>
#include <QFileInfo>

// Layers and drivers hold on to objects built before them, and members are built in the order the
// class declares them, not in the order of this list. Without a work folder, m_phi gets the folder
// of the state file.
TillFiscalPrinters::TillFiscalPrinters(FiscalContext& ctx, const QString& stateFile, TFscECF* component)
    : m_printer(stateFile),
      m_bemafi(m_printer),
      m_convecf(m_printer),
      m_daruma(m_printer),
      m_dtif(m_printer),
      m_phi(m_printer, ctx.settings.workFolder.isEmpty() ? QFileInfo(stateFile).path() : ctx.settings.workFolder),
      m_elgin(m_printer),
      m_bematech1(ctx, m_bemafi, 1),
      m_bematech7(ctx, m_bemafi, 7),
      m_sweda(ctx, m_convecf),
      m_darumaDriver(ctx, m_daruma, 3, component),
      m_dataregis(ctx, m_dtif),
      m_schalter(ctx, m_phi),
      m_elginDriver(ctx, m_elgin, component)
{
}

// The pointer is to a member, so it is valid only while this object lives and must not be deleted.
// An unknown model gives null, which the caller has to check.
FiscalDriver* TillFiscalPrinters::driverFor(int model)
{
    switch (model) {
    case 1: return &m_bematech1;
    case 2: return &m_sweda;
    case 3: return &m_darumaDriver;
    case 4: return &m_dataregis;
    case 5: return &m_schalter;
    case 6: return &m_elginDriver;
    case 7: return &m_bematech7;
    default: return nullptr;
    }
}

void TillFiscalPrinters::ConfigureComponent(TFscECF& component, const QString& workFolder)
{
    component.SetModelo(TFscECFModelo::ecfFiscNET);
    component.SetPorta(QStringLiteral("procurar"));
    component.SetReTentar(false);
    TFscECFClass& driver = component.ECF();
    driver.DescricaoGrande = true;
    driver.MsgAguarde = QStringLiteral("Aguardando a resposta da Impressora: %d segundos");
    driver.MsgTrabalhando = QStringLiteral("Impressora está trabalhando");
    driver.MsgRelatorio = QStringLiteral("Imprimindo %s  %dª Via ");
    driver.MsgPausaRelatorio = QStringLiteral("Destaque a %dª via, <ENTER> proxima, %d seg.");
    driver.PaginaDeCodigo = 850;
    component.SetDecimaisPreco(2);
    TFscDevice& device = component.Device();
    device.Baud = 115200;
    device.Parity = QSerialPort::EvenParity;
    device.HandShake = QSerialPort::HardwareControl;
    // With no work folder the log name stays empty; joining it to an empty folder would put the
    // file in the current directory.
    component.SetArqLOG(workFolder.isEmpty() ? QString() : QDir(workFolder).filePath(QStringLiteral("fsclog.txt")));
    component.ConfigBarras = {true, 3, 10, 0};
    QStringList params = TFscECF::MemoParamsPadrao();
    // Replaces default lines found by their beginning and keeps the rest. A key absent from the
    // defaults is not added.
    for (QString& line : params) {
        if (line.startsWith(QLatin1String("HTML_Title_Size=")))
            line = QStringLiteral("HTML_Title_Size=4");
        else if (line.startsWith(QLatin1String("HTML_Font=")))
            line = QStringLiteral("HTML_Font=<font size=\"5\" face=\"Lucida Console\">");
        else if (line.startsWith(QLatin1String("LIN000=ITEM ")))
            line = QStringLiteral("LIN000=ITEM   CODIGO     DESCRICAO");
        else if (line.startsWith(QLatin1String("MascaraItem=")))
            line = QStringLiteral("MascaraItem=III CCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDQQQQQQQQ UU x VVVVVVVVVVVVV "
                                  "AAAAAA TTTTTTTTTTTTT");
    }
    component.MemoParams = params;
    driver.InfoRodapeCupom.Imposto.ModoCompacto = false;
}
