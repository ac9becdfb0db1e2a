// The settings every printout of an electronic document shares: printer,
// copies, preview, PDF folder and file name, logo, margins, the issuer's
// contact texts, and how quantities and unit values are printed.
#pragma once

#include "dfe/model/Decimal.h"
#include "dfe/model/fscConversao.h"

#include <QString>

namespace fscDANFE {

using fscConversao::TDetFormato;

// Decimal places of quantities and unit values, or masks for them.
class TCasasDecimais {
public:
    QString Name() const { return QStringLiteral("CasasDecimais"); }

    TDetFormato Formato = fscConversao::tdetInteger;
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");

    int qCom() const { return m_qCom; }
    void setqCom(int places);      // kept between 0 and 4
    int vUnCom() const { return m_vUnCom; }
    void setvUnCom(int places);    // kept between 0 and 10

private:
    int m_qCom = 2;
    int m_vUnCom = 2;
};

// A number by a mask in the style ",0.00" / "#,##0.000": "," anywhere in the
// whole part groups thousands, the zeros after "." are the decimals always
// printed, the "#" after them printed only when not zero; other characters
// are kept where they stand before or after the number. Printed with ","
// as decimal and "." as thousands separator whatever the workstation's
// settings; an empty mask is ",0.00". Rounded half away from zero.
QString FormatByMask(const dfe::Decimal& value, const QString& mask);

class TFscDFeReport {
public:
    TFscDFeReport() = default;
    virtual ~TFscDFeReport() = default;

    QString Impressora;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    QString ArquivoPDF;
    bool UsaSeparadorPathPDF = false;
    QString Logo;
    bool ExpandeLogoMarca = false;
    QString Sistema = QStringLiteral("Quorvel - sistema de gestão comercial");
    QString Usuario;
    QString Fax;
    QString Site;
    QString Email;
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    TCasasDecimais CasasDecimais;

    int NumCopias() const { return m_numCopias; }
    void setNumCopias(int copies);  // a negative number is ignored

    // The PDF folder: the stored one, or the program's folder + "pdf/";
    // always with a trailing separator; with UsaSeparadorPathPDF the
    // per-document sub-folder of GetDocumentPathPDF.
    QString PathPDF() const;
    // A path with a file name keeps its folder and makes the name the
    // document name.
    void setPathPDF(const QString& path);
    QString storedPathPDF() const { return m_pathPDF; }

    QString NomeDocumento() const { return m_nomeDocumento; }
    // A name with a folder moves the folder to PathPDF; ".pdf" is added to a
    // name without extension; an empty name keeps the stored one.
    void setNomeDocumento(const QString& name);

    // The per-document folder under `folder`; this base keeps it unchanged.
    virtual QString GetDocumentPathPDF(const QString& folder) const { return folder; }
    // A whole quantity without force prints as its shortest text ("3"); any
    // other by the mask or the places of qCom.
    virtual QString FormatQuantity(const dfe::Decimal& value, bool forceMask) const;
    virtual QString FormatUnitValue(const dfe::Decimal& value) const;

private:
    int m_numCopias = 1;
    QString m_pathPDF;
    QString m_nomeDocumento;
};

}  // namespace fscDANFE
