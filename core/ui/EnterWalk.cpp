#include "core/ui/EnterWalk.h"

#include "core/Prompt.h"
#include "core/TextFold.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

// The keyboard's way in: the application's shortcuts see a key before the
// focused control does.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace formkeys {

namespace {

// The boxes whose Enter their window gives a rule of its own, with the
// rule: the window's class, the box's name ("*": every box of the window).
struct OwnEnter {
    const char* window;
    const char* box;
    const char* rule;
    // the box refuses its empty value with no message, the focus kept in
    // it (its window's rule): the walk presses Enter there as in any box,
    // and a stay is that refusal, answered as a person does, the box given
    // a value
    bool refusesEmpty = false;
};

const OwnEnter kOwnEnter[] = {
    // the technician's login
    {"configui::TfrmSenha", "txtSenha", "Enter in the password field validates the login"},
    // the registers whose last box of the record sends Enter to Confirmar
    {"TfrmClienteVAREJO", "txtAno", "Enter in the year of the birthday moves to Confirmar"},
    {"TfrmClienteTDM", "txtAno", "Enter in the year of the birthday moves to Confirmar"},
    {"Tfrmcadfuncionarios", "TXTEMAIL", "Enter in the e-mail box moves to Confirmar"},
    {"Tfrmfornecedores", "txtRepresentante", "Enter in the representative box moves to Confirmar"},
    {"Tfrmcadauxiliares", "edtVlrComissao", "Enter in the department's commission moves to Confirmar"},
    // the customer register: its agreement terms' two check boxes go on to
    // the next tab; its search box stays for the next search
    {"TfrmClienteVAREJO", "chkDescAuto", "Enter on the agreement's automatic discount moves to the next tab"},
    {"TfrmClienteVAREJO", "chkPedAutorizacao", "Enter on the agreement's authorisation moves to the next tab"},
    {"TfrmClienteVAREJO", "txtPesquisa", "Enter in the search box runs the search, the focus staying for the next one"},
    // the detailed product search: its three check boxes run the search,
    // the focus going to the grid of products found
    {"TfrmPesquisa", "cbNegativos", "Enter on a check box runs the search, the focus to the grid"},
    {"TfrmPesquisa", "cbZerados", "Enter on a check box runs the search, the focus to the grid"},
    {"TfrmPesquisa", "cbPositivos", "Enter on a check box runs the search, the focus to the grid"},
    // the school lists: Enter in the school box searches the schools
    {"TfrmDlgPrnListaEscolar", "txtEscola", "Enter in the school box searches the schools"},
    // the till's daily summary: Enter in the till box runs it and selects
    // the start date again
    {"TfrmResumoCaixaDia", "edtCaixa", "Enter in the till box runs the summary and selects the start date"},
    // the touch attendance's list of items to replenish: Enter in a filter
    // box refreshes the list, the focus back on the start date
    {"TfrmRankProdutos", "edtLoja", "Enter in a filter box refreshes the list"},
    {"TfrmRankProdutos", "edtCaixa", "Enter in a filter box refreshes the list"},
    {"TfrmRankProdutos", "edHIni", "Enter in a filter box refreshes the list"},
    {"TfrmRankProdutos", "edHFim", "Enter in a filter box refreshes the list"},
    // the touch attendance's search: Enter in its box goes to its Search
    {"TfrmPesquisa", "txtPesq", "Enter in the search box moves to the Search button"},
    // the price adjustment: Enter in a filter box runs the preview
    {"TFrmReajustaPrecos", "txtLinha", "Enter in a filter box runs the preview search"},
    {"TFrmReajustaPrecos", "txtMarca", "Enter in a filter box runs the preview search"},
    {"TFrmReajustaPrecos", "txtDepto", "Enter in a filter box runs the preview search"},
    {"TFrmReajustaPrecos", "txtSetor", "Enter in a filter box runs the preview search"},
    {"TFrmReajustaPrecos", "TxtRef", "Enter in a filter box runs the preview search"},
    // the list of documents: the payment box's Enter refreshes every page
    // and takes the focus back to the start date
    {"TfrmListaNotas", "edOperacao", "Enter in the payment box refreshes every page and moves to the start date"},
    // the income statement: Enter in the month box opens the month's statement
    {"TfrmDRE", "cbMes", "Enter in the month box opens the statement"},
    // the system's file dialog (an import's file asked) keeps Qt's own keys:
    // Enter opens the folder or the file typed
    {"QFileDialog", "*", "the file dialog's own keys: Enter opens the folder or the file typed"},
    // the print preview (Qt's own window): Enter in the zoom or in the page
    // number applies it
    {"reportui::ReportPreview", "*", "the print preview's own keys: Enter in the zoom or the page number applies it"},
    // the stock count: the number's Enter opens the inventory and goes to
    // the code of the readings; the base inventory and the quantity (F1)
    // each go to the code; the code's Enter counts the reading and stays
    // for the next code
    {"TfrmContaProdutos", "cbInvAnterior", "Enter in the base inventory moves to the code of the readings"},
    {"TfrmContaProdutos", "edQtd", "Enter in the quantity (F1) moves to the code it counts"},
    {"TfrmContaProdutos", "edCodigo", "Enter in the code counts the reading, the focus staying for the next code"},
    // the transfers' export (a plain dialog of its program): Enter in the
    // folder goes to the list of the stores, ticked there by Space (the
    // choices under it by Tab)
    {"QDialog", "exportaSaida", "Enter in the folder moves to the stores' list, ticked by Space"},
    // the purchase note: Enter in the carrier goes to the item grid (on the
    // summary page to the bank), the header saved as the grid is entered
    {"TfrmNotasdeCompra", "cbTransportador", "Enter in the carrier moves to the item grid (on the summary page to the bank)"},
    // the NF-e list's filter: Enter in the final date runs it, in the
    // recipient's document goes to the final date (the boxes after it are
    // the filter's choices, reached by Tab)
    {"TfrmListaNFe", "edtFiltroDataFim", "Enter in the final date runs the filter"},
    {"TfrmListaNFe", "edtFiltroDocDest", "Enter in the recipient's document moves to the final date"},
    // the cash day's confirmation: an empty date keeps the focus, a date
    // moves to the time, whose Enter confirms both
    {"TfrmDataAbertura", "Data", "an empty date keeps the focus in it; a date moves on to the time", true},
};

const OwnEnter* ownEnterOf(const QString& window, const QString& box)
{
    // (a class named without its namespace stands for it in any)
    const QString bare = window.section(QStringLiteral("::"), -1);
    for (const OwnEnter& o : kOwnEnter)
        if ((window == QLatin1String(o.window) || bare == QLatin1String(o.window))
            && (box == QLatin1String(o.box) || qstrcmp(o.box, "*") == 0))
            return &o;
    return nullptr;
}

bool isPush(const QWidget* c)
{
    return qobject_cast<const QAbstractButton*>(c) && !qobject_cast<const QCheckBox*>(c) && !qobject_cast<const QRadioButton*>(c);
}

// Controls whose Enter is their own: grids and texts of several lines.
bool keepsItsEnter(const QWidget* c)
{
    return qobject_cast<const QAbstractItemView*>(c) || qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c);
}

