/*
 * Edits the company register, with its address, tax data, certificates, monthly tax rates and the
 * people authorised to get the XML. Boxes bound in m_boxes are shown from the current record and
 * collected back into it when the user confirms. Certificates, authorised people and monthly rates
 * go another way: each has its own button or dialog, which hands its values to the rules and then
 * reloads its part of the screen. Queries and decisions lie in m_rules, so a handler here calls
 * the rules first and redraws from their row sets afterwards.
 */
#include "backoffice/registers/ui/TfrmEmpresa.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/registers/ui/TfrmContabilista.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Makes a named button that is not an auto-default one. In a dialog, Enter inside a text box would
// otherwise click an auto-default button, while on this form Enter moves between boxes.
QPushButton* push(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The month dialog's keys: digits and the decimal separator (the one the
// workstation uses), Enter to the next box; any other character is dropped.
class RateKeys : public QObject {
public:
    // Being a child of the dialog, the filter is destroyed along with it.
    RateKeys(QDialog* dialog, bool dotDecimal) : QObject(dialog), m_dialog(dialog), m_dot(dotDecimal) {}

protected:
    // Returning true swallows the key, and returning false lets the watched box handle it as
    // usual.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter is swallowed after moving the focus, so it does not reach the dialog and press OK.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            formkeys::focusNext(m_dialog);
            return true;
        }
        // Arrow keys carry no text and Backspace or Tab carry a control character, so they pass
        // through with the digits. Letters and signs are printable and fall to the test below.
        const QString t = k->text();
        if (t.size() != 1 || !t.at(0).isPrint() || t.at(0).isDigit())
            return false;
        if (t.at(0) != u',' && t.at(0) != u'.')
            return true;
        const QString sep = TfrmAjusteAliqSimplesNacionalRules::NormaliseSeparator(t, m_dot);
        // When the typed separator is already the right one the box inserts it itself. Otherwise
        // the typed key is dropped and the replacement is inserted at the cursor, so with a
        // decimal comma a typed "." arrives as ",".
        if (sep == t)
            return false;
        // The filter also watches the month and year lists. The editable year list offers its
        // inner line edit, while the month list has none, so there the key is simply swallowed.
        QLineEdit* box = qobject_cast<QLineEdit*>(watched);
        if (!box)
            if (auto* list = qobject_cast<QComboBox*>(watched))
                box = list->lineEdit();
        if (box)
            box->insert(sep);
        return true;
    }

private:
    QDialog* m_dialog;
    bool m_dot;
};

// The month dialog on screen.
void showMonthDialog(QWidget* owner, TfrmAjusteAliqSimplesNacionalRules& rules, int year, int month, bool dotDecimal)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("frmAjusteAliqSimplesNacional"));
    dialog.setWindowTitle(QStringLiteral("AJUSTE DO SIMPLES NACIONAL"));
    auto* keys = new RateKeys(&dialog, dotDecimal);
    auto* form = new QFormLayout(&dialog);
    QLineEdit* boxes[TfrmAjusteAliqSimplesNacionalRules::RateCount];
    // Captions and object names are indexed by the Rate value, so both arrays must keep the order
    // of that enumeration and have RateCount entries.
    const char* captions[] = {"IRPJ %", "CSLL %", "COFINS %", "PIS/PASEP %", "CPP %", "ICMS %"};
    const char* names[] = {"edIRPJ", "edCSLL", "edCOFINS", "edPIS", "edCPP", "edICMS"};
    auto* totals = new QLabel(&dialog);
    totals->setObjectName(QStringLiteral("lblTotais"));
    // Passes the text of every box to the rules and redraws both totals. It reads all of boxes, so
    // it may run only after the loop below has created each one. The locals it captures by
    // reference stay alive because exec() blocks inside this function.
    auto refresh = [&] {
        for (int i = 0; i < TfrmAjusteAliqSimplesNacionalRules::RateCount; ++i)
            rules.SetRate(TfrmAjusteAliqSimplesNacionalRules::Rate(i), boxes[i]->text());
        totals->setText(QStringLiteral("Total sem ICMS: ") + rules.TotalWithoutIcms().format(u"0.0000") + QStringLiteral("%\nTotal com ICMS: ")
                        + rules.TotalWithIcms().format(u"0.0000") + QLatin1Char('%'));
    };
    for (int i = 0; i < TfrmAjusteAliqSimplesNacionalRules::RateCount; ++i) {
        const auto rate = TfrmAjusteAliqSimplesNacionalRules::Rate(i);
        boxes[i] = new QLineEdit(rules.RateText(rate), &dialog);
        boxes[i]->setObjectName(QString::fromLatin1(names[i]));
        boxes[i]->installEventFilter(keys);
        form->addRow(QString::fromLatin1(captions[i]), boxes[i]);
        // the totals follow what is typed; a text that is no number yet
        // leaves them as they were
        QObject::connect(boxes[i], &QLineEdit::textEdited, &dialog, [&] {
            try {
                refresh();
            } catch (const regfamily::RegisterError&) {
            }
        });
        // The index and rate are captured by value, since the loop's own variables are gone by the
        // time the signal arrives.
        QObject::connect(boxes[i], &QLineEdit::editingFinished, &dialog, [&, i, rate] {
            // left empty: the value it opened with
            if (boxes[i]->text().trimmed().isEmpty()) {
                rules.SetRate(rate, QString());
                // setText does not emit textEdited, so the totals need the refresh that follows.
                boxes[i]->setText(rules.RateText(rate));
            }
            refresh();
        });
    }
    auto* months = new QComboBox(&dialog);
    months->addItems(TfrmAjusteAliqSimplesNacionalRules::monthItems());
    // List positions start at 0 and months at 1, so March (3) is at index 2.
    months->setCurrentIndex(month - 1);
    auto* years = new QComboBox(&dialog);
    // The list offers 2016 to 2030, but being editable it also accepts a year outside that range,
    // both from setCurrentText and from the keyboard.
    years->setEditable(true);
    for (int y = 2016; y <= 2030; ++y)
        years->addItem(QString::number(y));
    years->setCurrentText(QString::number(year));
    months->installEventFilter(keys);
    years->installEventFilter(keys);
    // Mode 0 is what keyMonth passes for a new month. In the other mode the month and year are
    // locked, as an existing row is being changed.
    months->setEnabled(rules.mode == 0);
    years->setEnabled(rules.mode == 0);
    form->addRow(QStringLiteral("Mês"), months);
    form->addRow(QStringLiteral("Ano"), years);
    form->addRow(totals);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&SAIR"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Fills in the totals before the dialog appears, as no signal has fired yet.
    refresh();
    if (dialog.exec() == QDialog::Accepted) {
        // Sends the final texts to the rules once more before Ok takes over the values. The month
        // is read from the first two characters of its entry, so one that begins with "03" gives
        // 3. Leaving with SAIR or Esc skips Ok.
        refresh();
        rules.Ok(years->currentText().toInt(), months->currentText().left(2).toInt());
    }
}

} // namespace

