#pragma once
// The attendance's screen functions run with an item keyed, as both
// attendance programs (the keyboard's and the touch screen's) run them: what
// each function opens (a window's class, none when empty) and what the
// screen says, each checked with the item still on the grid and the total
// unchanged, and the windows of each window's buttons checked one level
// down. Function 29 is apart (recordTheQuote): it records the attendance.

#include "backoffice/shell/testing/ButtonWindows.h"
#include "core/ui/tests/WindowWatcher.h"

#include <QCoreApplication>
#include <QString>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace attendancetests {

struct FunctionCase {
    int n;
    const char* window;   // none opens when empty
    QStringList texts;    // what the screen says
};

// The cases both programs answer alike, with the program's own answers
// (own) in place of the shared ones of their functions.
inline QList<FunctionCase> functionsWithAnItem(const QList<FunctionCase>& own)
{
    const QList<FunctionCase> shared = {
        {1, "TFrmAjuda", {}},
        {2, "TfrmDesconto2016", {}},
        {3, "", {}},   // the grid's last line selected
        {4, "TfrmCalculadora", {}},
        {5, "TfrmPesquisa", {}},
        {6, "TfrmIDCliente", {}},
        {7, "TFrmInfCliente", {}},
        {8, "TfrmRankVendedores", {}},
        {9, "TfrmCalendario", {}},
        {10, "TfrmListaNotas", {}},
        {11, "TfrmResumoCaixa", {}},
        {12, "TFrmRequisicao", {}},
        {13, "TAboutMarlune", {}},
        {14, "TfrmIDCliente", {}},
        {15, "TfrmIDCliente", {}},
        {16, "TfrmLinhasFiltro", {}},
        {17, "TfrmPedeNomeCliente", {}},
        {18, "TfrmResumoCaixaDia", {}},
        {19, "TfrmListaVendedores", {}},
        {20, "TfrmSolicitaPath", {}},
        {21, "TfrmRankProdutos", {}},
        {22, "TfrmMovCaixaLoja", {}},
        {23, "", {}},   // the audit row only
        {24, "TfrmLocalEntregaCliente", {}},
        {25, "", {}},   // the wholesale price table, and back
        {25, "", {}},
        {26, "TfrmListaEntregas", {}},
        {27, "TfrmDlgMovCaixaLoja", {}},
        {28, "TfrmDlgMovCaixaLoja", {}},
        {30, "TfrmListaNotas", {}},
        {31, "TfrmDlgPrnListaEscolar", {}},
        {32, "TFrmFuncoes", {}},
        {33, "TfrmListatpPags", {}},
        {34, "TfrmPedidosVenda", {}},
        {35, "TfrmPedidosVenda", {}},
        {36, "TfrmPedidosVenda", {}},
        {37, "TfrmPesquisa", {}},
        {38, "", {}},
        {39, "TfrmRecuperaPrevenda", {}},
        {40, "TfrmEntregaCliente", {}},
        {41, "", {}},
        {42, "TfrmPagamento", {}},
        {43, "TfrmEmitirCupom", {}},
        {44, "", {}},   // the audit row only
        {45, "TfrmPesquisaClienteVeiculo", {}},
        {46, "TfrmInformarItemDevolvido", {}},
        {47, "", {}},
        {48, "", {}},
    };
    QList<FunctionCase> cases;
    for (const FunctionCase& c : shared) {
        const auto mine = std::find_if(own.cbegin(), own.cend(), [&](const FunctionCase& o) { return o.n == c.n; });
        cases << (mine == own.cend() ? c : *mine);
    }
    return cases;
}

// What the windows of the functions' windows' buttons cannot meet, with why.
inline QMap<QString, QString> buttonWindowsListed()
{
    return {};
}

// An item keyed as a salesperson keys it (the code typed, Enter), every
// right granted: the grid then holds its line and the total is total (what
// the screen said, from said, when not).
template <class Screen>
void keyAnItem(Screen& screen, const QString& code, const QString& total, const std::function<QStringList()>& said)
{
    screen.requestAccess = [](int, int, const QString&) { return true; };
    screen.txtcod->setFocus();
    QTest::keyClicks(screen.txtcod, code);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << said().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(screen.TotalCupom->text(), total);
}

// Runs each case on the screen: the window it opens (the watcher notes and
// closes it, and checks the windows of its buttons), what the screen says
// (texts() of the test's responder, cleared first by clear; the buttons'
// own texts apart), and the item and total kept.
template <class Screen>
void runFunctionsWithAnItem(Screen& screen, coreuitesting::WindowWatcher& watcher, const QList<FunctionCase>& cases,
                            const std::function<void()>& clear, const std::function<QStringList()>& texts, const QString& total)
{
    QStringList belowTexts;
    windowchecks::checkButtonWindows(watcher, texts, &belowTexts);
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(c.n);
        watcher.clearOpened();
        clear();
        belowTexts.clear();
        screen.ExecuteFunction(c.n);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QString window = QString::fromUtf8(c.window);
        EXPECT_EQ(watcher.openedClasses(), window.isEmpty() ? QStringList() : QStringList{window});
        EXPECT_EQ(windowchecks::withoutTexts(texts(), belowTexts), c.texts);
        // the attendance goes on with its item
        EXPECT_EQ(screen.grOrcamento->rowCount(), 1);
        EXPECT_EQ(screen.TotalCupom->text(), total);
    }
    watcher.setBelowCheck({});
    const QStringList below = windowchecks::unlistedMisses(watcher.belowMisses(), buttonWindowsListed());
    EXPECT_TRUE(below.isEmpty()) << below.join(u'\n').toStdString();
}

// What function 29 does with the item keyed, as each program says it: the
// question before the quote is recorded, the start of the offer to issue it,
// and the windows in front after it (the start screen, where the program
// shows it again for the next attendance).
struct QuoteRecorded {
    QString question, issuing;
    QStringList opened;
};

// Function 29 run with the item keyed: its two questions answered, the
// quote written (documents() one more), printed (the prints recorded since
// the test began, prints(), then that one alone) and the grid emptied.
template <class Screen>
void recordTheQuote(Screen& screen, coreuitesting::WindowWatcher& watcher, const QuoteRecorded& expected,
                    const std::function<void()>& clear, const std::function<QStringList()>& texts,
                    const std::function<int()>& documents, const std::function<int()>& prints)
{
    const int before = documents();
    watcher.clearOpened();
    clear();
    screen.ExecuteFunction(29);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(watcher.openedClasses(), expected.opened);
    const QStringList said = texts();
    ASSERT_EQ(said.size(), 2) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(said.at(0), expected.question);
    EXPECT_TRUE(said.at(1).startsWith(expected.issuing)) << said.at(1).toStdString();
    EXPECT_EQ(documents(), before + 1);
    EXPECT_EQ(prints(), 1);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

} // namespace attendancetests