bool isReadOnly(const QWidget* c)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(c))
        return e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(c))
        return s->isReadOnly();
    return false;
}

// A box the keyboard types in or ticks: a line, list, number or date box,
// a check box (the line box inside a list or number box is its box's; a
// grid's cell editor is the grid's).
bool isTypedBox(const QWidget* c)
{
    if (!(qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractSpinBox*>(c)
          || qobject_cast<const QCheckBox*>(c)))
        return false;
    for (const QWidget* p = c->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p)
            || qobject_cast<const QCalendarWidget*>(p))
            return false;
    return true;
}

bool inScope(const QWidget* c, const QWidget* scope)
{
    return c && (c == scope || scope->isAncestorOf(c)) && c->window() == scope->window();
}

// Inside a sub-window of a work area that is not the scope's own.
bool inOtherSubWindow(const QWidget* c, const QWidget* scope)
{
    for (const QWidget* p = c->parentWidget(); p && p != scope; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p))
            return true;
    return false;
}

bool takesTab(const QWidget* c)
{
    const QWidget* f = c->focusProxy() ? c->focusProxy() : c;
    return (f->focusPolicy() & Qt::TabFocus) != 0;
}

// A box of the walk.
bool walkedBox(const QWidget* c, const QWidget* scope)
{
    return inScope(c, scope) && !inOtherSubWindow(c, scope) && isTypedBox(c) && c->isEnabled() && !isReadOnly(c) && takesTab(c)
           && shownOrOnPage(c, scope, true);
}

// The window's focus chain from its first control, those of the scope.
QList<QWidget*> chainOf(const QWidget* scope)
{
    QList<QWidget*> chain;
    QWidget* window = scope->window();
    for (QWidget* c = window->nextInFocusChain(); c && c != window && chain.size() < 20000; c = c->nextInFocusChain())
        if (inScope(c, scope) && !inOtherSubWindow(c, scope))
            chain << c;
    return chain;
}

