#include "programs/config/ui/ConfigWindows.h"

#include "backoffice/shell/SelfUpdate.h"
#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginController.h"
#include "core/access/UserPassword.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/StartCheck.h"
#include "devices/FscBAL.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace configui {

namespace {

void message(Prompt::Icon icon, const QString& text, const QString& caption = Tmsn::defaultCaption())
{
    Prompt p;
    p.icon = icon;
    p.buttons = Prompt::Buttons::Ok;
    p.caption = caption;
    p.text = text;
    prompts::ask(p);
}

bool askYesNo(const QString& text)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.text = text;
    return prompts::ask(p).accepted();
}

QStatusBar* statusBarOf(TNucleo& nucleo, QWidget* form, QLayout* layout)
{
    auto* bar = new QStatusBar(form);
    bar->setSizeGripEnabled(false);
    layout->addWidget(bar);
    nucleoui::ShowFormInStatusBar(nucleo, bar, form);
    return bar;
}

// The check for a newer executable in the update folder of this
// workstation's parameters; the program ends when the updater started.
void checkForUpdate(TNucleo& nucleo, QWidget* window)
{
    if (!nucleo.conexao().IsConnected() || nucleo.TerminationRequested())
        return;
    selfupdate::CheckForNewerExecutable(selfupdate::ProgramEnvironment(
        nucleo.parametro().GetGeralAtualizaExePathServer(),
        [window] {
            window->repaint();
            QThread::msleep(1000);
        },
        [&nucleo] {
            nucleo.RequestTermination();
            QApplication::exit(0);
        }));
}

// A bold title, larger by grow points.
QLabel* titleLabel(const QString& text, QWidget* parent, int grow)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + grow);
    l->setFont(f);
    return l;
}

// A toolbar button showing its hint.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(hint);
    b->setToolTip(hint);
    return b;
}

// What is typed in the box appears in upper case.
void typeInUpperCase(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// A page's caption with its letter (Alt+letter shows it): no two pages
// shown together, nor Confirmar, Cancelar ("Cance&lar") or Comunicar, share
// one. `inner`: a tab of the "Atendimento" page.
QString pageCaption(const QString& caption, bool inner)
{
    static const QHash<QString, QString> outer{
        {u"Geral"_s, u"&Geral"_s},         {u"Atendimento"_s, u"&Atendimento"_s}, {u"ECF"_s, u"&ECF"_s},
        {u"Retaguarda"_s, u"Retag&uarda"_s}, {u"NFCe"_s, u"&NFCe"_s},           {u"NFe"_s, u"N&Fe"_s},
        {u"SAT/MFe"_s, u"&SAT/MFe"_s},     {u"Transdal"_s, u"&Transdal"_s},       {u"Balança"_s, u"&Balança"_s},
        {u"Relatórios"_s, u"Relatór&ios"_s}, {u"Atualização"_s, u"Atuali&zação"_s}, {u"Parâmetros"_s, u"&Parâmetros"_s}};
    static const QHash<QString, QString> tabs{{u"Geral"_s, u"Ge&ral"_s},
                                              {u"Itens da venda"_s, u"Itens &da venda"_s},
                                              {u"Impressora Não Fiscal"_s, u"I&mpressora Não Fiscal"_s},
                                              {u"Formas de Pagamento"_s, u"F&ormas de Pagamento"_s},
                                              {u"Teclas de Atalhos"_s, u"Teclas de Atal&hos"_s},
                                              {u"Tactivo"_s, u"Tacti&vo"_s}};
    return (inner ? tabs : outer).value(caption, caption);
}

// The columns of the servers grid: name in the list, title, width, and
// the most characters the list holds.
struct ServerColumn {
    QString name;
    QString title;
    int width;
    int length;
};
const QList<ServerColumn>& serverColumns()
{
    static const QList<ServerColumn> c{{u"IDFILIAL"_s, u"ID"_s, 50, 2},
                                       {u"NOME"_s, u"NOME"_s, 150, 50},
                                       {u"SERVER"_s, u"SERVER"_s, 210, 100},
                                       {u"DATABASE"_s, u"DATABASE"_s, 150, 255},
                                       {u"ODBC"_s, u"ODBC"_s, 100, 50}};
    return c;
}

// The servers' texts typed within the widths of their columns.
class ServersDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const auto* model = qobject_cast<const QSqlTableModel*>(i.model());
            const QString name = model ? model->record().fieldName(i.column()) : QString();
            for (const ServerColumn& c : serverColumns())
                if (name.compare(c.name, Qt::CaseInsensitive) == 0)
                    e->setMaxLength(c.length);
        }
        return w;
    }
};

} // namespace

// The servers of the local work database. A row inserted and left with
// nothing typed is not written.
class ServersModel : public QSqlTableModel {
public:
    using QSqlTableModel::QSqlTableModel;

protected:
    bool insertRowIntoTable(const QSqlRecord& values) override
    {
        for (int i = 0; i < values.count(); ++i)
            if (!values.value(i).toString().trimmed().isEmpty())
                return QSqlTableModel::insertRowIntoTable(values);
        return true;
    }
};

// ---------------------------------------------------------------- login

TfrmSenha::TfrmSenha(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_login(nucleo)
{
    setObjectName(u"frmSenha"_s);
    setWindowTitle(u"Permissão de Acesso"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(u"PERMISSÃO"_s, this, 4));
    auto* form = new QFormLayout;
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(u"txtUsuario"_s);
    txtUsuario->setMaxLength(30);
    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName(u"txtSenha"_s);
    txtSenha->setMaxLength(20);
    txtSenha->setEchoMode(QLineEdit::Password);
    form->addRow(u"USUÁRIO"_s, txtUsuario);
    form->addRow(u"SENHA"_s, txtSenha);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(u"Entrar"_s, this);
    cmdOK->setToolTip(u"Entrar"_s);
    cmdCancel = new QPushButton(u"Sair"_s, this);
    cmdCancel->setToolTip(u"Sair"_s);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    status = statusBarOf(nucleo, this, layout);
    // the user name is typed and compared in upper case
    typeInUpperCase(txtUsuario);
    txtUsuario->installEventFilter(this);
    txtSenha->installEventFilter(this);
    // the login's own Enter: the user's goes to the password, the
    // password's checks the login
    formkeys::keepOnEnter(txtUsuario);
    formkeys::keepOnEnter(txtSenha);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmSenha::ValidaLogin);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    coreui::markLoginWindow(this, txtUsuario, txtSenha, cmdOK);
}

