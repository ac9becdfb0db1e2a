#include "core/ui/Screens.h"

#include "core/Prompt.h"
#include "core/ScreenHooks.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"
#include "core/ui/ListSearch.h"
#include "core/ui/MouseWheel.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/StartCheck.h"
#include "core/ui/TfrmSelecionaFilial.h"
#include "core/ui/TextBoxGuard.h"
#include "core/ui/TfrmTbComputadorSelecioneDlg.h"
#include "core/ui/WidgetResponder.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTranslator>

#include <memory>

namespace coreui {

namespace {

// The focus frame drawn whenever a control has the focus, however it got
// it: an operator who moves on with Enter sees which button Enter presses.
class FocusVisibleStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (!option || !(option->state & State_HasFocus))
            return;
        SubElement frame;
        switch (element) {
        case CE_PushButton: frame = SE_PushButtonFocusRect; break;
        case CE_CheckBox: frame = SE_CheckBoxFocusRect; break;
        case CE_RadioButton: frame = SE_RadioButtonFocusRect; break;
        default: return;
        }
        // a clear frame in the highlight colour
        painter->save();
        QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight));
        pen.setWidth(2);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(subElementRect(frame, option, widget).adjusted(1, 1, -1, -1));
        painter->restore();
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // Alt alone reaches the menu bar, as in every shop program
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void installScreens()
{
    // the boxes show Brazilian dates and numbers whatever the environment's locale
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    prompts::install(std::make_shared<WidgetResponder>());
    installScreenHooks();
    installLook();
    // no box takes a control character or more than its width
    installTextBoxGuard();
    // the start tests' exit at the first window (QUORVEL_EXIT_AT_FIRST_WINDOW)
    installStartCheck();
}

void installScreenHooks()
{
    screens::Hooks h;
    h.pickBranch = [](TNucleo& nucleo) {
        TfrmSelecionaFilial picker(nucleo);
        if (picker.opened())
            picker.exec();
    };
    h.pickComputer = [](TNucleo& nucleo) {
        TfrmTbComputadorSelecioneDlg dlg(nucleo);
        dlg.exec();
        return dlg.chosen();
    };
    screens::install(std::move(h));
}

bool installTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    if (!qApp)
        return false;
    auto* t = new QTranslator(qApp);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

void runModalWindow(QWidget* window)
{
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

void installLook()
{
    installTranslations();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // once per application, however often the look is installed (each
        // filter below is installed once too)
        if (!dynamic_cast<FocusVisibleStyle*>(QApplication::style()))
            QApplication::setStyle(new FocusVisibleStyle);
        screenfit::install();
        // the keys every window shares (core/ui/FormKeys.h)
        formkeys::installConventions();
        // dates, amounts, documents and phones shown alike in every list
        listcells::install();
        // typing in a list finds its names with or without accents
        listsearch::install();
        // the wheel moves grids, scrolls pages, changes no unfocused box
        mousewheel::install();
    }
}

} // namespace coreui