// The control of the scope a focused widget stands for: the box around a
// list or number box's line box, a grid around its cell editor.
QWidget* controlOf(QWidget* f, const QWidget* scope)
{
    if (!f || !inScope(f, scope))
        return f;
    for (QWidget* p = f->parentWidget(); p && p != scope; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            f = p;
    return f;
}

QString caption(const QAbstractButton* b)
{
    return b->text().remove(u'&').trimmed();
}

// The buttons a box's Enter may leave the focus on to be pressed next:
// the ones that confirm what the window holds.
bool confirming(const QAbstractButton* b)
{
    static const QRegularExpression words(QStringLiteral("\\b(OK|CONFIRMAR|SALVAR|GRAVAR)\\b"));
    return words.match(textfold::fold(caption(b)).toUpper()).hasMatch();
}

// The buttons that discard or leave what is keyed: the next Enter on them
// throws it away.
bool leavingCaption(const QString& caption)
{
    static const QRegularExpression words(QStringLiteral("^(CANCELAR|FECHAR|SAIR|EXCLUIR|VOLTAR|RETORNAR|ABANDONAR|DESCARTAR)\\b"));
    return words.match(textfold::fold(caption).toUpper()).hasMatch();
}

bool leaving(const QAbstractButton* b)
{
    return leavingCaption(caption(b));
}

QString nameOf(const QWidget* w)
{
    return w ? namedControl(w) : QStringLiteral("(nothing)");
}

QString windowName(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() + u'"';
}

// The messages shown during the walk, answered as one backing out does:
// a notice by its OK, a question by No (Cancel where it has one), an input
// by Cancel; a wait for a device is cancelled.
class WalkResponder : public PromptResponder {
public:
    void setBelow(std::shared_ptr<PromptResponder> below) { m_below = std::move(below); }

    PromptAnswer ask(const Prompt& p) override
    {
        shown << p.text.simplified();
        PromptAnswer a;
        switch (p.buttons) {
        case Prompt::Buttons::Ok:
            a.button = PromptAnswer::Button::Ok;
            break;
        case Prompt::Buttons::YesNo:
            a.button = PromptAnswer::Button::No;
            break;
        default:
            a.button = PromptAnswer::Button::Cancel;
            break;
        }
        return a;
    }
    void showWait(const QString& text) override { m_below->showWait(text); }
    void closeWait() override { m_below->closeWait(); }
    bool waitVisible() const override { return m_below->waitVisible(); }
    bool waitForDevice(const Prompt& p, const std::function<bool()>&, int) override
    {
        shown << p.text.simplified();
        return false;
    }

    QStringList shown;

private:
    std::shared_ptr<PromptResponder> m_below;
};

// Brings `window` in front again (a window opened and closed leaves the
// activation where the platform gives it); false when it does not come.
bool activate(QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    // (a menu left open has the keyboard: closed, as Esc closes it)
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (window->isActiveWindow())
        return true;
    window->activateWindow();
    QElapsedTimer t;
    t.start();
    while (!window->isActiveWindow() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window->isActiveWindow();
}

// What one Enter did besides moving the focus.
struct Press {
    QStringList clicked;    // the buttons it pressed
    QStringList opened;     // the windows it opened (closed again)
    QStringList messages;   // the messages shown
};

// While it stands, every modal window opened over `window` (and every
// popup) is closed as one backing out does, each named in `opened`.
class ModalCloser {
public:
    ModalCloser(QWidget* window, QStringList& opened) : m_before(QApplication::activeModalWidget())
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, window, &opened] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == m_before || m == window || m_seen.contains(m))
                return;
            m_seen << m;
            opened << windowName(m);
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        });
        m_timer.start();
    }

private:
    QPointer<QWidget> m_before;
    QList<QPointer<QWidget>> m_seen;
    QTimer m_timer;
};