void TfrmSenha::showEvent(QShowEvent* e)
{
    m_login.reset();
    txtUsuario->clear();
    txtSenha->clear();
    txtUsuario->setFocus();
    QDialog::showEvent(e);
}

bool TfrmSenha::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == txtUsuario)
                txtSenha->setFocus();
            else
                ValidaLogin();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmSenha::ValidaLogin()
{
    switch (m_login.ValidaLogin(txtUsuario->text(), txtSenha->text())) {
    case config::TechnicianLogin::Result::Accepted:
        accept();
        return;
    case config::TechnicianLogin::Result::NoRight:
        message(Prompt::Icon::Warning, LoginController::refusalText());
        break;
    case config::TechnicianLogin::Result::WrongPassword:
        message(Prompt::Icon::Warning, config::TechnicianLogin::WrongText());
        break;
    case config::TechnicianLogin::Result::NoPassword:
        message(Prompt::Icon::Warning, login::NoPasswordText());
        break;
    }
    txtSenha->setFocus();
    txtSenha->selectAll();
}

// ---------------------------------------------------------------- weight

TfrmdlgMostraPeso::TfrmdlgMostraPeso(const QString& weight, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmdlgMostraPeso"_s);
    setWindowTitle(u"LEITURA DA BALANÇA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(u"LEITURA DA BALANÇA"_s, this);
    layout->addWidget(header);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Peso:"_s, this));
    lblPeso = new QLabel(weight, this);
    lblPeso->setObjectName(u"lblPeso"_s);
    QFont f = lblPeso->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    lblPeso->setFont(f);
    row->addWidget(lblPeso);
    layout->addLayout(row);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// ---------------------------------------------------------------- parameter editor

TfrmParametroSistema::TfrmParametroSistema(TNucleo& nucleo, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_row(nucleo), m_bal(std::make_unique<TFscBAL>())
{
    setObjectName(u"frmParametroSistema"_s);
    setWindowTitle(u"Cadastro de Parametros"_s);
    resize(995, 645);
    m_bal->SetPorta(u"COM1"_s);
    m_bal->OnLePeso = [this](double weight, const QString& answer) { FscBAL1LePeso(weight, answer); };
    build();
    connectReactions();
    // Enter walks the boxes of every page to Confirmar
    formkeys::EnterMovesOn(this);
}

TfrmParametroSistema::~TfrmParametroSistema() = default;

QWidget* TfrmParametroSistema::control(const QString& column) const
{
    const config::Field* f = config::field(column);
    return f ? m_controls.value(f->column) : nullptr;
}

QCheckBox* TfrmParametroSistema::box(const char16_t* column) const { return as<QCheckBox>(QString::fromUtf16(column)); }

QWidget* TfrmParametroSistema::makeControl(const config::Field& f, QWidget* parent)
{
    using config::Kind;
    namespace F = config::FieldFlag;
    QWidget* w = nullptr;
    switch (f.kind) {
    case Kind::Flag:
    case Kind::IntFlag:
        w = new QCheckBox(f.caption, parent);
        break;
    case Kind::Position: {
        auto* c = new QComboBox(parent);
        c->addItems(config::optionsOf(f));
        c->setEditable(f.has(F::Editable));
        // Enter in the box adds nothing to its list: a text typed and not
        // chosen keeps no position
        c->setInsertPolicy(QComboBox::NoInsert);
        w = c;
        break;
    }
    case Kind::Number: {
        auto* s = new QSpinBox(parent);
        s->setRange(f.maximum > 0 ? f.minimum : 0, f.maximum > 0 ? f.maximum : 32767);
        s->setValue(f.initial.toInt());
        w = s;
        break;
    }
    case Kind::Money: {
        auto* e = new QLineEdit(f.initial, parent);
        if (f.maxLength > 0)
            e->setMaxLength(f.maxLength);
        w = e;
        break;
    }
    case Kind::Lookup: {
        auto* c = new QComboBox(parent);
        w = c;
        break;
    }
    case Kind::Text:
        if (f.has(F::MultiLine)) {
            auto* t = new QPlainTextEdit(parent);
            // Tab goes on to the next box, as in every other box
            t->setTabChangesFocus(true);
            w = t;
        } else if (f.has(F::Choice)) {
            auto* c = new QComboBox(parent);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->addItems(f.options);
            c->setCurrentIndex(-1);
            c->setEditText(f.initial);
            w = c;
        } else {
            auto* e = new QLineEdit(f.initial, parent);
            if (f.maxLength > 0)
                e->setMaxLength(f.maxLength);
            if (f.has(F::Masked))
                e->setEchoMode(QLineEdit::Password);
            if (f.has(F::Upper))
                typeInUpperCase(e);
            if (f.has(F::FilePath) || f.has(F::FolderPath)) {
                // quotes typed or pasted around a path are dropped
                connect(e, &QLineEdit::editingFinished, e,
                        [e] { e->setText(TNucleo::RemoveChars(e->text(), u"\""_s)); });
                auto* holder = new QWidget(parent);
                auto* row = new QHBoxLayout(holder);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(e);
                auto* pick = new QToolButton(holder);
                pick->setText(u"..."_s);
                const bool folder = f.has(F::FolderPath);
                const bool rtf = f.column.startsWith(u"GeralModelo"_s, Qt::CaseInsensitive);
                connect(pick, &QToolButton::clicked, e, [e, folder, rtf, holder] {
                    const QString chosen = folder ? QFileDialog::getExistingDirectory(holder, QString(), e->text())
                                                  : QFileDialog::getOpenFileName(holder, QString(), e->text(),
                                                                                 rtf ? u"All files (*.rtf)"_s : QString());
                    if (!chosen.isEmpty())
                        e->setText(chosen);
                });
                row->addWidget(pick);
                e->setObjectName(f.control);
                m_controls.insert(f.column, e);
                return holder;
            }
            w = e;
        }
        break;
    }
    w->setObjectName(f.control);
    m_controls.insert(f.column, w);
    return w;
}

void TfrmParametroSistema::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(u"CADASTRO  DE  PARÂMETROS DO SISTEMA"_s, this, 4));
    auto* strip = new QHBoxLayout;
    lbComputador = new QLabel(u"Computador"_s, this);
    txtComputador = new QLineEdit(this);
    txtComputador->setObjectName(u"txtComputador"_s);
    txtComputador->setReadOnly(true);
    strip->addWidget(lbComputador);
    strip->addWidget(txtComputador, 1);
    layout->addLayout(strip);

    pgcSecoes = new QTabWidget(this);
    pgcSecoes->setObjectName(u"pgcSecoes"_s);
    layout->addWidget(pgcSecoes, 1);
    pgcCheckout = new QTabWidget;
    pgcCheckout->setObjectName(u"pgcCheckout"_s);

    // one scrolling page per page of the field table, one per inner tab
    // the groups of a page fill two columns
    struct Area {
        QGridLayout* grid = nullptr;
        int count = 0;
    };
    QHash<QString, Area> areas;
    QHash<QString, QGroupBox*> groups;
    auto pageArea = [&](const QString& key, QTabWidget* tabs, const QString& caption) {
        // (the scroll area takes no Tab of its own: Tab from the pages
        // goes to the page's first box)
        auto* page = new QWidget;
        auto* grid = new QGridLayout(screenfit::scrollBody(page));
        tabs->addTab(page, caption);
        areas.insert(key, Area{grid, 0});
    };
    for (const QString& page : config::pages()) {
        if (page == u"Atendimento") {
            pgcSecoes->addTab(pgcCheckout, pageCaption(page, false));
            for (const QString& tab : config::attendanceTabs())
                pageArea(page + u'/' + tab, pgcCheckout, pageCaption(tab, true));
        } else {
            pageArea(page, pgcSecoes, pageCaption(page, false));
        }
    }
    for (const config::Field& f : config::fields()) {
        const QString key = f.tab.isEmpty() ? f.page : f.page + u'/' + f.tab;
        Area& area = areas[key];
        const QString groupKey = key + u'|' + f.group;
        QGroupBox* group = groups.value(groupKey);
        if (!group) {
            group = new QGroupBox(f.group);
            new QFormLayout(group);
            area.grid->addWidget(group, area.count / 2, area.count % 2, Qt::AlignTop);
            ++area.count;
            groups.insert(groupKey, group);
        }
        auto* form = static_cast<QFormLayout*>(group->layout());
        QWidget* w = makeControl(f, group);
        if (qobject_cast<QCheckBox*>(w) && f.column.compare(u"GeralFecharPesquisaProduto"_s, Qt::CaseInsensitive) == 0)
            form->addRow(u"Fechar Tela"_s, w);   // "Ativado" under its label
        else if (qobject_cast<QCheckBox*>(w))
            form->addRow(w);
        else
            form->addRow(f.caption.isEmpty() && f.column.compare(u"codigoVendedorPadrao"_s, Qt::CaseInsensitive) == 0
                             ? u"Vendedor"_s
                             : f.caption,
                         w);
    }
    cbxCheckoutCFOP = as<QComboBox>(u"checkoutCFOP"_s);
    cmxNomeVendedorPadrao = as<QComboBox>(u"codigoVendedorPadrao"_s);
    cbxIdEmitenteNFCE = as<QComboBox>(u"IdEmitenteNFCE"_s);

    // the scale test under the scale settings
    QGroupBox* scale = groups.value(u"Balança|Parâmetros para Balança Serial"_s);
    btnCommBal = toolButton(scale, u"btnCommBal"_s, u"Comunicar"_s);
    sttResposta = new QLabel(u"Última Resposta:"_s, scale);
    sttResposta->setObjectName(u"sttResposta"_s);
    static_cast<QFormLayout*>(scale->layout())->addRow(btnCommBal);
    static_cast<QFormLayout*>(scale->layout())->addRow(sttResposta);

    // the servers of the local work database
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // typing in a cell edits it, as F2 does
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->installEventFilter(this);
    areas[u"Parâmetros"_s].grid->addWidget(DBGrid1, 0, 0, 1, 2);
    areas[u"Parâmetros"_s].count = 2;
    for (const Area& a : std::as_const(areas))
        a.grid->setRowStretch((a.count + 1) / 2, 1);

    auto* buttons = new QHBoxLayout;
    cmdSalvar = new QPushButton(u"&Confirmar"_s, this);
    cmdSalvar->setObjectName(u"cmdSalvar"_s);
    cmdSalvar->setDefault(true);
    TeButton1 = new QPushButton(u"Cancelar"_s, this);
    TeButton1->setObjectName(u"TeButton1"_s);
    buttons->addStretch();
    buttons->addWidget(cmdSalvar);
    buttons->addWidget(TeButton1);
    layout->addLayout(buttons);
    status = statusBarOf(m_nucleo, this, layout);
    connect(cmdSalvar, &QPushButton::clicked, this, &TfrmParametroSistema::cmdSalvarClick);
    connect(TeButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmParametroSistema::connectReactions()
{
    connect(box(u"GeralTabeladePrecosporCliente"), &QCheckBox::toggled, this, [this] { AplicaTabelaPorCliente(); });
    connect(box(u"GeralSelecionarTabeladePrecos"), &QCheckBox::toggled, this, [this] { AplicaMultiplasTabelas(); });
    connect(box(u"ativaAtacado"), &QCheckBox::toggled, this, [this] { AplicaVarejoAtacado(); });
    connect(box(u"GeralSenhaparaVendanoAtacado"), &QCheckBox::toggled, this, [this] { AplicaVarejoAtacado(); });
    connect(box(u"checkoutImprimiCupom"), &QCheckBox::toggled, this, [this] { AplicaEmissaoPrevenda(); });
    connect(box(u"vendedorPadrao"), &QCheckBox::toggled, cmxNomeVendedorPadrao, &QWidget::setEnabled);
    connect(box(u"checkoutAtivarGuilhotinaBematech"), &QCheckBox::toggled, this, [this](bool on) {
        control(u"checkoutModeloImpNFBematech"_s)->setEnabled(on);
        control(u"checkoutPortaImpNFBematech"_s)->setEnabled(on);
    });
    connect(as<QComboBox>(u"checkoutColuna"_s), &QComboBox::currentIndexChanged, this, [this] { AplicaColunas(); });
    connect(as<QComboBox>(u"GeralBalancaModelo"_s), &QComboBox::currentIndexChanged, this,
            [this](int i) { btnCommBal->setEnabled(i > 0); });
    connect(pgcSecoes, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            pgcCheckout->setCurrentIndex(0);
        openServers(i == config::pages().indexOf(u"Parâmetros"_s));
    });
    connect(btnCommBal, &QToolButton::clicked, this, &TfrmParametroSistema::btnCommBalClick);
    for (const config::Field& f : config::fields()) {
        if (f.kind != config::Kind::Lookup)
            continue;
        QComboBox* lookup = as<QComboBox>(f.column);
        const QString column = f.column;
        connect(lookup, &QComboBox::activated, this,
                [this, lookup, column](int i) { m_lookupKeys.insert(column, lookup->itemData(i).toString()); });
    }
    // the value limits take digits, separators and the editing keys only;
    // a value refused keeps the focus whether the box is left by Tab or by
    // Enter (its Enter is its own: it moves on only from a value taken)
    for (const QString& column : {u"ECFValorMaximoporItem"_s, u"ECFValorMaximoSaldoCaixa"_s}) {
        QLineEdit* e = as<QLineEdit>(column);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), e));
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkLimit(e); });
        formkeys::keepOnEnter(e);
        e->installEventFilter(this);
        m_limits << e;
    }
}

