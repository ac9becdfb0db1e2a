// The required boxes of every register the back office's menu opens, found
// the way a new shop finds them: Novo on a new database, Confirmar, and the
// box the refusal leads to is typed in, until the record saves; each
// refusal names its box by the label it is read by, unless the register's
// own text names it otherwise (listed with it). Then each of
// those boxes is left empty alone: Confirmar refuses with the same text, the
// box's page shown and the focus in it, and nothing is saved; so is each box
// Novo fills with a default, emptied alone, unless the record saves without
// it. Enter from the
// first box of a keyed record passes every one of them before it reaches
// Confirmar. Each check on SQLite and PostgreSQL, at 1366 x 768.

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "core/TextFold.h"
#include "core/ui/FormKeys.h"
#include "core/ui/TextBoxGuard.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Screens.h"
#include "schema/procedures/Procedures.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `open` and, once a new modal window is in front, `drive` on it; the
// window is closed afterwards if `drive` left it open. Nested calls drive the
// windows opened from a driven one. True when a window was driven.
bool withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& drive)
{
    const QPointer<QWidget> before(QApplication::activeModalWidget());
    bool driven = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (driven || !modal || modal == before)
            return;
        driven = true;
        timer.stop();
        const QPointer<QWidget> window(modal);
        drive(modal);
        if (window && window->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(window.data()))
                d->reject();
            else
                window->close();
        }
    });
    timer.start();
    open();
    timer.stop();
    return driven;
}

QString plain(const QAbstractButton* b)
{
    return textfold::fold(b->text().remove(u'&')).trimmed().toUpper();
}

QString named(const QWidget* w)
{
    return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) : u"(none)"_s;
}

// The shown, enabled button of `scope` with one of the captions.
QAbstractButton* buttonOf(QWidget* scope, const QStringList& captions)
{
    for (const QString& caption : captions)
        for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
            if (b->isVisible() && plain(b) == caption)
                return b;
    return nullptr;
}