// Presses Enter on the focused control of `scope`, with the buttons of the
// scope watched, every window it opens closed again and the window in front
// again afterwards.
Press pressEnter(QWidget* scope, WalkResponder& responder)
{
    Press out;
    QWidget* window = scope->window();
    const QPointer<QWidget> guard(scope);
    QList<QMetaObject::Connection> watched;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
        if (isPush(b) && b->window() == window)
            watched << QObject::connect(b, &QAbstractButton::clicked, b, [&out, b] {
                out.clicked << (b->text().isEmpty() ? b->objectName() : caption(b));
            });
    const QWidgetList tops = QApplication::topLevelWidgets();
    QList<QMdiSubWindow*> subs;
    for (QMdiArea* area : window->findChildren<QMdiArea*>())
        subs << area->subWindowList();
    const qsizetype before = responder.shown.size();
    {
        const ModalCloser closer(window, out.opened);
        QWidget* target = QApplication::focusWidget();
        if (!inScope(target, scope))
            target = scope;
        pressKey(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::processEvents();
    }
    for (const QMetaObject::Connection& c : std::as_const(watched))
        QObject::disconnect(c);
    out.messages = responder.shown.mid(before);
    // the windows it left open beside it: a window of their own, a sub-window
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!tops.contains(top) && top->isVisible() && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup
            && top != window) {
            out.opened << windowName(top);
            top->close();
        }
    if (guard)
        for (QMdiArea* area : window->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (!subs.contains(sub) && sub != scope->parentWidget()) {
                    out.opened << windowName(sub);
                    sub->close();
                }
    QCoreApplication::processEvents();
    if (guard && window->isVisible())
        activate(window);
    return out;
}

// A box the walk gave a value to go on past its refusal, and what it held.
struct Given {
    QPointer<QWidget> box;
    QString text;
    int index = -1;
};

// Gives a box refused empty a value as a person does to go on: a list box
// its next entry (Down), a date box today's date typed. False when the box
// is of another kind or the list has no entry to give.
bool giveValue(QWidget* box, QList<Given>& given)
{
    if (auto* c = qobject_cast<QComboBox*>(box)) {
        const int before = c->currentIndex();
        for (int i = 0; i < c->count(); ++i) {
            if (c->currentIndex() >= 0 && !c->currentText().trimmed().isEmpty() && c->currentIndex() != before)
                break;
            QWidget* target = QApplication::focusWidget() && c->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : c;
            pressKey(target, Qt::Key_Down);
        }
        if (c->currentIndex() == before || c->currentText().trimmed().isEmpty())
            return false;
        given.append({c, QString(), before});
        return true;
    }
    auto* e = qobject_cast<QLineEdit*>(box);
    const QString mask = e ? e->inputMask().section(u';', 0, 0) : QString();
    if (!e || !(inputboxes::isDate(e) || mask == QStringLiteral("99/99/9999") || mask == QStringLiteral("00/00/0000")))
        return false;
    given.append({e, e->text(), -1});
    e->selectAll();
    for (const QChar d : QDate::currentDate().toString(QStringLiteral("ddMMyyyy")))
        pressKey(e, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
    return true;
}

} // namespace

bool pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text, bool shortcutsFirst)
{
    if (!target)
        return false;
    const QPointer<QWidget> guard(target);
    if (shortcutsFirst && qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1))
        return true;
    if (!guard)
        return false;
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    if (!guard)
        return false;
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(guard, &up);
    return false;
}

QString ownEnterRule(const QString& window, const QString& box)
{
    const OwnEnter* o = ownEnterOf(window, box);
    return o && !o->refusesEmpty ? QString::fromUtf8(o->rule) : QString();
}