// Builds the pages first, then binds the boxes to columns, and connects the signals last. Widgets
// are created with a parent, so Qt deletes them with the form and nothing here has to free them.
TfrmEmpresa::TfrmEmpresa(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmEmpresa"));
    setTitle(QStringLiteral("CADASTRO DE ESTABELECIMENTOS"));
    btnPrimeiro->setToolTip(QStringLiteral("Primeiro Registro"));
    btnAnterior->setToolTip(QStringLiteral("Registro Anterior"));
    btnProximo->setToolTip(QStringLiteral("Próximo Registro"));
    btnUltimo->setToolTip(QStringLiteral("Último Registro"));
    auto* layout = new QVBoxLayout(body());
    auto* header = new QGridLayout;
    lblCodigo = new QLabel(body());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    edtRazsoc = lineBox(body(), "edtRazsoc", 60);
    edtNomfan = lineBox(body(), "edtNomfan", 50);
    edtApelido = lineBox(body(), "edtApelido", 20);
    header->addWidget(new QLabel(QStringLiteral("Código"), body()), 0, 0);
    header->addWidget(lblCodigo, 1, 0);
    header->addWidget(new QLabel(QStringLiteral("Razão Social"), body()), 0, 1);
    header->addWidget(edtRazsoc, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Fantasia"), body()), 0, 2);
    header->addWidget(edtNomfan, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("Apelido"), body()), 0, 3);
    header->addWidget(edtApelido, 1, 3);
    layout->addLayout(header);
    pages = new QTabWidget(body());
    layout->addWidget(pages, 1);

    // DADOS CADASTRAIS
    auto* data = new QWidget(pages);
    auto* d = new QGridLayout(data);
    auto* address = new QGroupBox(QStringLiteral("Endereço"), data);
    auto* a = new QFormLayout(address);
    edtEndcom = lineBox(address, "edtEndcom", 60);
    edtNumero = lineBox(address, "edtNumero", 50);
    edtComplemento = lineBox(address, "edtComplemento", 50);
    edtBairro = lineBox(address, "edtBairro", 30);
    edtCep = lineBox(address, "edtCep", 0);
    inputboxes::cep(edtCep);
    cmbPais = pickBox(address, "cmbPais");
    cmbUF = pickBox(address, "cmbUF");
    cmbCidade = pickBox(address, "cmbCidade");
    chkFranquia = new QCheckBox(QStringLiteral("Franquia"), address);
    chkFranquia->setObjectName(QStringLiteral("chkFranquia"));
    a->addRow(QStringLiteral("*Endereço"), edtEndcom);
    a->addRow(QStringLiteral("*Número"), edtNumero);
    a->addRow(QStringLiteral("Complemento"), edtComplemento);
    a->addRow(QStringLiteral("*Bairro"), edtBairro);
    a->addRow(QStringLiteral("*CEP"), edtCep);
    a->addRow(QStringLiteral("*País"), cmbPais);
    a->addRow(QStringLiteral("*UF"), cmbUF);
    a->addRow(QStringLiteral("*Cidade"), cmbCidade);
    a->addRow(QString(), chkFranquia);
    // the documents first (the short name's Enter goes to the CNPJ), the
    // address below them; the contact and the logo beside them
    d->addWidget(address, 1, 0, 2, 1);
    auto* documents = new QGroupBox(QStringLiteral("Documentos"), data);
    auto* dc = new QFormLayout(documents);
    edtCnpj = lineBox(documents, "edtCnpj", 18);
    inputboxes::cnpj(edtCnpj);
    edtInsest = lineBox(documents, "edtInsest", 50);
    inputboxes::stateRegistration(edtInsest);
    edtIm = lineBox(documents, "edtIm", 20);
    edtCnae = lineBox(documents, "edtCnae", 12);
    dc->addRow(QStringLiteral("*C.N.P.J."), edtCnpj);
    dc->addRow(QStringLiteral("*INSC. ESTADUAL"), edtInsest);
    dc->addRow(QStringLiteral("INSC. MUNICIPAL"), edtIm);
    dc->addRow(QStringLiteral("CNAE"), edtCnae);
    d->addWidget(documents, 0, 0);
    auto* contact = new QGroupBox(QStringLiteral("Contato"), data);
    auto* c = new QFormLayout(contact);
    edtFone = lineBox(contact, "edtFone", 60);
    edtCelular = lineBox(contact, "edtCelular", 60);
    for (QLineEdit* e : {edtFone, edtCelular})
        inputboxes::phone(e);
    edtEmail = lineBox(contact, "edtEmail", 50, false);
    c->addRow(QStringLiteral("FONE"), edtFone);
    c->addRow(QStringLiteral("CELULAR"), edtCelular);
    c->addRow(QStringLiteral("E-MAIL"), edtEmail);
    d->addWidget(contact, 0, 1);
    auto* logo = new QGroupBox(QStringLiteral("LOGOTIPO ESTABELECIMENTO"), data);
    auto* logoLayout = new QVBoxLayout(logo);
    imgLogo = new PhotoBox(QStringLiteral("LOGOTIPO ESTABELECIMENTO"), logo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(160, 120);
    logoLayout->addWidget(imgLogo);
    d->addWidget(logo, 1, 1);
    pages->addTab(data, QStringLiteral("DADOS CADASTRAIS"));

    // FISCAL
    fiscalPages = new QTabWidget(pages);
    auto* tax = new QWidget(fiscalPages);
    auto* t = new QFormLayout(tax);
    cmbRegime = pickBox(tax, "cmbRegime");
    edtResponsavel = lineBox(tax, "edtResponsavel", 50);
    cmbContabilista = pickBox(tax, "cmbContabilista");
    t->addRow(QStringLiteral("*REGIME"), cmbRegime);
    t->addRow(QStringLiteral("*RESPONSÁVEL"), edtResponsavel);
    auto* accountantRow = new QHBoxLayout;
    accountantRow->addWidget(cmbContabilista, 1);
    btnContabilista = push(tax, "btnContabilista", QStringLiteral("..."));
    accountantRow->addWidget(btnContabilista);
    t->addRow(QStringLiteral("*CONTABILISTA"), accountantRow);
    fiscalPages->addTab(tax, QStringLiteral("DADOS TRIBUTÁRIOS"));

    auto* certificate = new QWidget(fiscalPages);
    auto* ce = new QFormLayout(certificate);
    auto* env = new QHBoxLayout;
    rbProducao = new QRadioButton(QStringLiteral("Produção"), certificate);
    rbHomologacao = new QRadioButton(QStringLiteral("Homologação"), certificate);
    // Production is the starting choice, so environment() returns 0 until the user picks the other
    // button.
    rbProducao->setChecked(true);
    env->addWidget(rbProducao);
    env->addWidget(rbHomologacao);
    ce->addRow(QStringLiteral("Selecione o Ambiente de Destino"), env);
    edtIdCsc = lineBox(certificate, "edtIdCsc", 50, false);
    edtNumCsc = lineBox(certificate, "edtNumCsc", 100, false);
    edtSerie = lineBox(certificate, "edtSerie", 100, false);
    edtArquivo = lineBox(certificate, "edtArquivo", 0, false);
    edtSenha = lineBox(certificate, "edtSenha", 0, false);
    edtSenha->setEchoMode(QLineEdit::Password);
    btnSalvarCertificado = push(certificate, "btnSalvarCertificado", QStringLiteral("Salvar"));
    ce->addRow(QStringLiteral("ID CSC"), edtIdCsc);
    ce->addRow(QStringLiteral("Número do CSC"), edtNumCsc);
    btnCertificado = push(certificate, "btnCertificado", QStringLiteral("..."));
    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(edtSerie, 1);
    serialRow->addWidget(btnCertificado);
    ce->addRow(QStringLiteral("NÚMERO DE SÉRIE"), serialRow);
    ce->addRow(QStringLiteral("ARQUIVO"), edtArquivo);
    ce->addRow(QStringLiteral("SENHA"), edtSenha);
    ce->addRow(QString(), btnSalvarCertificado);
    // The certificate page must stay the second one added: the currentChanged handler at the end
    // of the constructor recognises it by index 1.
    fiscalPages->addTab(certificate, QStringLiteral("CERTIFICADO DIGITAL"));

    auto* rates = new QWidget(fiscalPages);
    auto* r = new QVBoxLayout(rates);
    auto* simples = new QGroupBox(QStringLiteral("SIMPLES NACIONAL / ISS"), rates);
    auto* sr = new QHBoxLayout(simples);
    edtAliqComIcms = lineBox(simples, "edtAliqComIcms", 10);
    edtAliqSemIcms = lineBox(simples, "edtAliqSemIcms", 10);
    edtAliqIss = lineBox(simples, "edtAliqIss", 10);
    btnAplicar = push(simples, "btnAplicar", QStringLiteral("Aplicar"));
    sr->addWidget(new QLabel(QStringLiteral("ALIQ.C/ICMS"), simples));
    sr->addWidget(edtAliqComIcms);
    sr->addWidget(new QLabel(QStringLiteral("ALIQ.S/ICMS"), simples));
    sr->addWidget(edtAliqSemIcms);
    sr->addWidget(new QLabel(QStringLiteral("ALIQ.ISS"), simples));
    sr->addWidget(edtAliqIss);
    sr->addWidget(btnAplicar);
    r->addWidget(simples);
    auto* monthly = new QGroupBox(QStringLiteral("Alíquotas Simples Nacional"), rates);
    auto* mr = new QVBoxLayout(monthly);
    auto* mb = new QHBoxLayout;
    mb->addWidget(new QLabel(QStringLiteral("INS - Inserir      F2 - Editar"), monthly), 1);
    btnInserirAliq = push(monthly, "btnInserirAliq", QStringLiteral("Inserir"));
    btnEditarAliq = push(monthly, "btnEditarAliq", QStringLiteral("Editar"));
    mb->addWidget(btnInserirAliq);
    mb->addWidget(btnEditarAliq);
    mr->addLayout(mb);
    // The last two columns are totals worked out in showRates, which builds its cells in this same
    // order.
    gridAliquotas = resultGrid(monthly, "gridAliquotas",
                         {QStringLiteral("MÊS"), QStringLiteral("ANO"), QStringLiteral("IRPJ"), QStringLiteral("CSLL"), QStringLiteral("COFINS"),
                          QStringLiteral("PIS/PASEP"), QStringLiteral("CPP"), QStringLiteral("ICMS"), QStringLiteral("Total c/ ICMS"),
                          QStringLiteral("Total s/ ICMS")});
    mr->addWidget(gridAliquotas, 1);
    r->addWidget(monthly, 1);
    fiscalPages->addTab(rates, QStringLiteral("ALÍQUOTAS"));

    auto* authorised = new QWidget(fiscalPages);
    auto* au = new QVBoxLayout(authorised);
    auto* ab = new QHBoxLayout;
    ab->addWidget(new QLabel(QStringLiteral("INS - Inserir      F2 - Editar"), authorised), 1);
    btnInserirAut = push(authorised, "btnInserirAut", QStringLiteral("Inserir"));
    btnEditarAut = push(authorised, "btnEditarAut", QStringLiteral("Editar"));
    ab->addWidget(btnInserirAut);
    ab->addWidget(btnEditarAut);
    au->addLayout(ab);
    gridAutorizados = resultGrid(authorised, "gridAutorizados", {QStringLiteral("ID"), QStringLiteral("DOCUMENTO"), QStringLiteral("NOME")});
    au->addWidget(gridAutorizados, 1);
    pnlAutorizado = new QGroupBox(authorised);
    auto* pa = new QFormLayout(pnlAutorizado);
    auto* kind = new QHBoxLayout;
    rbAutFisica = new QRadioButton(QStringLiteral("Física"), pnlAutorizado);
    rbAutJuridica = new QRadioButton(QStringLiteral("Jurídica"), pnlAutorizado);
    kind->addWidget(rbAutFisica);
    kind->addWidget(rbAutJuridica);
    pa->addRow(QStringLiteral("Pessoa ?"), kind);
    lblAutDocumento = new QLabel(QStringLiteral("CNPJ"), pnlAutorizado);
    edtAutDocumento = lineBox(pnlAutorizado, "edtAutDocumento", 0);
    edtAutNome = lineBox(pnlAutorizado, "edtAutNome", 150);
    pa->addRow(lblAutDocumento, edtAutDocumento);
    pa->addRow(QStringLiteral("NOME"), edtAutNome);
    auto* pb = new QHBoxLayout;
    btnSalvarAut = push(pnlAutorizado, "btnSalvarAut", QStringLiteral("Salvar"));
    btnCancelarAut = push(pnlAutorizado, "btnCancelarAut", QStringLiteral("Cancelar"));
    pb->addWidget(btnSalvarAut);
    pb->addWidget(btnCancelarAut);
    pa->addRow(pb);
    // The entry panel stays hidden until newAuthorised or editAuthorised opens it, and saving or
    // cancelling hides it again.
    pnlAutorizado->hide();
    au->addWidget(pnlAutorizado);
    fiscalPages->addTab(authorised, QStringLiteral("AUTORIZADOS ACESSAR XML "));
    pages->addTab(fiscalPages, QStringLiteral("FISCAL"));

    // CONSULTA
    auto* search = new QWidget(pages);
    auto* s = new QVBoxLayout(search);
    auto* sf = new QFormLayout;
    txtCodigo = lineBox(search, "txtCodigo", 0);
    txtRazao = lineBox(search, "txtRazao", 40);
    txtFantasia = lineBox(search, "txtFantasia", 40);
    txtApelidoPesq = lineBox(search, "txtApelidoPesq", 40);
    sf->addRow(QStringLiteral("CÓDIGO"), txtCodigo);
    sf->addRow(QStringLiteral("RAZÃO SOCIAL"), txtRazao);
    sf->addRow(QStringLiteral("FANTASIA"), txtFantasia);
    sf->addRow(QStringLiteral("APELIDO"), txtApelidoPesq);
    s->addLayout(sf);
    gridPesquisa = resultGrid(search, "gridPesquisa",
                        {QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Fantasia"), QStringLiteral("Apelido"),
                         QStringLiteral("Endereço")});
    s->addWidget(gridPesquisa, 1);
    pages->addTab(search, QStringLiteral("CONSULTA"));

    // Maps record columns to their boxes. A box missing here is neither shown from the record nor
    // collected into it, which is intended for the certificate, authorised and search boxes, as
    // those have their own load and save paths. A new field of the company record needs an entry
    // in this list.
    const QList<QPair<const char*, QWidget*>> bound = {
        {"Razsoc", edtRazsoc},        {"Nomfan", edtNomfan},   {"Apelido", edtApelido},     {"ENDCOM", edtEndcom},
        {"Numero", edtNumero},        {"Complemento", edtComplemento}, {"BAIRRO", edtBairro}, {"CODCEP", edtCep},
        {"idPais", cmbPais},          {"idEstado", cmbUF},     {"idCidade", cmbCidade},     {"Franquia", chkFranquia},
        {"CODCGC", edtCnpj},          {"INSEST", edtInsest},   {"IM", edtIm},               {"CNAE", edtCnae},
        {"FONE01", edtFone},          {"FAX_01", edtCelular},  {"EMAIL", edtEmail},         {"CRT", cmbRegime},
        {"Responsavel", edtResponsavel}, {"idxcontab", cmbContabilista}, {"SimplesNacionalcomICMS", edtAliqComIcms},
        {"SimplesNacionalsemICMS", edtAliqSemIcms}, {"AliquotaISS", edtAliqIss}};
    for (const auto& [column, box] : bound)
        m_boxes.add(QString::fromLatin1(column), box);

    // Choosing another row goes through the rules' MoveTo, not straight to the record, so the
    // rules can follow the move.
    bindList(m_rules.record().list(), [this](int row) { m_rules.MoveTo(row); });
    // The dialog is reached through a function member, so keyMonth does not depend on the window
    // itself and another function can be put in its place.
    runMonthDialog = [this](TfrmAjusteAliqSimplesNacionalRules& dialog) {
        const QDate today = QDate::currentDate();
        showMonthDialog(this, dialog, today.year(), today.month(), m_rules.nucleo().parametro().GetGeralPadraoConfigWin() != 0);
    };

    // a state chosen from the drop-down, or the state box left: the cities
    // of that state
    const auto stateCities = [this] {
        // ReloadCities refreshes cityList, so it has to come before the box is filled from that
        // list.
        m_rules.ReloadCities(RecordBoxes::key(cmbUF));
        RecordBoxes::fill(cmbCidade, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    };
    connect(cmbUF, &QComboBox::activated, this, stateCities);
    onLeaving(cmbUF, stateCities);
    // The logo is not one of the bound boxes, so its path is written to the record at once when it
    // changes, and collect does not need to know of it.
    connect(imgLogo, &PhotoBox::pathChanged, this, [this](const QString& path) { m_rules.record().set(QStringLiteral("caminhoFoto"), path); });
    connect(txtApelidoPesq, &QLineEdit::returnPressed, this, &TfrmEmpresa::runSearch);
    formkeys::keepOnEnter(txtApelidoPesq);
    // Enter in the header's short name goes to the CNPJ
    connect(edtApelido, &QLineEdit::returnPressed, this, [this] { formkeys::focusField(edtCnpj); });
    // from the CNPJ Enter walks the documents, the address (Endereço ...
    // Franquia) and the contact as the page shows them, so no box of the
    // page is passed over, and goes on to Confirmar
    {
        const QList<QWidget*> order{edtCnpj, edtInsest, edtIm, edtCnae, edtEndcom, edtNumero, edtComplemento, edtBairro, edtCep,
                                    cmbPais, cmbUF,   cmbCidade, chkFranquia, edtFone, edtCelular, edtEmail, btnConfirmar};
        // setTabOrder links two widgets at a time, so the 17 entries are chained in 16 overlapping
        // pairs, each starting where the last one ended.
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
    connect(gridPesquisa, &QTableWidget::cellActivated, this, [this](int row, int) { chooseSearchResult(row); });
    // leaving the result grid moves the register to its current company too
    onLeaving(gridPesquisa, [this] {
        // (never while a record is being keyed: what was typed stays)
        if (gridPesquisa->rowCount() > 0 && !btnConfirmar->isEnabled())
            chooseSearchResult(gridPesquisa->currentRow());
    });
    connect(btnAplicar, &QPushButton::clicked, this, [this] {
        m_rules.ApplyRates(edtAliqComIcms->text(), edtAliqSemIcms->text());
        btnAplicar->setEnabled(false);
    });
    connect(btnContabilista, &QPushButton::clicked, this, [this] {
        {
            // The inner block destroys the accountant window before the list is read again. The
            // reload brings in accountants that were added, changed or removed there.
            TfrmContabilista accountants(m_rules.nucleo(), this);
            accountants.exec();
        }
        m_rules.ReloadAccountants();
        RecordBoxes::fill(cmbContabilista, m_rules.accountants, QStringLiteral("idxcontab"), QStringLiteral("nome"));
        cmbContabilista->setFocus();
    });
    connect(btnInserirAliq, &QPushButton::clicked, this, [this] { keyMonth(true); });
    connect(btnEditarAliq, &QPushButton::clicked, this, [this] { keyMonth(false); });
    connect(btnInserirAut, &QPushButton::clicked, this, &TfrmEmpresa::newAuthorised);
    connect(btnEditarAut, &QPushButton::clicked, this, &TfrmEmpresa::editAuthorised);
    connect(btnSalvarAut, &QPushButton::clicked, this, &TfrmEmpresa::saveAuthorised);
    connect(btnCancelarAut, &QPushButton::clicked, pnlAutorizado, &QWidget::hide);
    // clicked is emitted for the user's clicks and not for setChecked, so the setChecked calls
    // inside authorisedKind do not lead back here.
    connect(rbAutFisica, &QRadioButton::clicked, this, [this] { authorisedKind(false); });
    connect(rbAutJuridica, &QRadioButton::clicked, this, [this] { authorisedKind(true); });
    connect(rbProducao, &QRadioButton::clicked, this, &TfrmEmpresa::loadCertificate);
    connect(rbHomologacao, &QRadioButton::clicked, this, &TfrmEmpresa::loadCertificate);
    connect(btnSalvarCertificado, &QPushButton::clicked, this, &TfrmEmpresa::saveCertificate);
    connect(btnCertificado, &QPushButton::clicked, this, &TfrmEmpresa::pickCertificate);
    // Each time the certificate page is opened it returns to production and reads the stored data.
    // The explicit load is needed because setChecked does not emit the clicked signal that
    // loadCertificate is connected to.
    connect(fiscalPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) {
            rbProducao->setChecked(true);
            loadCertificate();
        }
    });
}

// Fills the lists that are the same for every company. Cities are left out because they depend on
// the record's state, so ShowRecord fills them.
void TfrmEmpresa::fillLists()
{
    RecordBoxes::fill(cmbPais, m_rules.countryList, QStringLiteral("idPais"), QStringLiteral("Pais"));
    RecordBoxes::fill(cmbUF, m_rules.stateList, QStringLiteral("UF"), QStringLiteral("SiglaUF"));
    RecordBoxes::fill(cmbRegime, m_rules.regimes, QStringLiteral("idCRT"), QStringLiteral("desCRT"));
    RecordBoxes::fill(cmbContabilista, m_rules.accountants, QStringLiteral("idxcontab"), QStringLiteral("nome"));
}

// The order matters: the rules load their lists, fillLists copies them into the boxes, and then a
// record is shown, whose values can be selected only if the entries are already there. Edit mode
// is switched off last.
void TfrmEmpresa::FormShow()
{
    TfrmPadrao::FormShow();
    resize(980, 700);
    pages->setCurrentIndex(0);
    fiscalPages->setCurrentIndex(0);
    m_rules.FormShow();
    fillLists();
    reloadAndShow();
    SetEditState(false);
}

void TfrmEmpresa::ShowRecord()
{
    const regfamily::RecordEditor& r = m_rules.record();
    lblCodigo->setText(r.key());
    // The city list belongs to the current record, so it is refilled before m_boxes.show selects
    // the record's city in it.
    RecordBoxes::fill(cmbCidade, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    m_boxes.show(r);
    imgLogo->showPath(r.text(QStringLiteral("caminhoFoto")));
    // The rates and authorised people are rows of their own linked to the company, so they are
    // read again for each record shown.
    showRates();
    showAuthorised();
}

// Reads the company's monthly rates again and rebuilds the grid. Grid row i is row i of the query,
// and keyMonth relies on that to find the selected month.
void TfrmEmpresa::showRates()
{
    m_rules.OpenRates();
    const RowSet& rows = m_rules.module().qryFiscalAliqSimplesNacional();
    gridAliquotas->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& row = rows.rows.at(i);
        // The totals are added up here from the single rates. With IRPJ 0.25, CSLL 0.20, COFINS
        // 0.75, PIS 0.15 and CPP 2.65 the total without ICMS is 4.00, and an ICMS of 1.25 makes
        // the other total 5.25.
        Money without;
        for (const char* c : {"IRPJ", "CSLL", "COFINS", "PIS", "CPP"})
            without = without + Money::fromDb(row.value(QString::fromLatin1(c)));
        const Money with = without + Money::fromDb(row.value(QStringLiteral("ICMS")));
        QStringList cells = {row.value(QStringLiteral("MES")).toString(), row.value(QStringLiteral("ANO")).toString()};
        for (const char* c : {"IRPJ", "CSLL", "COFINS", "PIS", "CPP", "ICMS"})
            cells << Money::fromDb(row.value(QString::fromLatin1(c))).format(u"0.0000");
        cells << with.format(u"0.0000") << without.format(u"0.0000");
        for (int col = 0; col < cells.size(); ++col)
            gridAliquotas->setItem(i, col, new QTableWidgetItem(cells.at(col)));
    }
}

// Reopens the query for the current company before drawing. The grid keeps the query's row order,
// which editAuthorised and saveAuthorised use to find the selected person.
void TfrmEmpresa::showAuthorised()
{
    m_rules.module().OpenXmlAuthorised(m_rules.company());
    const RowSet& rows = m_rules.module().qryEmpresaAutXML();
    showRows(gridAutorizados, rows.rows, {QStringLiteral("idautxml"), QStringLiteral("docautxml"), QStringLiteral("nomeautxml")});
}

// Switches the whole form between browsing and editing. The rules get the new state before
// applyButtons runs, and the widgets outside m_boxes are then set one group at a time.
void TfrmEmpresa::SetEditState(bool on)
{
    rules().SetEditState(on);
    applyButtons();
    m_boxes.setEditable(on);
    imgLogo->setEditing(on);
    // The element type is spelled out because the list mixes push buttons and radio buttons, from
    // which the compiler could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{btnContabilista, btnSalvarCertificado, btnCertificado, btnInserirAliq, btnEditarAliq, btnInserirAut, btnEditarAut,
                                                      rbProducao, rbHomologacao})
        w->setEnabled(on);
    // These boxes become read-only, not disabled, so their text can still be selected while
    // browsing.
    for (QLineEdit* e : {edtIdCsc, edtNumCsc, edtSerie, edtArquivo, edtSenha})
        e->setReadOnly(!on);
    if (on)
        edtRazsoc->setFocus();
}