// The box a focused control belongs to (the line of an editable list or of
// a spin box is its box).
QWidget* boxOf(QWidget* w)
{
    if (w && w->parentWidget() && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

bool isBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Nothing typed or chosen in the box (a mask's or a money box's zeros are
// nothing).
bool emptyBox(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return inputboxes::stored(e).trimmed().isEmpty() || e->text().remove(QRegularExpression(u"[0,.\\s/()\\-]"_s)).isEmpty();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex() < 0 || c->currentText().trimmed().isEmpty();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text().remove(QRegularExpression(u"[0,.\\s/]"_s)).isEmpty();
    return false;
}

// The check digits of a CPF (9 digits) or a CNPJ (12 digits) appended.
QString withCheckDigits(QString digits)
{
    const bool cnpj = digits.size() == 12;
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        for (int i = 0; i < digits.size(); ++i) {
            const int weight = cnpj ? (digits.size() + 1 - i <= 9 ? digits.size() + 1 - i : digits.size() - 7 - i)
                                    : digits.size() + 1 - i;
            sum += digits.at(i).digitValue() * weight;
        }
        const int rest = sum % 11;
        digits += QChar(u'0' + (rest < 2 ? 0 : 11 - rest));
    }
    return digits;
}

// What may be typed in a text box, in the order tried; `round` makes each
// record's names and documents its own.
QStringList textCandidates(const QLineEdit* e, int round)
{
    const QString letter(QChar(u'A' + round));
    const QStringList words{u"TESTE "_s + letter,
                            u"teste"_s + letter.toLower() + u"@loja.com.br"_s,
                            u"ISENTO"_s,
                            u"S"_s,
                            u"C"_s};
    const QStringList digits{withCheckDigits(QString::number(529982247 - round * 1111).rightJustified(9, u'0')),
                             withCheckDigits(QString::number(11222333 + round).rightJustified(8, u'0') + u"0001"_s),
                             u"61091000"_s,   // an NCM (cotton T-shirts)
                             u"01012020"_s,
                             u"30160011"_s,
                             u"3133334444"_s,
                             u"10,00"_s,
                             u"%1"_s.arg(round + 1)};
    if (!e->inputMask().isEmpty() || e->validator())
        return digits + words;
    if (e->objectName().contains(u"mail"_s, Qt::CaseInsensitive))
        return QStringList{words.at(1), words.at(0)} + digits;
    return words + digits;
}

int nonEmptyItems(const QComboBox* c)
{
    int n = 0;
    for (int i = 0; i < c->count(); ++i)
        n += !c->itemText(i).trimmed().isEmpty();
    return n;
}

// How many values the box may be given.
int candidateCount(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return std::min(nonEmptyItems(c), 3);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return int(textCandidates(e, 0).size());
    return qobject_cast<QAbstractSpinBox*>(box) ? 2 : 0;
}

// Gives the box its value number `which` from the keyboard: typed over
// what it holds, or the list's item reached by the arrow keys.
void keyIn(QWidget* box, int which, int round)
{
    QCoreApplication::processEvents();   // (the program's loop runs between keys)
    formkeys::focusField(box);
    if (auto* c = qobject_cast<QComboBox*>(box)) {
        int target = -1;
        for (int i = 0, n = 0; i < c->count(); ++i)
            if (!c->itemText(i).trimmed().isEmpty() && n++ == which) {
                target = i;
                break;
            }
        for (int guard = 0; target >= 0 && c->currentIndex() != target && guard < c->count() + 1; ++guard)
            QTest::keyClick(box, c->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        QTest::keyClicks(box, textCandidates(e, round).at(which));
    else
        QTest::keyClicks(box, which == 0 ? u"01012020"_s : u"1"_s);
}

// A register the menu opens: how it is opened (its caption, the menu entry,
// the page of the window it is on) and the table its records go to.
struct Register {
    const char* caption;
    const char* table;
    // opens the register and runs the check on it (the window, or its page)
    std::function<void(const std::function<void(QWidget*)>&)> open;
    // why the register cannot meet the checks, or its Enter walk; null
    // when it does
    const char* cannot = nullptr;
    const char* enterCannot = nullptr;
};

// The refusals of a required box that do not name it by its label: the
// register's own texts, which name the field by another name or, the
// focus in the box telling which, by none.
const struct {
    const char* caption;
    const char* box;
    const char* reason;
} kNamedOtherwise[] = {
    {"Clientes (escola)", "cbEscolarGrauEnsino", "\"O CAMPO GRAU\": the grade is the Ensino"},
    {"Fabricantes", "edtRazsoc", "\"O CAMPO NOME DO FABRICANTE\": the manufacturer's name is its Razão Social"},
    {"Fornecedores", "txtrs", "\"O CAMPO NOME\": the supplier's name is its Razão Social"},
    {"Clientes", "txtEndereco", "\"O CAMPO ENDEREÇO\" of the box labelled Logradouro"},
    {"Cargos", "txtDESCAR", "\"Desccrição do Cargo\", spelt so"},
    {"Funcionários", "txtDESCAR", "the role's register opened from the employee's, \"Desccrição do Cargo\""},
    {"Pagamentos", "edtParcelas", "\"Valor de Parcela\""},
    {"Pagamentos", "edtIntervalo", "\"Valor da CArência\": the interval is the grace period"},
    {"CFOP", "edtTipo", "\"VALOR INVÁLIDO!!!\" and the two values E/S takes"},
    {"CFOP", "edtCFOP", "\"INFORME O CÓDIGO!\": the CFOP is the code"},
    {"Produtos", "MARCA", "\"PREENCHIMENTO DE CAMPO OBRIGATÓRIO\", the focus shows which"},
    {"Produtos", "DEPARTAMENTO", "\"PREENCHIMENTO DE CAMPO OBRIGATÓRIO\", the focus shows which"},
    {"Produtos", "SEÇÃO", "\"PREENCHIMENTO DE CAMPO OBRIGATÓRIO\", the focus shows which"},
    {"Produtos", "BC(%)", "\"VALOR NÚMERICO INVÁLIDO\" of any number box left without a number, the focus shows which"},
    {"Produtos", "CUSTO", "\"VALOR DE COMPRA INVÁLIDO\": the cost is the purchase price"},
    {"Produtos", "VAREJO", "\"VALOR DE VENDA INVÁLIDO\": the retail price is the sale price"},
    {"Usuários", "edtLogin", "\"NOME DE USUÁRIO INVÁLIDO\": the login is the user's name"},
    {"Plano de Contas", "edCD", "\"a Natureza desta conta\": (C)redora or (D)evedora"},
    {"Plano de Contas", "edDescricao", "\"ESTE CAMPO NÃO PERMITE VALORES EM BRANCO\", the focus shows which"},
    {"Históricos de Lançamento", "edHistorico", "\"ESTE CAMPO NÃO PERMITE VALORES EM BRANCO\", the focus shows which"},
};

bool namedOtherwise(const QString& caption, const QString& box)
{
    for (const auto& n : kNamedOtherwise)
        if (caption == QString::fromUtf8(n.caption) && box == QString::fromUtf8(n.box))
            return true;
    return false;
}

// Whether a refusal names the box by its label: a word of the label in it,
// accents and case aside.
bool namesTheBox(const QString& refusal, const QString& label)
{
    const QString text = textfold::fold(refusal).toUpper();
    static const QRegularExpression words(u"[^A-Z0-9]+"_s);
    const QString folded = textfold::fold(label).toUpper();
    // (its words, and its letters together: E-mail is EMAIL)
    QStringList candidates = folded.split(words, Qt::SkipEmptyParts);
    candidates.append(QString(folded).remove(words));
    for (const QString& word : std::as_const(candidates))
        if (word.size() >= 2 && QRegularExpression(u"\\b"_s + QRegularExpression::escape(word) + u"\\b"_s).match(text).hasMatch())
            return true;
    return false;
}

} // namespace

class RequiredBoxes : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
        schema::procedures::installCaller();
        coreui::installLook();
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->dispatcher().startProgram = [](const QString&, const QStringList&) { return true; };
        m_menu->dispatcher().openDocument = [](const QString&) { return true; };
        m_menu->refreshAvailability();
        logIn(u"000"_s, u"ANA"_s);
        nucleo().SetUserName(u"ANA"_s);
        m_menu->ShowMaximised();
        QCoreApplication::processEvents();
        // every question (Cancelar's discard among them) answered Yes
        responder->yesToAll();
    }

    // The window opened from the menu entry `tag`, checked on it.
    std::function<void(const std::function<void(QWidget*)>&)> fromMenu(int tag)
    {
        return [this, tag](const std::function<void(QWidget*)>& check) {
            QAction* a = m_menu->menuAction(tag);
            ASSERT_TRUE(a && a->isEnabled()) << tag;
            m_menu->activateWindow();
            EXPECT_TRUE(withModal([a] { a->trigger(); }, check)) << tag;
        };
    }

    // A page of the auxiliary registers, chosen by its tab.
    std::function<void(const std::function<void(QWidget*)>&)> auxiliaryPage(const QString& tab)
    {
        return [this, tab](const std::function<void(QWidget*)>& check) {
            fromMenu(1010)([&](QWidget* w) {
                auto* pages = w->findChild<QTabWidget*>();
                ASSERT_TRUE(pages);
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->tabText(i).remove(u'&') == tab)
                        pages->setCurrentIndex(i);
                ASSERT_EQ(pages->tabText(pages->currentIndex()).remove(u'&'), tab);
                check(pages->currentWidget());
            });
        };
    }

    // The window a key on its list (named, else the window's grid) opens,
    // from a window of the menu.
    std::function<void(const std::function<void(QWidget*)>&)> byKeyFrom(int tag, Qt::Key key, const QString& list)
    {
        return [this, tag, key, list](const std::function<void(QWidget*)>& check) {
            fromMenu(tag)([&](QWidget* w) {
                QWidget* grid = list.isEmpty() ? w->findChild<QTableView*>() : w->findChild<QWidget*>(list);
                ASSERT_TRUE(grid) << list.toStdString();
                formkeys::focusField(grid);
                EXPECT_TRUE(withModal([&] { QTest::keyClick(grid, key); }, check)) << tag;
            });
        };
    }

    // The profile editor, from Novo of the profile list the user list's F4
    // opens.
    std::function<void(const std::function<void(QWidget*)>&)> profiles()
    {
        return [this](const std::function<void(QWidget*)>& check) {
            byKeyFrom(99001, Qt::Key_F4, u"grdTabelaLista"_s)([&](QWidget* list) {
                QAbstractButton* novo = buttonOf(list, {u"NOVO"_s});
                ASSERT_TRUE(novo);
                EXPECT_TRUE(withModal([novo] { novo->click(); }, check));
            });
        };
    }

    // The user form, from Insert in the user list; the password dialog the
    // list opens once the form saved its user is left (F3 sets it later).
    std::function<void(const std::function<void(QWidget*)>&)> users()
    {
        return [this](const std::function<void(QWidget*)>& check) {
            QTimer left;
            left.setInterval(10);
            QObject::connect(&left, &QTimer::timeout, [] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (d && d->objectName() == u"frmSenha"_s)
                    d->reject();
            });
            left.start();
            byKeyFrom(99001, Qt::Key_Insert, u"grdTabelaLista"_s)(check);
        };
    }

    // The accountant register, from the "..." of the company register.
    std::function<void(const std::function<void(QWidget*)>&)> accountants()
    {
        return [this](const std::function<void(QWidget*)>& check) {
            fromMenu(1001)([&](QWidget* w) {
                auto* picker = w->findChild<QAbstractButton*>(u"btnContabilista"_s);
                ASSERT_TRUE(picker);
                if (!picker->isEnabled())
                    if (QAbstractButton* novo = buttonOf(w, {u"NOVO"_s}))
                        novo->click();
                EXPECT_TRUE(withModal([picker] { picker->click(); }, check));
            });
        };
    }

    // The customer register of the form kind the parameter
    // WJXClienteTipoCadastro chooses, from the menu.
    std::function<void(const std::function<void(QWidget*)>&)> customerForm(int kind)
    {
        return [this, kind](const std::function<void(QWidget*)>& check) {
            setParameter(u"WJXClienteTipoCadastro"_s, kind);
            fromMenu(2001)(check);
            setParameter(u"WJXClienteTipoCadastro"_s, 0);
        };
    }

    // The product register, from Ins on the products list.
    std::function<void(const std::function<void(QWidget*)>&)> products()
    {
        return [this](const std::function<void(QWidget*)>& check) {
            QAction* a = m_menu->menuAction(1005);
            ASSERT_TRUE(a && a->isEnabled());
            a->trigger();
            auto* list = qobject_cast<TfrmListaProdutos*>(m_menu->dispatcher().singleList(1005));
            ASSERT_TRUE(list);
            EXPECT_TRUE(withModal([list] { QTest::keyClick(list->grid(), Qt::Key_Insert); }, check));
            list->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
    }

    // A box keyed into a new record: one its save refuses empty (required),
    // or one the list of a required box waits for (its state before its
    // city); the value that was taken.
    struct Keyed {
        QPointer<QWidget> box;
        QString name, text;
        int value = 0;
        bool required = true;
    };

    // Novo as the window starts a record; where the focus went.
    static QWidget* novo(QWidget* scope)
    {
        if (QAbstractButton* b = buttonOf(scope, {u"NOVO"_s}); b && b->isEnabled())
            b->click();
        QCoreApplication::processEvents();
        return boxOf(QApplication::focusWidget());
    }

    // Confirmar pressed; the refusals shown (questions answered are none).
    QStringList confirm(QWidget* scope, QString* problem)
    {
        QAbstractButton* b = buttonOf(scope, {u"CONFIRMAR"_s, u"SALVAR"_s, u"GRAVAR"_s});
        if (!b || !b->isEnabled()) {
            *problem = b ? u"Confirmar disabled, the record left"_s : u"no Confirmar"_s;
            return {};
        }
        // pressed as the keyboard does: the focus on it, then Enter
        QCoreApplication::processEvents();
        formkeys::focusField(b);
        responder->clear();
        QTest::keyClick(b, Qt::Key_Return);
        QCoreApplication::processEvents();
        return refusals();
    }

    QStringList refusals()
    {
        QStringList out;
        for (const Prompt& p : responder->shown())
            if (p.icon != Prompt::Icon::Question && (p.buttons == Prompt::Buttons::Ok || p.buttons == Prompt::Buttons::Cancel))
                out << p.text;
        return out;
    }

    // Keys a new record into the register on `scope` as its refusals lead:
    // Confirmar, and the box the focus is put in typed in (a value after
    // another until one is taken), until the record saves. A list still
    // empty is filled first: a list with a "..." has a record keyed into the
    // register F4 opens, another the box before it chosen. Empty when saved;
    // else what went wrong.
    // A refusal that names its box neither by its label nor as listed
    // above goes to `problems`, under the register's `caption`.
    QString keyARecord(QWidget* scope, QList<Keyed>& keyed, int depth, const QString& caption, QStringList* problems)
    {
        QString problem;
        for (int step = 0; step < 80; ++step) {
            const QStringList refused = confirm(scope, &problem);
            if (!problem.isEmpty())
                return problem;
            if (refused.isEmpty())
                return {};
            // (a register that shows every refusal in turn leaves the focus
            // in the box of the last)
            const QString text = refused.last();
            QWidget* at = boxOf(QApplication::focusWidget());
            if (!at || !scope->isAncestorOf(at) || !isBox(at) || !at->isVisible())
                return u"refused \""_s + text + u"\" with the focus on "_s + named(at) + (at && !at->isVisible() ? u" (not shown)"_s : QString());
            if (at->objectName().isEmpty())
                return u"refused \""_s + text + u"\" in a box without a name ("_s + QString::fromLatin1(at->metaObject()->className()) + u")"_s;
            auto known = std::find_if(keyed.begin(), keyed.end(), [&](const Keyed& k) { return k.box == at; });
            if (known == keyed.end()) {
                if (!emptyBox(at))
                    return u"refused \""_s + text + u"\" with the focus on "_s + named(at) + u", a box not empty"_s;
                if (candidateCount(at) == 0) {
                    QAbstractButton* picker = formkeys::pickerOf(at);
                    if (picker && depth == 0) {
                        // the list's register, opened by F4 from the box
                        QString inner;
                        const bool opened = withModal([at] { formkeys::focusField(at); QTest::keyClick(at, Qt::Key_F4); },
                                                      [&](QWidget* w) {
                                                          QList<Keyed> theirs;
                                                          novo(w);
                                                          inner = keyARecord(w, theirs, depth + 1, caption, problems);
                                                      });
                        if (!opened || !inner.isEmpty())
                            return u"refused \""_s + text + u"\" in "_s + named(at) + u", whose F4 "_s
                                   + (opened ? u"register: "_s + inner : u"opens nothing"_s);
                    } else if (QWidget* before = emptyBoxBefore(scope, at)) {
                        keyed.append({before, named(before), QString(), 0, false});
                        keyIn(before, 0, 0);
                        continue;
                    }
                    if (candidateCount(at) == 0)
                        return u"refused \""_s + text + u"\" in "_s + named(at) + u", which cannot be filled"_s;
                }
                // the refusal names the box by its label (or the register
                // names it otherwise, listed above); the system's own
                // refusals of the box (a date, an amount, a text too long)
                // name it by that label
                const QString label = coreui::boxCaption(at);
                if (label.isEmpty())
                    problems->append(named(at) + u": a required box read by no label"_s);
                else if (!namesTheBox(text, label) && !namedOtherwise(caption, named(at)))
                    problems->append(named(at) + u": refused \""_s + text + u"\", which does not name "_s + label);
                keyed.append({at, named(at), text, 0, true});
                known = keyed.end() - 1;
            } else if (++known->value >= candidateCount(at)) {
                return u"no value typed in "_s + known->name + u" is taken: \""_s + text + u"\""_s;
            } else if (!known->required) {
                known->required = true;
                known->text = text;
            }
            keyIn(at, known->value, 0);
        }
        return u"no end of refusals"_s;
    }

    // The nearest list before `box` in the window's order that may be
    // chosen and is not: the box `box`'s list waits for.
    static QWidget* emptyBoxBefore(QWidget* scope, QWidget* box)
    {
        QWidget* found = nullptr;
        for (QWidget* c = scope->window()->nextInFocusChain(); c && c != box && c != scope->window(); c = c->nextInFocusChain())
            if (auto* list = qobject_cast<QComboBox*>(c); list && scope->isAncestorOf(list) && list->isEnabled() && emptyBox(list)
                                                          && candidateCount(list) > 0)
                found = list;
        return found;
    }

    // Empties a box from the keyboard; false when the keys cannot (a list
    // without a blank item).
    static bool emptyByKeys(QWidget* box)
    {
        formkeys::focusField(box);
        if (auto* c = qobject_cast<QComboBox*>(box); c && !c->isEditable()) {
            int blank = -1;
            for (int i = 0; i < c->count() && blank < 0; ++i)
                if (c->itemText(i).trimmed().isEmpty())
                    blank = i;
            for (int guard = 0; blank >= 0 && c->currentIndex() != blank && guard <= c->count(); ++guard)
                QTest::keyClick(box, c->currentIndex() < blank ? Qt::Key_Down : Qt::Key_Up);
            return blank >= 0;
        }
        QWidget* line = box;
        if (auto* c = qobject_cast<QComboBox*>(box))
            line = c->lineEdit();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Delete);
        return true;
    }

    // Checks one register; its problems, one a line.
    QStringList check(const Register& r)
    {
        const QString caption = QString::fromUtf8(r.caption);
        const QString table = QString::fromLatin1(r.table);
        const auto count = [&] { return value(u"SELECT COUNT(*) FROM "_s + table).toInt(); };
        QStringList problems;
        const auto problem = [&](const QString& p) { problems << caption + u": "_s + p; };
        QList<Keyed> keyed;
        // the boxes of the window opened anew, and the record keyed again
        // (its names and documents its own) but for box `except`
        const auto fill = [&](QWidget* scope, int round, int except) {
            for (Keyed& k : keyed)
                k.box = scope->window()->findChild<QWidget*>(k.name);
            // in the window's reading order, as a user keys them: a list
            // another one's choice fills comes after it
            QHash<const QWidget*, int> place;
            int n = 0;
            for (QWidget* c = scope->window()->nextInFocusChain(); c && c != scope->window() && n < 10000; c = c->nextInFocusChain())
                place.insert(boxOf(c), n++);
            QList<int> order;
            for (int i = 0; i < keyed.size(); ++i)
                if (i != except && keyed.at(i).box)
                    order << i;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return place.value(keyed.at(a).box.data(), n) < place.value(keyed.at(b).box.data(), n);
            });
            for (int i : std::as_const(order))
                keyIn(keyed.at(i).box, keyed.at(i).value, round);
        };

        // Novo, Confirmar, and the box refused typed in, until it saves
        int before = count();
        QStringList prefilled;   // the boxes Novo fills (a default)
        r.open([&](QWidget* scope) {
            novo(scope);
            for (QWidget* w : scope->findChildren<QWidget*>()) {
                auto* line = qobject_cast<QLineEdit*>(w);
                if (isBox(w) && boxOf(w) == w && !w->objectName().isEmpty() && w->isEnabled() && !(line && line->isReadOnly())
                    && !emptyBox(w) && !prefilled.contains(w->objectName()))
                    prefilled << w->objectName();
            }
            QStringList unnamed;
            if (const QString p = keyARecord(scope, keyed, 0, caption, &unnamed); !p.isEmpty())
                problem(p);
            else if (count() != before + 1)
                problem(u"Confirmar neither saved nor refused, after "_s + QString::number(keyed.size()) + u" boxes"_s);
            for (const QString& u : std::as_const(unnamed))
                problem(u);
        });
        if (!problems.isEmpty())
            return problems;
        if (keyed.isEmpty())
            problem(u"saved with nothing typed"_s);

        // each required box empty alone: its refusal, its page, the focus in it
        for (int i = 0; i < keyed.size(); ++i) {
            if (!keyed.at(i).required)
                continue;
            const QString name = keyed.at(i).name;
            before = count();
            r.open([&](QWidget* scope) {
                novo(scope);
                fill(scope, i + 1, i);
                QWidget* box = keyed.at(i).box;
                if (!box) {
                    problem(name + u" not found"_s);
                    return;
                }
                if (!emptyBox(box) && !emptyByKeys(box))
                    return;   // a list that always holds one of its items
                QString p;
                const QString text = confirm(scope, &p).join(u" | "_s);
                QWidget* at = boxOf(QApplication::focusWidget());
                if (text != keyed.at(i).text)
                    problem(name + u" empty: refused \""_s + text + u"\", not \""_s + keyed.at(i).text + u"\""_s);
                if (at != box)
                    problem(name + u" empty: the focus on "_s + named(at));
                else if (!at->isVisible())
                    problem(name + u" empty: its page not shown"_s);
            });
            if (count() != before)
                problem(name + u" empty: saved"_s);
        }

        // each box Novo fills emptied alone: the record saves without it,
        // or it is refused as an empty required box is
        for (int j = 0; j < prefilled.size(); ++j) {
            const QString name = prefilled.at(j);
            before = count();
            bool refused = false;
            r.open([&](QWidget* scope) {
                novo(scope);
                fill(scope, int(keyed.size()) + 2 + j, -1);
                QWidget* box = scope->window()->findChild<QWidget*>(name);
                if (!box || !box->isEnabled() || (!emptyBox(box) && !emptyByKeys(box)) || !emptyBox(box))
                    return;   // (a list that always holds one of its items)
                QString p;
                const QString text = confirm(scope, &p).join(u" | "_s);
                if (text.isEmpty())
                    return;
                refused = true;
                QWidget* at = boxOf(QApplication::focusWidget());
                if (at != box)
                    problem(name + u" emptied: refused \""_s + text + u"\" with the focus on "_s + named(at));
                else if (!at->isVisible())
                    problem(name + u" emptied: its page not shown"_s);
                else if (!namesTheBox(text, coreui::boxCaption(at)) && !namedOtherwise(caption, name))
                    problem(name + u" emptied: refused \""_s + text + u"\", which does not name "_s + coreui::boxCaption(at));
            });
            if (refused && count() != before)
                problem(name + u" emptied: refused, and saved"_s);
        }

        // Enter from the first box of a keyed record: every required box
        // before Confirmar
        before = count();
        r.open([&](QWidget* scope) {
            QWidget* start = novo(scope);
            fill(scope, int(keyed.size()) + 1, -1);
            QAbstractButton* confirmar = buttonOf(scope, {u"CONFIRMAR"_s, u"SALVAR"_s, u"GRAVAR"_s});
            if (!start || !scope->isAncestorOf(start)) {
                problem(u"after Novo the focus is on "_s + named(start));
                return;
            }
            formkeys::focusField(start);
            QStringList walked{named(start)};
            // a box whose Enter refuses what it holds is typed in again, a
            // value after another, as the operator corrects it
            QHash<QWidget*, int> retyped;
            for (int i = 0; i < 1000 && QApplication::focusWidget() != confirmar; ++i) {
                QWidget* at = QApplication::focusWidget();
                if (auto* b = qobject_cast<QAbstractButton*>(at); b && !qobject_cast<QCheckBox*>(b) && !b->inherits("QRadioButton")) {
                    problem(u"Enter reached the button \""_s + b->text().remove(u'&') + u"\" after "_s + walked.join(u" "_s));
                    return;
                }
                if (!at)
                    break;
                responder->clear();
                QTest::keyClick(at, Qt::Key_Return);
                QCoreApplication::processEvents();
                const QStringList refused = refusals();
                QWidget* now = boxOf(QApplication::focusWidget());
                // (a notice that leaves the focus moving on, the postal-code
                // service's late answer among them, is no refusal)
                if (!refused.isEmpty() && now == boxOf(at) && isBox(now)) {
                    const int next = retyped.value(now, -1) + 1;
                    if (next >= candidateCount(now)) {
                        problem(u"Enter in "_s + named(now) + u" takes no value typed: \""_s + refused.join(u" | "_s) + u"\""_s);
                        return;
                    }
                    retyped[now] = next;
                    keyIn(now, next, int(keyed.size()) + 1);
                    continue;
                }
                walked << named(now);
            }
            if (r.enterCannot)
                return;
            if (QApplication::focusWidget() != confirmar)
                problem(u"Enter did not reach Confirmar: "_s + walked.join(u" "_s));
            else
                for (const Keyed& k : keyed)
                    if (k.required && !walked.contains(k.name))
                        problem(u"Enter reached Confirmar before "_s + k.name + u": "_s + walked.join(u" "_s));
        });
        if (count() != before)
            problem(u"the Enter walk saved"_s);
        return problems;
    }
};

