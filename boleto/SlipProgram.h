#pragma once
// The rules of the slip program's main window "Gera Boleto": loading a sale
// or a receivable title (its slip rows created once), the values the user
// edits, and "Gerar": the values saved on every row, the remittance file of
// the configured bank (only the titles no earlier remittance registered,
// numbered under a database counter per bank account, never reused), the
// slips' PDF (a new file per run; earlier ones are kept) and the print.

#include "boleto/BoletoError.h"
#include "boleto/SlipData.h"
#include "boleto/SlipPrintout.h"
#include "boleto/TFscBoleto.h"

#include <QString>
#include <QStringList>

#include <memory>

class TNucleo;

namespace boleto {

// The kinds of document the screen offers: "code - name"; the code of the
// kind chosen is the one the slips print and the remittance sends. Only
// kinds the banks' layouts have a code for are offered (each bank refuses
// the ones its table lacks, naming it): a list whose choice the slips did
// not carry would print "DM" on a slip made out as a promissory note, and
// the bank would register it so.
const QStringList& DocumentKindEntries();
QString DocumentKindCode(const QString& entry);

// The values of the window's boxes.
struct SlipForm {
    bool byTitle = false;          // "Título" chosen, else "Venda"
    QString number;                // the document loaded
    bool accepted = false;         // "Sim" in Aceite
    QString wallet, ourNumber;
    QString documentKind = QStringLiteral("DM - Duplicata Mercantil");
    QString interest, discount, rebate, fine;   // money texts
    QString dueDate, interestDate, discountDate, rebateDate, amount;
    SlipPayer payer;
    QString messages, instruction1, instruction2;
    bool protest = false;
    QString protestDays = QStringLiteral("0");
};

// The boxes of the window whose value "Gerar" may refuse.
enum class SlipBox { Interest, Discount, Rebate, Fine, Instruction1, Instruction2, ProtestDays, PayerDocument };

// A refused value: the message names the box and the window puts the
// cursor in it.
class FieldError : public Error {
public:
    FieldError(SlipBox box, const QString& message) : Error(message), m_box(box) {}
    SlipBox box() const { return m_box; }

private:
    SlipBox m_box;
};

struct GenerationResult {
    QString pdfPath;
    QString remittancePath;        // empty when every title was sent before
    int remittanceNumber = 0;
};

class SlipProgram {
public:
    SlipProgram(TNucleo& nucleo, QSqlDatabase db);

    TdtmBoleto& data() { return m_data; }
    TFscBoleto& component() { return m_boleto; }
    TFscBoletoFCFortes& printout() { return m_printout; }
    const TBoletoConfiguracao& configuration() const { return m_config; }
    const TBoletoEmpresa& company() const { return m_company; }

    // Start-up step 3: the settings and the company (warns when there are
    // no settings).
    void LoadRecords();
    // The component from the settings and the company; false (after the
    // warning) when there are no settings or their bank is unknown.
    bool ConfigurarComponenteBoleto();

    // The document of a typed number: a sale's six digits, or the batch of
    // the ten-digit title (empty when the title is unknown). Refuses a text
    // that is not a number.
    QString DocumentOf(const QString& typed, bool byTitle);
    // Creates the rows when the document has none, then loads the form;
    // false when nothing could be loaded (the message was shown).
    bool PrepararBoletos(const QString& document, SlipForm& form);
    bool CarregarBoleto(const QString& document, SlipForm& form);

    // The required payer boxes are filled.
    static bool ValidarDadosSacado(const SlipForm& form);
    // The first of the payer's required data that is empty (code, name,
    // CPF/CNPJ, address, number, district, city, UF, CEP, in that order);
    // null when the payer is complete.
    static QString SlipPayer::* MissingPayerData(const SlipPayer& payer);
    // The payer's CPF or CNPJ as the box leaves it.
    static bool DocumentoSacadoValido(const QString& text);

    // "Gerar": checks the payer and the values, refreshes the due dates,
    // saves the values (the protest date counted from the refreshed due
    // date), writes the remittance and the PDF and prints; the saving and
    // the remittance are one transaction. A slip already sent to the bank is
    // never changed in place: a moved due date goes in the remittance as a
    // change of due date, when the bank's layout sends one, and any other
    // change of what the bank registered is refused. Raises boleto::Error
    // with the message to show (nothing saved); false when the payer is
    // incomplete (the warning was shown).
    bool Gerar(const SlipForm& form, GenerationResult* result = nullptr);

    // The folder of the remittance and slip folders: the workstation's data
    // folder (the program's own folder may be read-only and shared).
    QString BaseFolder() const;

private:
    SlipEdits EditsOf(const SlipForm& form) const;
    // Titles of the rows; those whose ids are in dueDateChanges are sent as
    // a change of due date.
    void FillTitles(const QList<SlipRow>& rows, const SlipForm& form, const QStringList& dueDateChanges = {});
    QString RemittanceKey() const;

    TNucleo& m_nucleo;
    TdtmBoleto m_data;
    TFscBoleto m_boleto;
    TFscBoletoFCFortes m_printout;
    TBoletoConfiguracao m_config;
    bool m_missingShown = false;   // the last load warned of a missing configuration
    TBoletoEmpresa m_company;
};

// folder/base.ext, or base-2.ext, base-3.ext ... when it exists: a run never
// replaces the file of an earlier one, whose titles are marked as sent and
// which may not have reached the bank yet (nor the slips of it the customer).
QString FreeFileName(const QString& folder, const QString& base, const QString& extension);

} // namespace boleto