// Novo must come before ShowRecord, so that the boxes show the new record and not the last
// company.
void TfrmEmpresa::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    pages->setCurrentIndex(0);
    fiscalPages->setCurrentIndex(0);
    SetEditState(true);
    ShowRecord();
    // the cursor in the record's first box
    edtRazsoc->setFocus();
}

void TfrmEmpresa::btnEditarClick()
{
    // Without a company in the list there is nothing to edit, and the form stays as it is.
    if (m_rules.record().list().count() == 0)
        return;
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    pages->setCurrentIndex(0);
    fiscalPages->setCurrentIndex(0);
    SetEditState(true);
    edtRazsoc->setFocus();
}

void TfrmEmpresa::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_rules.Cancelar();
    SetEditState(false);
    // The boxes still hold the typed text after the rules cancel, so they are written again from
    // the record.
    ShowRecord();
}

void TfrmEmpresa::btnConfirmarClick()
{
    // The rules check and save the record, not the boxes, so the boxes are collected first. When
    // Confirmar returns false the form stays in edit mode, with the focus on the field named in
    // failedField.
    m_boxes.collect(m_rules.record());
    if (!m_rules.Confirmar()) {
        m_boxes.focus(m_rules.failedField);
        return;
    }
    SetEditState(false);
    reloadAndShow();
}

