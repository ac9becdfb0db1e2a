#pragma once
// The printed slips of a TFscBoleto on the report layer: the standard layout
// (payer's receipt and compensation slip, one title a sheet), the same with
// the delivery receipt on top, and the booklet (carnê, three titles a sheet).
// Each slip carries the bank's bar code, Interleaved 2 of 5 of the layout's
// 44 digits, and its digitable line. Printing goes through the program's
// page output (report/PageOutput.h); SavePdf writes the file itself.

#include "report/ReportDocument.h"

#include <QImage>
#include <QString>

#include <functional>

namespace boleto {

class TFscBoleto;
class TFscTitulo;

enum class TFscBolLayOut { lPadrao, lCarne, lFatura, lPadraoEntrega };
enum class TFscBoletoFCFiltro { fiNenhum, fiPDF, fiHTML, fiJPG };

class TFscBoletoFCFortes {
public:
    TFscBoletoFCFortes() = default;
    ~TFscBoletoFCFortes();
    TFscBoletoFCFortes(const TFscBoletoFCFortes&) = delete;
    TFscBoletoFCFortes& operator=(const TFscBoletoFCFortes&) = delete;

    TFscBoleto* FscBoleto = nullptr;
    TFscBolLayOut LayOut = TFscBolLayOut::lPadrao;
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    TFscBoletoFCFiltro Filtro = TFscBoletoFCFiltro::fiNenhum;
    // Printed up the right margin of the standard layout, beside the
    // compensation slip.
    QString SoftwareHouse;
    QString PrinterName;
    // Supplies the bank's logo instead of the logo file.
    std::function<QImage(int bankNumber)> OnObterLogo;

    int NumCopias() const { return m_copies; }
    void SetNumCopias(int n) { m_copies = n < 1 ? 1 : n; }

    // Blanks and trailing separators are taken off; empty reads as the
    // program's folder followed by "Logos".
    QString DirLogo() const;
    void SetDirLogo(const QString& folder);
    // Empty reads as "boleto" in the program's folder.
    QString NomeArquivo() const;
    void SetNomeArquivo(const QString& name);

    // DirLogo/NNN.bmp of the bank number.
    QString LogoFileName(int bankNumber) const;
    QImage LoadLogo(int bankNumber) const;
    QString SlipCaption() const;

    // The pages of the titles in the layout; raises "Componente não está
    // associado a FscBoleto" or "Lista de Boletos está vazia".
    report::Document BuildDocument() const;
    // Filtro fiPDF or fiHTML writes NomeArquivo, fiJPG lays the pages out
    // and writes nothing; otherwise the preview (MostrarPreview, with the
    // printer choice when MostrarSetup) or the printer.
    void Print();
    // Write NomeArquivo with the extension ".pdf" or ".html" (kept in
    // NomeArquivo afterwards) without preview or printer choice; return the
    // path. SaveJpg takes ".jpg" and writes nothing.
    QString SavePdf();
    QString SaveHtml();
    QString SaveJpg();

    // The bank number as printed: "341-7", a digit above 9 as "X".
    static QString BankNumberText(int number, int digit);

private:
    friend class TFscBoleto;
    QString saveAs(const QString& extension, TFscBoletoFCFiltro filter);
    // the component that linked this printout to itself (SetFscBoletoFC)
    TFscBoleto* m_linkedBy = nullptr;
    int m_copies = 1;
    QString m_dirLogo;
    QString m_fileName;
};

} // namespace boleto