bool TfrmParametroSistema::checkLimit(QLineEdit* e)
{
    // (the refusal's own window takes the focus from the box, which says it
    // was left: that is the same refusal, not a second one)
    if (m_checkingLimit)
        return false;
    const QScopedValueRollback<bool> checking(m_checkingLimit, true);
    const std::optional<Money> m = Money::parse(e->text().trimmed());
    if (!m) {
        message(Prompt::Icon::Error, u"'"_s + e->text() + u"' não é um valor válido."_s, u"Atualização de Parâmetros"_s);
        e->setFocus();
        return false;
    }
    if (*m > Money::fromCents(99999999)) {
        message(Prompt::Icon::Error, u"Valor Acima do Máximo Permitido"_s, u"Atualização de Parâmetros"_s);
        e->setFocus();
        return false;
    }
    return true;
}

void TfrmParametroSistema::AplicaTabelaPorCliente()
{
    if (!box(u"GeralTabeladePrecosporCliente")->isChecked())
        return;
    for (const char16_t* c : {u"ativaAtacado", u"GeralSenhaparaVendanoAtacado", u"verificaCadaItem",
                              u"GeralSelecionarTabeladePrecos", u"GeralDiscriminarDiferencaPrecoDesconto"})
        box(c)->setChecked(false);
}

