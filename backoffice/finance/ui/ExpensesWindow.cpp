/*
 * Collects the criteria of the expenses report, loads the data and sends the result to a preview
 * or a spreadsheet. ok runs the whole path in a fixed order: read and check the dates, open the
 * report, ask for the print set-up, then produce the chosen output. The report is therefore loaded
 * before the user picks where it goes, and leaving the set-up only drops the output. The folder
 * choice and the opening of the written file go through replaceable callbacks.
 */
#include "backoffice/finance/ui/ExpensesWindow.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmDlgRelatorioDespesas::TfrmDlgRelatorioDespesas(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmDlgRelatorioDespesas"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(finance::ExpensesReport::Heading()));
    auto* g = new QGridLayout;
    cbLoja = new QComboBox;
    cbLoja->setObjectName(u"cbLoja"_s);
    // The key is the bare company code, while the text joins code and name, for example
    // "01-Centro". COALESCE is needed because joining with a NULL name would make the whole text
    // NULL.
    finui::fill(cbLoja,
                db::fetchAll(nucleo.conexao().GetAdoConnection(),
                             u"SELECT DISTINCT Codemp, Codemp || '-' || COALESCE(Nomfan, '') AS Nomfan FROM Empresas ORDER BY Codemp"_s),
                u"Codemp"_s, u"Nomfan"_s);
    cbLoja->installEventFilter(this);
    edInicio = finui::dateBox();
    edFim = finui::dateBox();
    const QString today = finui::serverToday(nucleo).toString(u"dd/MM/yyyy"_s);
    edInicio->setText(today);
    edFim->setText(today);
    edConta = finui::upperBox(20);
    edDescricao = finui::upperBox(200);
    edGrupo = finui::upperBox(200);
    ckDetalhado = new QCheckBox(u"Detalhado"_s);
    g->addWidget(new QLabel(u"Loja"_s), 0, 0);
    g->addWidget(cbLoja, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"Período"_s), 1, 0);
    g->addWidget(new QLabel(u"Data Inicial"_s), 1, 1);
    g->addWidget(edInicio, 1, 2);
    g->addWidget(new QLabel(u"Data Final"_s), 2, 1);
    g->addWidget(edFim, 2, 2);
    g->addWidget(new QLabel(u"Conta"_s), 3, 0);
    g->addWidget(edConta, 3, 1, 1, 3);
    g->addWidget(new QLabel(u"Descrição Conta"_s), 4, 0);
    g->addWidget(edDescricao, 4, 1, 1, 3);
    g->addWidget(new QLabel(u"Grupo"_s), 5, 0);
    g->addWidget(edGrupo, 5, 1, 1, 3);
    g->addWidget(ckDetalhado, 6, 1);
    layout->addLayout(g);
    btnOk = finui::button(u"&Ok"_s);
    auto* leave = finui::button(u"&Fechar"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmDlgRelatorioDespesas::ok);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // Default callbacks; they may be replaced after construction, and ok looks at them only when a
    // spreadsheet is asked for.
    chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, finance::Caption()); };
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    formkeys::EnterMovesOn(this);
}

bool TfrmDlgRelatorioDespesas::eventFilter(QObject* watched, QEvent* e)
{
    // Escape empties the store choice and is swallowed, otherwise it would close the dialog.
    if (watched == cbLoja && finui::isKey(e, Qt::Key_Escape)) {
        finui::setKey(cbLoja, QString());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmDlgRelatorioDespesas::ok()
{
    // The date order comes from a parameter and is used for both ends, so the same text is never
    // read in two ways within one period.
    const bool monthFirst = m_nucleo.parametro().GetGeralPadraoConfigWin();
    finance::ExpensesCriteria c;
    c.from = finance::DateOfText(finui::dateText(edInicio), monthFirst);
    c.to = finance::DateOfText(finui::dateText(edFim), monthFirst);
    // Nothing is loaded for an invalid date, and the dialog stays open for a correction.
    if (!c.from.isValid() || !c.to.isValid()) {
        prompts::error(u"Data Inválida"_s, u"Erro"_s);
        return;
    }
    c.store = finui::keyOf(cbLoja);
    c.account = edConta->text().trimmed();
    c.description = edDescricao->text().trimmed();
    c.group = edGrupo->text().trimmed();
    c.detailed = ckDetalhado->isChecked();
    {
        // The notice lives only in this inner block, so it is gone before the print set-up
        // appears.
        prompts::WaitNotice wait(u"Aguarde..."_s);
        m_report.Open(m_nucleo.conexao().GetAdoConnection(), c);
    }
    pickers::ShowPrintSetup(m_nucleo, this);
    const int kind = PrintChoice::instance().kind;
    // Kinds 0, 1 and 3 all lead to the preview, 2 writes the spreadsheet, and anything else, a
    // cancelled set-up included, ends here.
    if (kind == 0 || kind == 1 || kind == 3) {
        pickers::PreviewOnChosenPrinter(m_report.Layout().render(), u"TfrmRelDespesas"_s, this);
        return;
    }
    if (kind != 2)
        return;
    // An unset callback counts as a cancelled folder dialog: both give an empty folder and nothing
    // is written.
    const QString folder = chooseFolder ? chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(u"Relatório de Despesas.xlsx"_s);
    // A failed write reaches the user as a message, and the return keeps openFile from being
    // called for a file that was not completed.
    try {
        m_report.WriteSheet(path);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), finance::Caption());
        return;
    }
    if (openFile)
        openFile(path);
}