void TfrmEmpresa::btnExcluirClick()
{
    m_rules.Excluir();
    pages->setCurrentIndex(0);
    reloadAndShow();
}

// Passes all four search texts to the rules, whichever box Enter was pressed in. The grid rows
// follow the order of the result set, because chooseSearchResult hands back just a row number.
void TfrmEmpresa::runSearch()
{
    m_rules.Search(txtCodigo->text(), txtRazao->text(), txtFantasia->text(), txtApelidoPesq->text());
    const RowSet& found = m_rules.module().qrPesqEmp();
    showRows(gridPesquisa, found.rows, {QStringLiteral("Codemp"), QStringLiteral("Razsoc"), QStringLiteral("Nomfan"), QStringLiteral("Apelido"), QStringLiteral("Endcom")});
}

// Makes the found company the current one in the rules, then reloads the form from it.
void TfrmEmpresa::chooseSearchResult(int row)
{
    m_rules.ChooseSearchResult(row);
    reloadAndShow();
}

// Opens the month dialog for a new month, dated today, or for the month selected in the grid.
// Editing with no valid row selected does nothing. The grid is read again at the end even if the
// dialog was cancelled.
void TfrmEmpresa::keyMonth(bool newMonth)
{
    const QDate today = QDate::currentDate();
    const RowSet& rows = m_rules.module().qryFiscalAliqSimplesNacional();
    const int row = gridAliquotas->currentRow();
    if (!newMonth && (row < 0 || row >= rows.count()))
        return;
    const int year = newMonth ? today.year() : rows.rows.at(row).value(QStringLiteral("ANO")).toInt();
    const int month = newMonth ? today.month() : rows.rows.at(row).value(QStringLiteral("MES")).toInt();
    // The second argument is the mode: 0 inserts a month and 1 changes an existing one. The dialog
    // uses it to decide whether the month and year can be chosen.
    TfrmAjusteAliqSimplesNacionalRules dialog(m_rules.nucleo(), newMonth ? 0 : 1, m_rules.company(), year, month);
    if (!newMonth) {
        // The columns must stand in the order of the Rate enumeration, since the index is cast to
        // it. A wrong order would open each box with another tax's rate.
        const char* columns[] = {"IRPJ", "CSLL", "COFINS", "PIS", "CPP", "ICMS"};
        for (int i = 0; i < TfrmAjusteAliqSimplesNacionalRules::RateCount; ++i)
            dialog.setOpening(TfrmAjusteAliqSimplesNacionalRules::Rate(i), Money::fromDb(rows.rows.at(row).value(QString::fromLatin1(columns[i]))));
    }
    runMonthDialog(dialog);
    // When the rules report that they applied the current month, the two rate boxes are refreshed
    // from the record. Without this they would keep the old text, and btnConfirmarClick would
    // collect it back over the new rates.
    if (m_rules.ApplyCurrentMonth(today)) {
        edtAliqComIcms->setText(m_rules.record().text(QStringLiteral("SimplesNacionalcomICMS")));
        edtAliqSemIcms->setText(m_rules.record().text(QStringLiteral("SimplesNacionalsemICMS")));
    }
    showRates();
}