void TfrmParametroSistema::AplicaMultiplasTabelas()
{
    if (!box(u"GeralSelecionarTabeladePrecos")->isChecked())
        return;
    for (const char16_t* c : {u"ativaAtacado", u"GeralSenhaparaVendanoAtacado", u"verificaCadaItem",
                              u"GeralTabeladePrecosporCliente", u"GeralDiscriminarDiferencaPrecoDesconto"})
        box(c)->setChecked(false);
}

void TfrmParametroSistema::AplicaVarejoAtacado()
{
    const bool on = box(u"ativaAtacado")->isChecked();
    box(u"verificaCadaItem")->setVisible(on);
    box(u"GeralDiscriminarDiferencaPrecoDesconto")->setVisible(on);
    if (on) {
        box(u"GeralSelecionarTabeladePrecos")->setChecked(false);
        box(u"GeralTabeladePrecosporCliente")->setChecked(false);
    } else {
        box(u"GeralSenhaparaVendanoAtacado")->setChecked(false);
    }
}

void TfrmParametroSistema::AplicaEmissaoPrevenda()
{
    const bool on = box(u"checkoutImprimiCupom")->isChecked();
    for (const QString& c : {u"checkoutTipoImpressao"_s, u"portaImpressora"_s, u"checkoutColuna"_s, u"copiasCupom"_s,
                             u"checkoutDadosEmpresa"_s, u"cnpjIEempresa"_s, u"pedirComfirmacaoImprimir"_s,
                             u"checkoutImprimirVencimento"_s, u"ATDOrdenarItemAlfabetico"_s})
        control(c)->setEnabled(on);
}

void TfrmParametroSistema::AplicaColunas()
{
    const bool eighty = as<QComboBox>(u"checkoutColuna"_s)->currentIndex() == 1;
    control(u"GeralImpressoraLinhasporPagina"_s)->setEnabled(eighty);
    QCheckBox* eject = box(u"GeralImpressoraEnviaEject");
    if (!eighty)
        eject->setChecked(false);
    eject->setEnabled(eighty);
}