// One row a register of the menu; a register that cannot meet the checks
// is listed below with its reason.
TEST_F(RequiredBoxes, EachRequiredBoxEmptyAloneIsRefusedInItsBox)
{
    sql(u"INSERT INTO Empresas (Codemp, Razsoc, Nomfan) VALUES ('0001', 'LOJA CENTRO LTDA', 'LOJA CENTRO')"_s);
    const Register registers[] = {
        {"Estabelecimentos", "Empresas", fromMenu(1001)},
        {"Fabricantes", "Fornecedor", fromMenu(1002)},
        {"Fornecedores", "tbDistribuidor", fromMenu(1003)},
        {"Transportadoras", "Transportadora", fromMenu(1004)},
        {"Clientes", "Clientes", fromMenu(2001)},
        {"Clientes (cadastro reduzido)", "Clientes", customerForm(1),
         "its Confirmar checks no box: the reduced register stores what is typed, as its rule says"},
        {"Clientes (escola)", "Clientes", customerForm(2)},
        {"Funcionários", "tbFuncionarios", fromMenu(2002), nullptr,
         "Enter in its e-mail box goes to Confirmar, before the role and the store on \"Profissional\" (its own rule)"},
        {"Cargos", "cCargo", fromMenu(2003)},
        {"Bancos", "Bancos", fromMenu(3001),
         "its Confirmar ends the record whatever it refuses (the blank name's warning included), as the bank register always did"},
        {"Departamentos", "Segmento", auxiliaryPage(u"Departamentos"_s)},
        {"Seções", "Grupos", auxiliaryPage(u"Seções"_s)},
        {"Tipo Pagamento", "Tipcrd", auxiliaryPage(u"Tipo Pagamento"_s)},
        {"Pagamentos", "Operac", auxiliaryPage(u"Pagamentos"_s)},
        {"CFOP", "Natureza", auxiliaryPage(u"CFOP"_s)},
        {"Tabela de Preços", "tbTabelaPreco", auxiliaryPage(u"Tabela de Preços"_s),
         "keyed in its grid, without Novo and Confirmar, and nothing of a row refused (a blank margin is 0)"},
        {"Cidades", "tbMunicipio", auxiliaryPage(u"Cidades"_s), "a list of the municipalities to read, nothing keyed"},
        {"Contabilistas", "tbContabilista", accountants()},
        {"Produtos", "Prodto", products()},
        {"Usuários", "Senhas", users()},
        {"Perfis de Usuários", "tbPerfilUsuarios", profiles()},
        {"Plano de Contas", "tbPlanoContas", byKeyFrom(3002, Qt::Key_Insert, QString())},
        {"Históricos de Lançamento", "tbMovHistoricos", byKeyFrom(3007, Qt::Key_Insert, QString())},
        {"Campanhas de Venda", "tbCampanha", byKeyFrom(2006, Qt::Key_Insert, QString()),
         "no box is required: its Salvar stores the header as typed, and the products and prices are written as they are keyed"},
    };
    QStringList problems;
    for (const Register& r : registers) {
        SCOPED_TRACE(r.caption);
        if (!r.cannot)
            problems << check(r);
    }
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}