// Sets the radio buttons, the caption and the input format together, so the three agree on the
// kind of person: true stands for a company with a CNPJ, false for an individual with a CPF.
void TfrmEmpresa::authorisedKind(bool legal)
{
    rbAutJuridica->setChecked(legal);
    rbAutFisica->setChecked(!legal);
    lblAutDocumento->setText(legal ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    if (legal)
        inputboxes::cnpj(edtAutDocumento);
    else
        inputboxes::cpf(edtAutDocumento);
}

// Opens an empty panel if the rules allow another entry, starting as a company. m_newAuthorised
// tells saveAuthorised later whether to insert or update.
void TfrmEmpresa::newAuthorised()
{
    if (!m_rules.CanAddAuthorised())
        return;
    m_newAuthorised = true;
    authorisedKind(true);
    edtAutDocumento->clear();
    edtAutNome->clear();
    pnlAutorizado->show();
    edtAutDocumento->setFocus();
}

void TfrmEmpresa::editAuthorised()
{
    const RowSet& rows = m_rules.module().qryEmpresaAutXML();
    const int row = gridAutorizados->currentRow();
    if (row < 0 || row >= rows.count())
        return;
    m_newAuthorised = false;
    // The stored type 1 means a company, the same value that saveAuthorised writes. The kind is
    // set before the document number is put in, so the box already has the matching format.
    authorisedKind(rows.rows.at(row).value(QStringLiteral("tipoautxml")).toInt() == 1);
    inputboxes::show(edtAutDocumento, rows.rows.at(row).value(QStringLiteral("docautxml")).toString());
    edtAutNome->setText(rows.rows.at(row).value(QStringLiteral("nomeautxml")).toString());
    pnlAutorizado->show();
    edtAutDocumento->setFocus();
}

void TfrmEmpresa::saveAuthorised()
{
    const RowSet& rows = m_rules.module().qryEmpresaAutXML();
    const int row = gridAutorizados->currentRow();
    // A new person has an empty id, while an edited one takes the id from the current grid row.
    const QString id = !m_newAuthorised && row >= 0 && row < rows.count() ? rows.rows.at(row).value(QStringLiteral("idautxml")).toString() : QString();
    // The document is taken through inputboxes::stored, the counterpart of the show call in
    // editAuthorised, and not as the raw text of the box.
    m_rules.SaveAuthorised(m_newAuthorised, id, rbAutJuridica->isChecked() ? 1 : 0, inputboxes::stored(edtAutDocumento), edtAutNome->text());
    pnlAutorizado->hide();
    showAuthorised();
}

// Gives 0 for production and 1 for homologation. Loading and saving both use it, so the data on
// screen belong to the environment selected.
int TfrmEmpresa::environment() const { return rbHomologacao->isChecked() ? 1 : 0; }

// Replaces all five boxes with the data stored for the selected environment, so text typed but not
// yet saved is lost when the environment is switched.
void TfrmEmpresa::loadCertificate()
{
    const TfrmEmpresaRules::Certificate c = m_rules.LoadCertificate(environment());
    edtSerie->setText(c.serialNumber);
    edtIdCsc->setText(c.cscId);
    edtArquivo->setText(c.file);
    // the stored password and CSC are never shown back
    edtNumCsc->clear();
    // The placeholder tells the user that a value is stored although the box is empty. It is
    // cleared when there is none, so that it does not linger from the other environment.
    edtNumCsc->setPlaceholderText(c.hasCsc ? QStringLiteral("(CSC guardado)") : QString());
    edtSenha->clear();
    edtSenha->setPlaceholderText(c.hasPassword ? QStringLiteral("(senha guardada)") : QString());
}

// Lets the user choose one of the certificates found on this workstation and copies its serial
// number into the box. Nothing is stored until saveCertificate runs.
void TfrmEmpresa::pickCertificate()
{
    QList<TfrmEmpresaRules::CertificateChoice> found;
    // Listing the certificates may fail with an exception. Its message is shown and the serial
    // number box is left alone.
    try {
        found = m_rules.listCertificates();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    if (found.isEmpty()) {
        prompts::info(QStringLiteral("NENHUM CERTIFICADO DIGITAL ENCONTRADO NESTA ESTAÇÃO."));
        return;
    }
    QDialog picker(this);
    picker.setObjectName(QStringLiteral("frmSelecionaCertificado"));
    picker.setWindowTitle(QStringLiteral("CERTIFICADOS DIGITAIS"));
    auto* layout = new QVBoxLayout(&picker);
    auto* grid = new QTableWidget(int(found.size()), 4, &picker);
    grid->setObjectName(QStringLiteral("grdCertificados"));
    grid->setHorizontalHeaderLabels({QStringLiteral("NÚMERO DE SÉRIE"), QStringLiteral("TITULAR"), QStringLiteral("CNPJ"), QStringLiteral("VALIDADE")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < found.size(); ++r) {
        const TfrmEmpresaRules::CertificateChoice& c = found.at(r);
        const QStringList cells = {c.serialNumber, c.holder, c.cnpj, c.expires.toString(QStringLiteral("dd/MM/yyyy"))};
        for (int col = 0; col < cells.size(); ++col)
            grid->setItem(r, col, new QTableWidgetItem(cells.at(col)));
    }
    // The first row is selected in advance, so OK works at once. The list is known not to be empty
    // here.
    grid->selectRow(0);
    layout->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), &picker);
    auto* cancel = new QPushButton(QStringLiteral("&Cancelar"), &picker);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &picker, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &picker, &QDialog::reject);
    connect(grid, &QTableWidget::cellDoubleClicked, &picker, &QDialog::accept);
    // The dialog is run by the function that pickers::shower returns, so the outcome is read from
    // picker.result(). The picker is a local object, still alive when its grid is read below.
    pickers::shower()(picker);
    const int row = grid->currentRow();
    // The row is checked against the list as well, because currentRow is -1 when the grid has no
    // current cell.
    if (picker.result() == QDialog::Accepted && row >= 0 && row < found.size())
        edtSerie->setText(found.at(row).serialNumber);
}

// Stores the certificate data for the selected environment right away, apart from the Confirmar of
// the company record. Loading again afterwards empties the password and CSC boxes and updates
// their placeholders.
void TfrmEmpresa::saveCertificate()
{
    m_rules.SaveCertificate(environment(), edtSerie->text(), edtSenha->text(), edtIdCsc->text(), edtNumCsc->text(), edtArquivo->text());
    loadCertificate();
}