void TfrmParametroSistema::openLookups()
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    cbxCheckoutCFOP->clear();
    for (const QSqlRecord& r : db::fetchAll(db, u"select CFOP, Natureza from natureza order by CFOP"_s))
        cbxCheckoutCFOP->addItem(r.value(1).toString(), r.value(0).toString().trimmed());
    cmxNomeVendedorPadrao->clear();
    const db::Dialect d(m_nucleo.conexao().GetEngine());
    // the salespeople of the store of the workstation running this program
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    for (const QSqlRecord& r : db::fetchAll(db,
                                            u"select F.Codfun, F.Nomfun, F.Nomabv from tbFuncionarios F "
                                            "inner join cCargo C on F.Codcar = C.Codcar where "_s
                                                + d.ciLike(u"C.Descar"_s, u"?"_s) + u" and F.codloj = ? order by F.Nomfun"_s,
                                            {u"%VEND%"_s, store}))
        cmxNomeVendedorPadrao->addItem(r.value(1).toString(), r.value(0).toString().trimmed());
    // the issuer of the workstation's NFC-e: a company of the register
    cbxIdEmitenteNFCE->clear();
    for (const QSqlRecord& r : db::fetchAll(db, u"select Codemp, Razsoc from Empresas order by Codemp"_s))
        cbxIdEmitenteNFCE->addItem(r.value(0).toString().trimmed() + u" - "_s + r.value(1).toString().trimmed(),
                                   r.value(0).toString().trimmed());
}

void TfrmParametroSistema::setControl(const config::Field& f, const QVariant& v)
{
    QWidget* w = m_controls.value(f.column);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(v.toBool());
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(v.toInt());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(v.toString());
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        t->setPlainText(v.toString());
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
        if (f.kind == config::Kind::Position) {
            b->setCurrentIndex(v.toInt());
            if (b->isEditable() && v.toInt() < 0)
                b->setEditText(QString());
        } else if (f.kind == config::Kind::Lookup) {
            const QString key = v.toString();
            m_lookupKeys.insert(f.column, key);
            // a key not in the list leaves the box blank and is kept
            b->setCurrentIndex(b->findData(key.trimmed()));
        } else {
            const int i = b->findText(v.toString());
            b->setCurrentIndex(i);
            b->setEditText(v.toString());
        }
    }
}

void TfrmParametroSistema::CarregaParametros()
{
    txtComputador->setText(m_row.computador());
    if (!m_row.Load())
        return;
    const config::EditorState state = m_row.LoadedState();
    for (const config::Field& f : config::fields()) {
        QWidget* w = m_controls.value(f.column);
        const QSignalBlocker block(w);
        setControl(f, state.value(f.column));
    }
    lbComputador->setText(u"Computador "_s + QString::number(m_row.ti()));
    // the reactions the loaded boxes set off, in their final state
    QCheckBox* atacado = box(u"ativaAtacado");
    auto uncheck = [this](const char16_t* c) {
        const QSignalBlocker block(box(c));
        box(c)->setChecked(false);
    };
    if (atacado->isChecked()) {
        uncheck(u"GeralSelecionarTabeladePrecos");
        uncheck(u"GeralTabeladePrecosporCliente");
    } else {
        uncheck(u"GeralSenhaparaVendanoAtacado");
        if (box(u"GeralTabeladePrecosporCliente")->isChecked())
            uncheck(u"GeralSelecionarTabeladePrecos");
    }
    cmxNomeVendedorPadrao->setEnabled(box(u"vendedorPadrao")->isChecked());
    const bool bematech = box(u"checkoutAtivarGuilhotinaBematech")->isChecked();
    control(u"checkoutModeloImpNFBematech"_s)->setEnabled(bematech);
    control(u"checkoutPortaImpNFBematech"_s)->setEnabled(bematech);
    AplicaColunas();
    btnCommBal->setEnabled(as<QComboBox>(u"GeralBalancaModelo"_s)->currentIndex() > 0);
}

void TfrmParametroSistema::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    openLookups();
    pgcSecoes->setCurrentIndex(0);
    CarregaParametros();
    AplicaEmissaoPrevenda();
    AplicaVarejoAtacado();
}

void TfrmParametroSistema::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        checkForUpdate(m_nucleo, this);
}

config::EditorState TfrmParametroSistema::State() const
{
    config::EditorState s;
    for (const config::Field& f : config::fields()) {
        QWidget* w = m_controls.value(f.column);
        QVariant v;
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            v = c->isChecked();
        } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
            v = sp->value();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            v = e->text();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            v = t->toPlainText();
        } else if (auto* b = qobject_cast<QComboBox*>(w)) {
            if (f.kind == config::Kind::Position) {
                int i = b->currentIndex();
                // typed text that was not chosen from the list has no position
                if (b->isEditable() && (i < 0 || b->currentText() != b->itemText(i)))
                    i = -1;
                v = i;
            } else if (f.kind == config::Kind::Lookup) {
                v = m_lookupKeys.value(f.column);
            } else {
                v = b->currentText();
            }
        }
        s.insert(f.column, v);
    }
    return s;
}

void TfrmParametroSistema::cmdSalvarClick()
{
    try {
        m_row.Save(State());
    } catch (const config::EditorInputError& e) {
        // nothing was written: the value is put right in its box
        message(Prompt::Icon::Error, e.text(), u"Atualização de Parâmetros"_s);
        if (QWidget* w = control(e.column())) {
            // the pages that hold the box come to the front
            for (QWidget* page = w; page; page = page->parentWidget()) {
                QWidget* stack = page->parentWidget();
                if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
                    tabs->setCurrentWidget(page);
            }
            w->setFocus();
        }
        return;
    }
    accept();
}

