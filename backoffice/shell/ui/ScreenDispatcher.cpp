#include "backoffice/shell/ui/ScreenDispatcher.h"

#include "backoffice/general/ProgramValues.h"
#include "core/AppPaths.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/Screens.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

using menu::Action;
using menu::ScreenRow;

ScreenDispatcher::ScreenDispatcher(TNucleo& nucleo, TdtmSistema& log, QWidget* owner, const menu::Edition& edition)
    : m_nucleo(nucleo), m_log(log), m_edition(edition), m_owner(owner)
{
    startProgram = [](const QString& path, const QStringList& args) { return QProcess::startDetached(path, args); };
    openDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    endProgram = [] {};
    showSingleList = [](QWidget* w) { w->show(); };
}

void ScreenDispatcher::registerScreen(const QString& className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

bool ScreenDispatcher::available(int number) const
{
    const ScreenRow* row = m_edition.findRow(number);
    if (!row)
        return false;
    switch (row->action) {
    case Action::Modal:
    case Action::AppModal:
    case Action::SingleList:
        return m_factories.contains(row->className);
    case Action::ByParameter:
        for (const QString& c : row->choices)
            if (m_factories.contains(c))
                return true;
        return false;
    case Action::Program:
    case Action::Help:
    case Action::Logoff:
        return true;
    }
    return false;
}

QStringList ScreenDispatcher::siblingArguments()
{
    if (apppaths::configOverride().isEmpty())
        return {};
    return {QStringLiteral("--config"), apppaths::configOverride()};
}

QWidget* ScreenDispatcher::singleList(int number) const
{
    return m_lists.value(number).data();
}

bool ScreenDispatcher::rightGranted(const ScreenRow& row)
{
    if (row.rightKey.isEmpty())
        return true;
    const ProgramValues& pv = ProgramValues::instance();
    if (m_nucleo.conexao().CheckAccessRight(row.rightKey, pv.profileCode, true))
        return true;
    switch (row.secondBox) {
    case menu::SecondBox::Standard: prompts::cancelBox(Prompt::Icon::Warning, menu::kRefused, Tmsn::defaultCaption()); break;
    case menu::SecondBox::Unaccented: prompts::cancelBox(Prompt::Icon::Warning, menu::kRefusedUnaccented, Tmsn::defaultCaption()); break;
    case menu::SecondBox::None: break;
    }
    return false;
}

void ScreenDispatcher::Abre_Tela(int number)
{
    const ScreenRow* row = m_edition.findRow(number);
    if (!row || !available(number))
        return;
    if (!rightGranted(*row))
        return;
    ProgramValues& pv = ProgramValues::instance();
    m_log.WriteSystemLog(pv.systemName, pv.userName, QStringLiteral("Solicitação de Acesso a recurso ") + row->entry);
    if (row->openingMode >= 0)
        pv.openingMode = row->openingMode;
    if (row->stockReportKind > 0)
        pv.stockReportKind = row->stockReportKind;
    perform(*row);
}

QString ScreenDispatcher::choiceFor(const ScreenRow& row) const
{
    Tparametro& p = m_nucleo.parametro();
    if (row.number == 60)
        return row.choices.value(p.GetWJXClienteTipoCadastro() == 2 ? 1 : 0);
    if (row.number == 1101) {
        const int kind = p.GetTipoPesquisaProduto();
        return kind >= 0 && kind < row.choices.size() ? row.choices.at(kind) : QString();
    }
    return QString();
}

void ScreenDispatcher::perform(const ScreenRow& row)
{
    switch (row.action) {
    case Action::Modal:
    case Action::AppModal:
        openModal(row, row.className);
        break;
    case Action::ByParameter: {
        const QString cls = choiceFor(row);
        if (!cls.isEmpty() && m_factories.contains(cls))
            openModal(row, cls);
        break;
    }
    case Action::SingleList:
        openSingleList(row);
        break;
    case Action::Program:
    case Action::Help:
    case Action::Logoff:
        startSibling(row);
        break;
    }
}

void ScreenDispatcher::openModal(const ScreenRow& row, const QString& className)
{
    // an application-modal screen has no owner: the application's
    QWidget* w = m_factories.value(className)(row.action == Action::AppModal ? nullptr : m_owner.data(), row);
    if (!w)
        return;
    // freed when it closes, also when the screen raises
    std::unique_ptr<QWidget> guard(w);
    if (auto* d = qobject_cast<QDialog*>(w))
        d->exec();
    else   // a form that is no dialog, shown modally the same (it frees itself)
        coreui::runModalWindow(guard.release());
}

void ScreenDispatcher::openSingleList(const ScreenRow& row)
{
    if (QWidget* open = m_lists.value(row.number).data()) {
        open->showNormal();
        open->setEnabled(true);
        open->raise();
        open->activateWindow();
        open->setFocus();
        refreshList(open);
        return;
    }
    if (row.requiresCompany) {
        const int companies = m_nucleo.conexao().QueryInteger(QStringLiteral("Select count(codemp) as total from empresas"));
        if (companies <= 0) {
            prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("ATENÇÃO\r\n\r\nANTES DE CADASTRAR PRODUTOS SERÁ NECESSÁRIO "
                                                            "CADASTRAR PELO MENOS UMA EMPRESA NO SISTEMA"), Tmsn::defaultCaption());
            return;
        }
    }
    QWidget* w = m_factories.value(row.className)(m_owner.data(), row);
    if (!w)
        return;
    w->setAttribute(Qt::WA_DeleteOnClose);
    m_lists.insert(row.number, w);
    showSingleList(w);
}

void ScreenDispatcher::refreshList(QWidget* list)
{
    // a list reads its rows again when it has the slot for it
    if (list && list->metaObject()->indexOfMethod("refreshList()") >= 0)
        QMetaObject::invokeMethod(list, "refreshList");
}

void ScreenDispatcher::startSibling(const ScreenRow& row)
{
    const QString path = row.action == Action::Help ? QDir(apppaths::programFolder()).filePath(row.program)
                                                    : apppaths::findCaseInsensitive(apppaths::programFolder(), row.program);
    if (row.action == Action::Logoff) {
        // a fresh copy repeats the whole start-up, the login included
        startProgram(path, siblingArguments());
        endProgram();
        return;
    }
    if (!QFileInfo::exists(path)) {
        prompts::cancelBox(Prompt::Icon::Error, row.missingText, Tmsn::defaultCaption());
        return;
    }
    if (row.action == Action::Help)
        openDocument(path);
    else
        startProgram(path, siblingArguments());
}