EnterWalk walkEnter(QWidget* scope, bool pressLast)
{
    EnterWalk out;
    if (!scope || !scope->isVisible())
        return out;
    QWidget* window = scope->window();
    const QPointer<QWidget> guard(scope);
    const QString windowClass = QString::fromLatin1(scope->metaObject()->className());
    out.window = windowClass + u' ' + scope->objectName();

    QList<QPointer<QWidget>> boxes;
    for (QWidget* c : chainOf(scope))
        if (walkedBox(c, scope))
            boxes << c;
    out.boxes = int(boxes.size());
    if (boxes.isEmpty())
        return out;

    // where the window stands, put back at the end: the focused box with
    // its text selected as it was, so the next key typed there does what
    // it did before the walk
    // (the window's own focus when another window is the active one: the
    // control the next key typed at the window goes to)
    QWidget* const appFocus = QApplication::focusWidget();
    const QPointer<QWidget> focusBefore = appFocus && appFocus->window() == window ? appFocus : window->focusWidget();
    const QPointer<QLineEdit> lineBefore = qobject_cast<QLineEdit*>(focusBefore.data());
    const int selectedFrom = lineBefore ? lineBefore->selectionStart() : -1;
    const int selectedLength = lineBefore ? int(lineBefore->selectedText().size()) : 0;
    const int cursorBefore = lineBefore ? lineBefore->cursorPosition() : 0;
    QList<std::pair<QPointer<QTabWidget>, int>> pagesBefore;
    int pageCount = 0;
    // the control each page had the focus in last (where Ctrl+Tab puts the
    // focus when the page is shown again): the walk's own put back
    struct PageFocus {
        QPointer<QWidget> page;
        QPointer<QWidget> focus;
    };
    QList<PageFocus> pageFocus;
    for (QTabWidget* t : scope->findChildren<QTabWidget*>()) {
        pagesBefore.append({t, t->currentIndex()});
        pageCount += t->count();
        for (int i = 0; i < t->count(); ++i)
            if (!qobject_cast<QTabWidget*>(t->widget(i)))
                pageFocus.append(PageFocus{t->widget(i), t->widget(i)->focusWidget()});
    }
    auto responder = std::make_shared<WalkResponder>();
    const std::shared_ptr<PromptResponder> below = prompts::install(responder);
    responder->setBelow(below);

    QSet<const QWidget*> visited, reached;
    // the boxes the walk went on at without an Enter reaching them, and
    // where the walk had stopped before each
    QList<std::pair<QPointer<QWidget>, QString>> restarts;
    // of them those the walk went on at past a refusal it could not answer
    // (a list left empty on a new database): held, no miss
    QSet<const QWidget*> pastRefusal;
    // the boxes left while a refusal holds the focus in the box before
    QStringList held;
    QString stop;
    bool refused = false;   // the walk stopped at a box that refuses its empty value
    QList<Given> given;     // the boxes it gave a value past their refusal
    const QWidget* filledAt = nullptr;

    const auto alive = [&] { return guard && scope->isVisible() && window->isVisible(); };
    const auto isBox = [&](const QWidget* c) {
        return std::any_of(boxes.begin(), boxes.end(), [c](const QPointer<QWidget>& b) { return b == c; });
    };
    const auto focused = [&] { return controlOf(QApplication::focusWidget(), scope); };
    // the control Tab goes to after `from` (a box, a grid or text, a button)
    const auto tabFrom = [&](const QWidget* from) -> QWidget* {
        const QList<QWidget*> chain = chainOf(scope);
        for (qsizetype k = chain.indexOf(const_cast<QWidget*>(from)) + 1; k > 0 && k < chain.size(); ++k) {
            QWidget* c = chain.at(k);
            if (!c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy() || controlOf(c, scope) != c
                || qobject_cast<QTabBar*>(c) || qobject_cast<QTabWidget*>(c) || qobject_cast<QStackedWidget*>(c))
                continue;
            if (qobject_cast<QAbstractScrollArea*>(c) && !keepsItsEnter(c))
                continue;
            return c;
        }
        return nullptr;
    };
    // (a box made read-only by what the walk did, an instalment's value
    // before its due date, is no box to walk any more)
    const auto firstUnvisited = [&]() -> QWidget* {
        for (const QPointer<QWidget>& b : std::as_const(boxes))
            if (b && b->isVisible() && b->isEnabled() && !isReadOnly(b) && !visited.contains(b))
                return b;
        return nullptr;
    };
    // the focus put on `c` as a click or Tab puts it; false when the box
    // before does not let it go
    const auto focusOn = [&](QWidget* c) {
        if (!activate(window))
            return false;
        focusField(c);
        QCoreApplication::processEvents();
        return alive() && focused() == c;
    };

    // from the window's first box (the first its Tab order reaches)
    QWidget* at = firstUnvisited();
    // where the walk began, or began again (a page shown, a box it went on
    // at): Enter going round to it past the last box ends that stretch
    QWidget* first = at;
    bool entered = true;   // the window's first box: where its keys begin
    bool pageShown = false;   // Ctrl+Tab has just shown a page with boxes not walked
    if (at && focused() != at && !focusOn(at))
        at = nullptr;
    int rounds = 4 * int(boxes.size()) + 40;
    int presses = 3 * int(boxes.size()) + 20;
    while (alive() && --rounds > 0) {
        if (!at) {
            if (QWidget* next = firstUnvisited()) {
                // a box of a page shown that no Enter reached: the walk goes on
                // from it as a click takes the focus there
                visited.insert(next);
                if (!focusOn(next)) {
                    held << nameOf(next);
                    continue;
                }
                // (the first box of a page Ctrl+Tab just showed, the focus
                // on its tabs: the page is entered there, as by Tab)
                if (isBox(next) && !pageShown) {
                    restarts.append({next, stop});
                    if (refused)
                        pastRefusal.insert(next);
                }
                at = next;
                first = next;
                entered = pageShown;
                pageShown = false;
            } else {
                // a page with boxes not walked yet: Ctrl+Tab from where the
                // focus stands, as often as the window has pages
                const bool left = std::any_of(boxes.begin(), boxes.end(), [&](const QPointer<QWidget>& b) {
                    return b && !visited.contains(b) && b->isEnabled();
                });
                if (!left || pageCount == 0)
                    break;
                // (a page that sends the focus back, as a register's page
                // that waits for its record to be confirmed: Ctrl+Shift+Tab
                // the other way round)
                QWidget* shown = nullptr;
                for (int i = 0; i <= 2 * pageCount + 1 && !shown && alive(); ++i) {
                    if (!activate(window))
                        break;
                    QWidget* from = QApplication::focusWidget();
                    if (!inScope(from, scope))
                        from = scope;
                    {
                        // (a page that asks something as it is shown, a
                        // supervisor's authorisation: backed out of)
                        const ModalCloser closer(window, out.opened);
                        pressKey(from, Qt::Key_Tab, i <= pageCount ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                        QCoreApplication::processEvents();
                    }
                    ++out.pages;
                    QWidget* f = focused();
                    if (f && isBox(f) && !visited.contains(f)) {
                        shown = f;
                        break;
                    }
                    if (!firstUnvisited())
                        continue;
                    // the page shown with the focus on its options before
                    // its boxes: Enter from there
                    if (qobject_cast<QRadioButton*>(f) && inScope(f, scope)) {
                        ++out.presses;
                        const Press p = pressEnter(scope, *responder);
                        for (const QString& m : p.messages)
                            out.messages << nameOf(f) + QStringLiteral(": ") + m;
                        if (QWidget* g = focused(); alive() && g && isBox(g) && !visited.contains(g))
                            shown = g;
                    }
                    break;
                }
                if (!shown && !firstUnvisited())
                    break;
                pageShown = !shown;
                at = shown;
                if (shown)
                    first = shown;
                entered = shown != nullptr;
                continue;
            }
        }
        visited.insert(at);
        if (entered)
            reached.insert(at);
        entered = true;
        // a box whose Enter its window's rule gives, a grid, a text of
        // several lines: the walk goes on from it as Tab goes
        const QString rule = ownEnterRule(windowClass, at->objectName());
        if (!rule.isEmpty() || keepsItsEnter(at)) {
            if (!rule.isEmpty())
                out.kept << nameOf(at) + QStringLiteral(": ") + rule;
            QWidget* next = tabFrom(at);
            // past a box of its window's own rule, the next box the Tab
            // order holds (the rule's grid and buttons passed)
            if (!rule.isEmpty())
                while (next && !isBox(next))
                    next = tabFrom(next);
            stop = QStringLiteral("Tab from ") + nameOf(at) + QStringLiteral(" goes to ") + nameOf(next);
            at = next && !isPush(next) && !qobject_cast<QAbstractItemView*>(next) && !visited.contains(next) && focusOn(next) ? next : nullptr;
            continue;
        }
        if (--presses < 0) {
            out.misses << QStringLiteral("Enter does not end its walk within %1 presses").arg(3 * boxes.size() + 20);
            break;
        }
        if (!activate(window)) {
            out.misses << QStringLiteral("the window is not in front for Enter in box ") + nameOf(at);
            break;
        }
        ++out.presses;
        const QString from = QStringLiteral("Enter in box ") + nameOf(at);
        // Enter in the last box, every box walked: what it does there (it
        // closes the window, presses its OK, stays) ends the walk, unless it
        // throws the record away
        const bool last = std::none_of(boxes.begin(), boxes.end(), [&](const QPointer<QWidget>& b) {
            return b && b->isEnabled() && !visited.contains(b.data());
        });
        if (last && !pressLast) {
            --out.presses;
            break;
        }
        const Press p = pressEnter(scope, *responder);
        const bool leavesRecord = std::any_of(p.clicked.begin(), p.clicked.end(), leavingCaption);
        if (last && !leavesRecord && (!alive() || !p.clicked.isEmpty() || (focused() == at && p.messages.isEmpty()))) {
            for (const QString& m : p.messages)
                out.messages << nameOf(at) + QStringLiteral(": ") + m;
            break;
        }
        for (const QString& m : p.messages)
            out.messages << nameOf(at) + QStringLiteral(": ") + m;
        for (const QString& o : p.opened)
            out.opened << nameOf(at) + QStringLiteral(": ") + o;
        if (!alive()) {
            out.misses << from + QStringLiteral(" closes the window")
                              + (p.clicked.isEmpty() ? QString() : QStringLiteral(" (it presses \"%1\")").arg(p.clicked.join(u", ")));
            break;
        }
        for (const QString& c : p.clicked)
            out.misses << from + QStringLiteral(" presses \"%1\"").arg(c);
        // where the walk goes on after a box it cannot leave by Enter
        const auto goOn = [&](const QString& why) {
            stop = why;
            QWidget* next = tabFrom(at);
            if (next && !isPush(next) && !qobject_cast<QAbstractItemView*>(next) && !visited.contains(next)) {
                if (focusOn(next)) {
                    at = next;
                    return;
                }
                visited.insert(next);
                held << nameOf(next);
            }
            at = nullptr;
        };
        QWidget* f = focused();
        if (!inScope(f, scope)) {
            out.misses << from + QStringLiteral(" leaves the focus ")
                              + (f ? QStringLiteral("on ") + nameOf(f) + QStringLiteral(" of ") + windowName(f->window()) : QStringLiteral("nowhere"));
            goOn(from + QStringLiteral(" leaves the focus"));
            continue;
        }
        if (f == at) {
            const OwnEnter* own = ownEnterOf(windowClass, at->objectName());
            const bool silentRefusal = own && own->refusesEmpty && filledAt != at;
            if (silentRefusal)
                out.kept << nameOf(at) + QStringLiteral(": ") + QString::fromUtf8(own->rule);
            if (!p.messages.isEmpty() || !p.clicked.isEmpty() || silentRefusal) {
                // a refusal keeps the focus in its box: the box given a value
                // as the user gives it, Enter again; else the walk goes on as
                // if it had been given its value
                if (filledAt != at && p.clicked.isEmpty() && giveValue(at, given)) {
                    filledAt = at;
                    // (a value picked from a list that takes the focus on,
                    // as the list's choice does: the walk goes on there)
                    if (QWidget* g = focused(); g && g != at && isBox(g) && !visited.contains(g))
                        at = g;
                    continue;
                }
                refused = true;
                goOn(nameOf(at) + QStringLiteral(" refuses its empty value"));
            } else {
                out.misses << from + (p.opened.isEmpty() ? QString() : QStringLiteral(" opens ") + p.opened.join(u", ") + QStringLiteral(" and"))
                                  + QStringLiteral(" stays in it");
                goOn(from + QStringLiteral(" stays in it"));
            }
            continue;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(f); b && isPush(b)) {
            if (leaving(b))
                out.misses << from + QStringLiteral(" goes to the button \"%1\"").arg(caption(b));
            stop = (confirming(b) ? QStringLiteral("Enter ends at \"%1\" from ") : QStringLiteral("Enter stops at the button \"%1\" from "))
                       .arg(caption(b))
                   + nameOf(at);
            at = nullptr;
            continue;
        }
        // a grid keeps the Enter of its rows: the boxes' walk ends there
        if (qobject_cast<QAbstractItemView*>(f)) {
            stop = QStringLiteral("Enter stops at the grid ") + nameOf(f) + QStringLiteral(" from ") + nameOf(at);
            at = nullptr;
            continue;
        }
        if (qobject_cast<QTabBar*>(f)) {
            out.misses << from + QStringLiteral(" goes to the tab bar");
            goOn(from + QStringLiteral(" goes to the tab bar"));
            continue;
        }
        if (visited.contains(f)) {
            // round to the first box once every box shown is walked: the
            // walk (or its stretch over a page) ends
            if (f == first && !firstUnvisited() && p.messages.isEmpty()) {
                stop = QStringLiteral("Enter goes round from ") + nameOf(at) + QStringLiteral(" to ") + nameOf(f);
                at = nullptr;
                continue;
            }
            if (p.messages.isEmpty()) {
                out.misses << from + QStringLiteral(" goes back to ") + nameOf(f);
                stop = QStringLiteral("Enter goes back from ") + nameOf(at) + QStringLiteral(" to ") + nameOf(f);
                at = nullptr;
            } else {
                // a refusal that names a box before (a note's supplier not
                // picked yet): that box given a value as the user gives it,
                // once, and Enter again in the box that refused; a box it
                // cannot give one (a list still empty) holds the walk, which
                // goes on after
                if (filledAt != f && isBox(f) && giveValue(f, given)) {
                    filledAt = f;
                    if (focusOn(at))
                        continue;
                }
                refused = true;
                goOn(nameOf(f) + QStringLiteral(" is refused"));
            }
            continue;
        }
        at = f;
    }
    if (rounds <= 0)
        out.misses << QStringLiteral("the walk of Enter does not end");

    // the boxes no Enter reached, with where the walk had stopped before them
    QStringList notReached;
    for (const auto& [b, why] : std::as_const(restarts))
        if (b && !reached.contains(b.data()) && pastRefusal.contains(b.data()))
            held << nameOf(b);
        // (a box of its window's own rule is reached as that rule says:
        // the rule is listed with the boxes kept)
        else if (b && !reached.contains(b.data()) && !ownEnterRule(windowClass, b->objectName()).isEmpty())
            continue;
        else if (b && !reached.contains(b.data()))
            out.misses << QStringLiteral("box ") + nameOf(b) + QStringLiteral(" not reached by Enter (") + why + u')';
    // (a box the walk's backing out disabled, a page's right refused, is
    // no box to type in)
    for (const QPointer<QWidget>& b : std::as_const(boxes))
        if (b && !visited.contains(b.data()) && b->isEnabled() && !isReadOnly(b))
            notReached << nameOf(b);
    if (!notReached.isEmpty() && !refused)
        out.misses << QStringLiteral("boxes not reached by Enter nor on a page Ctrl+Tab shows: ") + notReached.join(u", ")
                          + (stop.isEmpty() ? QString() : QStringLiteral(" (") + stop + u')');
    else if (!notReached.isEmpty() || !held.isEmpty())
        out.held << notReached + held;
    for (const QPointer<QWidget>& b : std::as_const(boxes))
        if (b && reached.contains(b.data()))
            ++out.reached;

    // the pages' last focus as it stood (a page never entered before gets
    // its first control, where Ctrl+Tab would have taken the focus), the
    // messages their boxes' leaving shows answered as the walk's
    if (guard && window->isVisible())
        for (const PageFocus& pf : std::as_const(pageFocus)) {
            if (!pf.page || pf.page->focusWidget() == pf.focus)
                continue;
            QWidget* to = pf.focus;
            if (!to || !to->isEnabled())
                for (QWidget* c = pf.page->nextInFocusChain(); c && c != pf.page && pf.page->isAncestorOf(c); c = c->nextInFocusChain())
                    if (c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy() && !qobject_cast<QTabBar*>(c)) {
                        to = c;
                        break;
                    }
            if (!to || !to->isEnabled() || !activate(window))
                continue;
            to->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
        }
    // the window as it stood
    prompts::install(below);
    if (guard) {
        for (const Given& g : std::as_const(given)) {
            if (auto* c = qobject_cast<QComboBox*>(g.box.data()))
                c->setCurrentIndex(g.index);
            else if (auto* e = qobject_cast<QLineEdit*>(g.box.data()))
                e->setText(g.text);
        }
        for (const auto& [t, i] : std::as_const(pagesBefore))
            if (t && t->currentIndex() != i)
                t->setCurrentIndex(i);
        if (focusBefore && focusBefore->isVisible() && activate(window)) {
            focusBefore->setFocus(Qt::OtherFocusReason);
            if (lineBefore && selectedFrom >= 0)
                lineBefore->setSelection(selectedFrom, selectedLength);
            else if (lineBefore)
                lineBefore->setCursorPosition(cursorBefore);
        }
    }
    return out;
}

QString walkedBoxes(QWidget* window)
{
    if (!window)
        return QString();
    QStringList names;
    for (QWidget* c : chainOf(window))
        if (walkedBox(c, window))
            names << (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName());
    if (names.isEmpty())
        return QString();
    return QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(": ") + names.join(u' ');
}

QString describe(const EnterWalk& walk)
{
    QString out = QStringLiteral("%1 of %2 boxes reached, %3 presses, %4 pages").arg(walk.reached).arg(walk.boxes).arg(walk.presses).arg(walk.pages);
    if (!walk.messages.isEmpty())
        out += QStringLiteral("; messages: ") + walk.messages.join(QStringLiteral(" | "));
    if (!walk.opened.isEmpty())
        out += QStringLiteral("; opened: ") + walk.opened.join(QStringLiteral(" | "));
    if (!walk.kept.isEmpty())
        out += QStringLiteral("; own rules: ") + walk.kept.join(QStringLiteral(" | "));
    if (!walk.held.isEmpty())
        out += QStringLiteral("; not reached past a refusal: ") + walk.held.join(QStringLiteral(", "));
    out += QStringLiteral("; window ") + walk.window;
    return out;
}

} // namespace formkeys