void TfrmParametroSistema::btnCommBalClick()
{
    if (m_bal->Ativo())
        m_bal->Deactivate();
    m_bal->SetModelo(TFscBALModelo(as<QComboBox>(u"GeralBalancaModelo"_s)->currentIndex()));
    TFscDevice& dev = m_bal->Device();
    dev.SetPorta(as<QComboBox>(u"GeralBalancaPorta"_s)->currentText());
    dev.Baud = as<QComboBox>(u"GeralBalancaVelocidade"_s)->currentText().toInt();
    dev.DataBits = QSerialPort::DataBits(as<QComboBox>(u"GeralBalancaData"_s)->currentText().toInt());
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                                   QSerialPort::MarkParity, QSerialPort::SpaceParity};
    const int parity = as<QComboBox>(u"GeralBalancaParidade"_s)->currentIndex();
    dev.Parity = parity >= 0 && parity < 5 ? parities[parity] : QSerialPort::NoParity;
    const int stop = as<QComboBox>(u"GeralBalancaStop"_s)->currentIndex();
    dev.StopBits = stop == 1 ? QSerialPort::OneAndHalfStop : stop == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    // DTR/DSR has no setting of its own in the serial layer: the line runs without handshake
    const int flow = as<QComboBox>(u"GeralBalancaFluxo"_s)->currentIndex();
    dev.HandShake = flow == 1 ? QSerialPort::SoftwareControl : flow == 2 ? QSerialPort::HardwareControl
                                                                         : QSerialPort::NoFlowControl;
    try {
        m_bal->Activate();
        m_bal->ReadWeight(config::ScaleTimeout(as<QLineEdit>(u"GeralBalancaTimeOut"_s)->text()));
    } catch (const std::exception& e) {
        m_bal->Deactivate();
        message(Prompt::Icon::Error, QString::fromStdString(e.what()));
        return;
    }
    m_bal->Deactivate();
}

void TfrmParametroSistema::FscBAL1LePeso(double weight, const QString& answer)
{
    TfrmdlgMostraPeso dlg(QString::number(weight, 'f', 3).replace(u'.', numberSeparators().decimal), this);
    dlg.exec();
    sttResposta->setText(u"Última Resposta: "_s + config::FormataResposta(answer));
    const auto [ok, text] = config::ScaleReadingMessage(weight, m_bal->GetLastWeightRead());
    message(ok ? Prompt::Icon::Information : Prompt::Icon::Error, text);
}

void TfrmParametroSistema::openServers(bool open)
{
    if (!open) {
        if (m_servers) {
            // what was typed in the grid is written as the page is left (a
            // cell being edited too)
            if (QWidget* cell = DBGrid1->indexWidget(DBGrid1->currentIndex())) {
                Q_EMIT DBGrid1->itemDelegate()->commitData(cell);
                Q_EMIT DBGrid1->itemDelegate()->closeEditor(cell, QAbstractItemDelegate::NoHint);
            }
            postServers();
            DBGrid1->setModel(nullptr);
            delete m_servers;
            m_servers = nullptr;
        }
        return;
    }
    if (m_servers)
        return;
    // a workstation without the list yet gets it here: the technicians keep it
    const QString failure = m_nucleo.conexao().OpenBranchList();
    if (!failure.isEmpty()) {
        message(Prompt::Icon::Error, u"Não foi possível abrir a lista local de servidores: "_s + failure);
        return;
    }
    m_servers = new ServersModel(this, QSqlDatabase::database(Tconexao::localConnectionName()));
    m_servers->setTable(u"Servers"_s);
    // Enter, or another row chosen, writes the row edited or inserted
    m_servers->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_servers->select();
    DBGrid1->setModel(m_servers);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (m_posting || !before.isValid() || now.row() == before.row()
                    || !m_servers->isDirty(m_servers->index(before.row(), 0)))
                    return;
                const int row = now.row(), column = now.column();
                postServers();
                DBGrid1->setCurrentIndex(m_servers->index(std::min(row, m_servers->rowCount() - 1), column));
            });
    // The list keeps no password: the connection takes a branch's from the
    // secret store (versix --set-password), never from this list, so a
    // password typed here would sit in the clear where nothing reads it.
    const QSqlRecord rec = m_servers->record();
    for (int i = 0; i < rec.count(); ++i)
        DBGrid1->setColumnHidden(i, true);
    for (const ServerColumn& c : serverColumns()) {
        const int i = rec.indexOf(c.name);
        if (i < 0)
            continue;
        DBGrid1->setColumnHidden(i, false);
        DBGrid1->setColumnWidth(i, c.width);
        m_servers->setHeaderData(i, Qt::Horizontal, c.title);
    }
    // a server's texts within the widths the list holds
    auto* delegate = new ServersDelegate(DBGrid1);
    DBGrid1->setItemDelegate(delegate);
    // Enter in a cell writes the row; Esc in the cell of a row inserted and
    // not written drops it
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
        if (!m_servers)
            return;
        if (hint == QAbstractItemDelegate::SubmitModelCache) {
            postServers();
        } else if (hint == QAbstractItemDelegate::RevertModelCache) {
            const int row = DBGrid1->currentIndex().row();
            if (row >= 0 && m_servers->headerData(row, Qt::Vertical).toString() == u"*"_s)
                dropInsertedServer(row);
        }
    });
}

void TfrmParametroSistema::dropInsertedServer(int row)
{
    // the row goes from under the grid's choice: that is no other row chosen
    // whose edits are written (the list is being changed meanwhile)
    const QScopedValueRollback<bool> posting(m_posting, true);
    m_servers->revertRow(row);
}

bool TfrmParametroSistema::postServers()
{
    if (!m_servers || !m_servers->isDirty())
        return true;
    m_posting = true;
    // the list is read again once written: the cell chosen stays chosen
    const QModelIndex at = DBGrid1->currentIndex();
    const bool written = m_servers->submitAll();
    if (written && at.isValid() && !DBGrid1->currentIndex().isValid())
        DBGrid1->setCurrentIndex(m_servers->index(std::min(at.row(), m_servers->rowCount() - 1), at.column()));
    m_posting = false;
    if (!written)
        message(Prompt::Icon::Error, u"O servidor não foi gravado: "_s + m_servers->lastError().text());
    return written;
}

bool TfrmParametroSistema::serversKey(QKeyEvent* k)
{
    if (!m_servers)
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // the row being edited or inserted is written
        postServers();
        return true;
    case Qt::Key_Insert: {
        if (!postServers())
            return true;
        const int row = m_servers->rowCount();
        m_servers->insertRow(row);
        int first = 0;
        while (first < m_servers->columnCount() && DBGrid1->isColumnHidden(first))
            ++first;
        const QModelIndex at = m_servers->index(row, first);
        DBGrid1->setCurrentIndex(at);
        DBGrid1->edit(at);
        return true;
    }
    case Qt::Key_Delete: {
        const int row = DBGrid1->currentIndex().row();
        if (row < 0)
            return true;
        // a row inserted and not written yet is only dropped
        if (m_servers->headerData(row, Qt::Vertical).toString() == u"*"_s) {
            dropInsertedServer(row);
            return true;
        }
        if (!askYesNo(u"Excluir registro?"_s))
            return true;
        m_servers->revertRow(row);
        if (!m_servers->removeRow(row) || !m_servers->submitAll())
            message(Prompt::Icon::Error, u"O servidor não foi excluído: "_s + m_servers->lastError().text());
        m_servers->select();
        const int column = std::max(0, DBGrid1->currentIndex().column());
        DBGrid1->setCurrentIndex(m_servers->index(std::min(row, m_servers->rowCount() - 1), column));
        return true;
    }
    default:
        return false;
    }
}

bool TfrmParametroSistema::eventFilter(QObject* o, QEvent* e)
{
    if (auto* limit = qobject_cast<QLineEdit*>(o); limit && m_limits.contains(limit) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            if (checkLimit(limit))
                formkeys::focusNext(this);
            return true;
        }
    }
    // (a key a cell's box passed on is the box's: the grid's keys are those
    // pressed on the grid itself)
    if (o == DBGrid1 && e->type() == QEvent::KeyPress && DBGrid1->hasFocus() && serversKey(static_cast<QKeyEvent*>(e)))
        return true;

    return QDialog::eventFilter(o, e);
}

void TfrmParametroSistema::done(int result)
{
    // the servers typed are kept whichever button closes the editor
    openServers(false);
    QDialog::done(result);
}

// ---------------------------------------------------------------- computer list

TfrmListaComputador::TfrmListaComputador(TNucleo& nucleo, QWidget* parent) : QWidget(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmListaComputador"_s);
    setWindowTitle(u"Lista de Computador"_s);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"DISPOSITIVOS"_s, this));
    bar->addStretch();
    auto button = [&](const QString& name, const QString& hint) {
        QToolButton* b = toolButton(this, name, hint);
        bar->addWidget(b);
        return b;
    };
    btnEditar = button(u"btnEditar"_s, u"Editar"_s);
    btnCopiar = button(u"btnCopiar"_s, u"Copiar Padrão"_s);
    btnExcluir = button(u"btnExcluir"_s, u"Excluir"_s);
    layout->addLayout(bar);
    grid = new QTableWidget(this);
    grid->setColumnCount(int(config::ComputerListTitles().size()));
    grid->setHorizontalHeaderLabels(config::ComputerListTitles());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    layout->addWidget(grid, 1);
    status = statusBarOf(m_nucleo, this, layout);
    resize(1000, 450);
    connect(btnEditar, &QToolButton::clicked, this, &TfrmListaComputador::btnEditarClick);
    connect(btnCopiar, &QToolButton::clicked, this, &TfrmListaComputador::btnCopiarClick);
    connect(btnExcluir, &QToolButton::clicked, this, &TfrmListaComputador::btnExcluirClick);
}

void TfrmListaComputador::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_opened) {
        m_opened = true;
        Open();
    }
}

void TfrmListaComputador::closeEvent(QCloseEvent* e)
{
    // the list stays for the whole run: closing it only minimises it
    e->ignore();
    if (QWidget* w = parentWidget(); qobject_cast<QMdiSubWindow*>(w))
        w->showMinimized();
    else
        showMinimized();
}

void TfrmListaComputador::Open()
{
    config::Workstations w(m_nucleo);
    w.DeleteDefaultComputer();
    m_rows = w.List();
    reload(config::Workstations::Locate(m_rows, nucleo::GetWorkstationName(), m_nucleo.GetTI()));
}

void TfrmListaComputador::reload(int selected)
{
    grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QStringList cells = config::ComputerListCells(m_rows[r]);
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    grid->resizeColumnsToContents();
    selectRow(m_rows.isEmpty() ? -1 : std::max(0, selected));
}

int TfrmListaComputador::currentRow() const { return grid->currentRow(); }

void TfrmListaComputador::selectRow(int row)
{
    if (row >= 0 && row < grid->rowCount())
        grid->selectRow(row);
}

void TfrmListaComputador::btnEditarClick()
{
    const int r = currentRow();
    if (r < 0)
        return;
    const config::ComputerRow row = m_rows[r];
    // the editor belongs to the main window, not to the list's sub-window:
    // the work area around the list takes Ctrl+Tab for its sub-windows, and
    // the editor's pages would not answer it
    TfrmParametroSistema editor(m_nucleo, window());
    editor.SetComputador(row.computador);
    editor.SetTI(row.ti.toInt());
    editor.SetTabela(config::kWorkstationTable);
    editor.exec();
    m_rows = config::Workstations(m_nucleo).List();
    reload(config::Workstations::LocateTerminal(m_rows, row.terminal));
    // the list in front again, Editar focused: Enter edits once more
    formkeys::bringBack(btnEditar);
}

void TfrmListaComputador::btnCopiarClick()
{
    const int r = currentRow();
    if (r < 0 || !askYesNo(config::Workstations::CopyQuestion()))
        return;
    config::Workstations w(m_nucleo);
    w.CopyTemplate(m_rows[r].computador, m_rows[r].ti);
    message(Prompt::Icon::Information, config::Workstations::CopyDone());
    m_rows = w.List();
    reload(0);
    formkeys::bringBack(btnCopiar);
}

void TfrmListaComputador::btnExcluirClick()
{
    const int r = currentRow();
    if (r < 0 || !askYesNo(config::Workstations::DeleteQuestion()))
        return;
    config::Workstations w(m_nucleo);
    w.DeleteComputer(m_rows[r].computador, m_rows[r].ti);
    m_rows = w.List();
    reload(0);
    formkeys::bringBack(btnExcluir);
}

// ---------------------------------------------------------------- function keys

TfrmFuncao::TfrmFuncao(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmFuncao"_s);
    setWindowTitle(u"Funções "_s);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(u"Teclas"_s, this);
    auto* form = new QFormLayout(group);
    const QStringList names = config::ListaFuncoesAtendimento();
    for (int k = 0; k < 12; ++k) {
        auto* c = new QComboBox(group);
        c->setObjectName(u"cbxF"_s + QString::number(k + 1));
        c->addItems(names);
        cbx[size_t(k)] = c;
        form->addRow(u"F"_s + QString::number(k + 1), c);
    }
    layout->addWidget(group);
    cmdSalvar = new QPushButton(u"&Confirmar"_s, this);
    cmdSalvar->setObjectName(u"cmdSalvar"_s);
    layout->addWidget(cmdSalvar);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        GravaTeclas();
        accept();
    });
    // Enter walks the twelve keys to Confirmar
    formkeys::EnterMovesOn(this);
}

void TfrmFuncao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const std::array<int, 12> keys = config::Workstations(m_nucleo).LoadKeys(nucleo::GetWorkstationName());
    for (int k = 0; k < 12; ++k)
        cbx[size_t(k)]->setCurrentIndex(keys[size_t(k)] < cbx[size_t(k)]->count() ? keys[size_t(k)] : -1);
}

void TfrmFuncao::GravaTeclas()
{
    std::array<int, 12> keys{};
    for (int k = 0; k < 12; ++k)
        keys[size_t(k)] = cbx[size_t(k)]->currentIndex();
    config::Workstations(m_nucleo).SaveKeys(nucleo::GetWorkstationName(), keys);
}

// ---------------------------------------------------------------- main window

TfrmMenu::TfrmMenu(TNucleo& nucleo, QWidget* parent) : QMainWindow(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmMenu"_s);
    setWindowTitle(u"Quorvel - Configuração"_s);
    auto* tools = addToolBar(u"CONFIG"_s);
    tools->setMovable(false);
    tools->addWidget(titleLabel(u"  CONFIG  "_s, tools, 6));
    tools->addWidget(new QLabel(u"2019  "_s, tools));
    auto button = [&](const QString& name, const QString& hint) {
        QToolButton* b = toolButton(tools, name, hint);
        tools->addWidget(b);
        return b;
    };
    btnPadrao = button(u"btnPadrao"_s, u"Padrão"_s);
    btnParam = button(u"btnParam"_s, u"Dispositivos"_s);
    btnFuncao = button(u"btnFuncao"_s, u"Funções"_s);
    mdi = new QMdiArea(this);
    setCentralWidget(mdi);
    auto* build = new QLabel(u"B150"_s, this);
    build->setAlignment(Qt::AlignRight);
    statusBar()->addPermanentWidget(build);
    connect(btnPadrao, &QToolButton::clicked, this, &TfrmMenu::btnPadraoClick);
    connect(btnParam, &QToolButton::clicked, this, &TfrmMenu::btnParamClick);
    connect(btnFuncao, &QToolButton::clicked, this, &TfrmMenu::btnFuncaoClick);
}

bool TfrmMenu::Start()
{
    m_nucleo.SetStartupMode(5);
    const bool connected = m_nucleo.conexao().Connect(u"Config"_s);
    if (!connected || m_nucleo.TerminationRequested()) {
        m_nucleo.RequestTermination();
        return false;
    }
    m_nucleo.GetServerDate();
    TfrmSenha login(m_nucleo, this);
    login.exec();
    if (!login.accepted()) {
        m_nucleo.RequestTermination();
        return false;
    }
    return true;
}

void TfrmMenu::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        checkForUpdate(m_nucleo, this);
}

void TfrmMenu::btnPadraoClick()
{
    if (!m_nucleo.conexao().TableExists(config::kTemplateTable))
        computers::ComputerRegistration(m_nucleo, config::kTemplateTable);
    TfrmParametroSistema editor(m_nucleo, this);
    editor.SetComputador(config::kTemplateComputer);
    editor.SetTI(1);
    editor.SetTabela(config::kTemplateTable);
    editor.exec();
    formkeys::bringBack(btnPadrao);
}

void TfrmMenu::btnParamClick()
{
    if (!m_nucleo.conexao().TableExists(config::kTemplateTable)) {
        message(Prompt::Icon::Warning, u"PRIMEIRO CRIAR O PADRÃO"_s);
        return;
    }
    if (m_lista && m_listaWindow) {
        m_listaWindow->showNormal();
        m_listaWindow->raise();
        m_listaWindow->setEnabled(true);
        mdi->setActiveSubWindow(m_listaWindow);
        return;
    }
    m_lista = new TfrmListaComputador(m_nucleo);
    m_listaWindow = mdi->addSubWindow(m_lista);
    m_listaWindow->show();
}

void TfrmMenu::btnFuncaoClick()
{
    TfrmFuncao dlg(m_nucleo, this);
    dlg.exec();
    formkeys::bringBack(btnFuncao);
}

} // namespace configui
