// The windows each program of the suite opens from its menus, its buttons
// and its function keys, walked as a person at the keyboard walks them on
// a shop made by `make run` (a new database, the first administrator) and
// a 1366 x 768 screen: each program is started with a file of keys
// (QUORVEL_START_KEYS, core/ui/StartCheck.h) and every window the keys
// reach reports what of it the screen or the keyboard misses (outside the
// screen, a button Tab does not reach or without its key), as the first
// windows do in EveryProgramStartsTest.

#include "programs/tests/MadeShop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A program walked: each line of its keys is "window pattern, tab, keys"
// (the start check's file), the last one {Exit}.
struct Walk {
    const char* program;
    bool login;   // the first administrator logs in at its login first
    const char* keys;
};

const Walk kWalks[] = {
    // the settings: the template's parameters, the function keys, the
    // computers' list, one computer's parameters, the list's questions; the
    // button pressed keeps the focus, so Enter opens its window again
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+P}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Alt+F}\n"
     "^configui::TfrmFuncao \\| Funções\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Enter}\n"
     "^configui::TfrmFuncao \\| Funções\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Alt+C}\n"
     "^QMessageBox \\|.*transferir o cadastro padrão\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Alt+X}\n"
     "^QMessageBox \\|.*excluir esse registro de computador\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the SPED file: its import panel and a block generated
    {"livrofix", false,
     "^spedappui::TfrmSpedFiscal \\|\t{Alt+I}\n"
     "^spedappui::TfrmSpedFiscal \\|\t{Esc}\n"
     "^spedappui::TfrmSpedFiscal \\|\t{Alt+R}\n"
     "^spedappui::TfrmSpedFiscal \\|\t{Exit}\n"},
    // the purchase XML: the file asked, saving with no note, then a
    // supplier's note (@DATA@, the test's notes) its checks question and a
    // new shop refuses
    {"xmporta", false,
     "^QWidget \\| XMPORTA \\|\t{Alt+B}\n"
     "^QFileDialog \\| Buscar Nota\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Alt+S}\n"
     "^QMessageBox \\|.*Nenhuma nota fiscal selecionada!\t{Enter}\n"
     "^QWidget \\| XMPORTA \\|\t{Alt+B}\n"
     "^QFileDialog \\| Buscar Nota\t@DATA@/nfe-compra.xml{Enter}\n"
     "^QMessageBox \\|.*NÃO PASSOU NA VERIFICAÇÃO\t{Alt+S}\n"
     "^QMessageBox \\|.*EMPRESA DESTINATÁRIA NÃO CADASTRADA\t{Enter}\n"
     "^QWidget \\| XMPORTA \\|\t{Exit}\n"},
    // the bank slips: the slip window behind the notice, its settings
    {"cobrix", false,
     "^QMessageBox \\|.*CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA\t{Enter}\n"
     "^boletoui::TfrmGeraBoleto \\| Gera Boleto\t{Alt+C}\n"
     "^QMessageBox \\|.*CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA\t{Enter}\n"
     "^boletoui::TfrmConfiguraBoleto \\| Configuração\t{Esc}\n"
     "^boletoui::TfrmGeraBoleto \\| Gera Boleto\t{Exit}\n"},
    // the transfers' console (no notification area offscreen): the
    // schedules and a schedule, the export, the import's file, and the
    // runs a shop without a network refuses
    {"transdal", true,
     "^QWidget \\| Transdal \\|\t{Alt+A}\n"
     "^QDialog \\| Agendamentos \\|\t{Alt+C}\n"
     "^QDialog \\| Agendamento \\|\t{Esc}\n"
     "^QDialog \\| Agendamentos \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+E}\n"
     "^QDialog \\| Exportação \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+B}\n"
     "^QDialog \\| Exportação \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+I}\n"
     "^QFileDialog \\| Importar \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+P}\n"
     "^QMessageBox \\|.*Operação disponível apenas para central\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Alt+R}\n"
     "^QMessageBox \\|.*Operação disponível apenas para central\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Alt+C}\n"
     "^QMessageBox \\| Operação interrompida \\|.*chave da rede\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Alt+D}\n"
     "^QMessageBox \\| Operação interrompida \\|.*Servidor FTP\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Exit}\n"},
    // the NF-e issuer: past the certificate's notice, its list, a new
    // note's entry form, the filter and the settings
    {"notarex", true,
     "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Esc}\n"
     "^TfrmListaNFe \\|\t{Alt+C}\n"
     "^TfrmNFe \\| Emissao de NF-e \\|\t{Esc}\n"
     "^TfrmListaNFe \\|\t{Alt+F}\n"
     "^TfrmListaNFe \\|.*Situação\t{Alt+O}\n"
     "^TfrmListaNFe \\|\t{Exit}\n"},

    // the till and the attendance: the day's cash opening, an operator
    // code the new shop does not have refused, the opening again
    {"pontalvo", true,
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}\n"
     "^QMessageBox \\|.*CÓDIGO NÃO LOCALIZADO!!!\t{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t{Exit}\n"},
    {"clivora", true,
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}\n"
     "^QMessageBox \\|.*CÓDIGO NÃO LOCALIZADO!!!\t{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t{Exit}\n"},
    // the touch attendance, in its own language
    {"tactivo", true,
     "^tactivoui::TfrmDlgMovCaixaLoja \\|.*ACCESS\t1{Enter}\n"
     "^QMessageBox \\|.*CODE NOT LOCATED!!!\t{Enter}\n"
     "^tactivoui::TfrmDlgMovCaixaLoja \\|.*ACCESS\t{Exit}\n"},
    // the NFC-e till: its notices on a new shop, its login, the cash opening
    {"cupomar", true,
     "^QMessageBox \\|.*EMITENTE NÃO CADASTRADA!\t{Enter}\n"
     "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t{Exit}\n"},
    // the backup: its notices, then its settings
    {"guardix", false,
     "^QMessageBox \\|.*Não encontrou : backup.txt\t{Enter}\n"
     "^QMessageBox \\|.*Cadastro de informação não estão completos\t{Enter}\n"
     "^guardixui::TfrmConfigbackup \\| Configurações \\|\t{Exit}\n"},
    // the price lookups: a code not registered
    {"precolux", false,
     "^precoluxui::TfrmPesquisa \\|\t999{Enter}\n"
     "^precoluxui::TfrmPesquisa \\|.*F7 - FILIAIS\t{Exit}\n"},
    {"raruv", false,
     "^TfrmRaruv \\|\t999{Enter}\n"
     "^TfrmRaruv \\|.*PRODUTO NÃO CADASTRADO\t{Exit}\n"},
    // the replenishment: each of its panels
    {"repolvo", false,
     "^QWidget \\| REPOLVO \\|\t{Alt+D}\n"
     "^QWidget \\| REPOLVO \\|.*Acrescentar mercadoria\t{Alt+R}\n"
     "^QWidget \\| REPOLVO \\|.*Escolha a Loja\t{Alt+C}\n"
     "^QWidget \\| REPOLVO \\|.*DISTRIBUIÇÃO / Data Inicial / Data Final / ●\t{Alt+E}\n"
     "^QWidget \\| REPOLVO \\|.*ESTOQUE\t{Exit}\n"},
    // the legacy import: the file asked
    {"dbfolk", false,
     "^dbfolkui::TfrmConversao \\|\t{Alt+E}\n"
     "^QFileDialog \\| Abrir \\|\t{Esc}\n"
     "^dbfolkui::TfrmConversao \\|\t{Exit}\n"},
};

// A window that cannot meet a check, with the reason: the program, a
// pattern of the window's report and one of the miss.
struct Allowed {
    const char* program;
    const char* window;
    const char* miss;
    const char* reason;
};

// (none now: every window walked meets them)
const std::vector<Allowed> kAllowed = {};

// The windows the walks do not reach on a new shop, and why: the sale
// screens of the till and of the attendance programs stand behind the
// day's cash opening, which takes the code of a registered employee, and a
// new shop has none yet (their windows are opened in their own screen
// tests, pos/ui/tests and attendance/ui/tests); the purchase XML's lookups
// need a note whose receiving company is registered; the NF-e operations
// on a note (send, print, cancel...) need a note issued. The group limits
// (gradix) open no window of their own past the first one, which
// EveryProgramStartsTest checks; the back office and `vestrane` have
// tests of their menus' screens of their own.

class EveryProgramWindow : public testprog::MadeShop {
protected:
    // Walks program by its keys; the problems found.
    QStringList walk(const Walk& w, const QString& login) const
    {
        const QString name = QString::fromLatin1(w.program);
        const QString keys = path(u"keys-%1.txt"_s.arg(name));
        {
            QFile f(keys);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return {name + u": no file of keys"_s};
            f.write(QByteArray(w.keys).replace("@DATA@", XMPORTA_TEST_DATA));
        }
        QProcessEnvironment env = programEnvironment();
        env.insert(u"QUORVEL_START_KEYS"_s, keys);
        env.insert(u"QUORVEL_START_KEYS_WAIT"_s, u"20"_s);
        if (w.login)
            env.insert(u"QUORVEL_START_LOGIN"_s, login);
        const testprog::Run r =
            testprog::run(QDir(QStringLiteral(PROGRAM_FOLDER)).filePath(name), {u"--config"_s, config()}, m_dir.path(), env);
        QStringList problems;
        if (r.crashed || r.exitCode != 0)
            problems << name + u": exit "_s + QString::number(r.exitCode) + (r.crashed ? u" (crashed)"_s : QString()) + u": "_s
                            + r.err.right(600);
        const QRegularExpressionMatch waited = QRegularExpression(u"KEYS WAITING FOR: ([^\\n]*)\\nFIRST WINDOW: ([^\\n]*)"_s).match(r.err);
        if (waited.hasMatch())
            problems << name + u": waited for /"_s + waited.captured(1) + u"/ at \""_s + waited.captured(2) + u'"';
        // every window walked, and the one it ended at
        int walked = 0;
        auto it = QRegularExpression(u"(?:WINDOW WALKED|FIRST WINDOW): ([^\\n]*)\\n(?:WALKED|WINDOW) MISSES: ([^\\n]*)"_s).globalMatch(r.err);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            ++walked;
            const QString window = m.captured(1);
            for (const QString& miss : m.captured(2).split(u" / "_s, Qt::SkipEmptyParts)) {
                const bool allowed = std::any_of(kAllowed.begin(), kAllowed.end(), [&](const Allowed& a) {
                    return name == QString::fromLatin1(a.program)
                           && QRegularExpression(QString::fromUtf8(a.window)).match(window).hasMatch()
                           && QRegularExpression(QString::fromUtf8(a.miss)).match(miss).hasMatch();
                });
                if (!allowed)
                    problems << name + u": "_s + window.section(u" | "_s, 0, 1) + u": "_s + miss;
            }
        }
        // one report a line of keys, and the window it ended at
        const qsizetype lines = QString::fromUtf8(w.keys).count(u'\n');
        if (walked != lines + 1)
            problems << name + u": "_s + QString::number(walked) + u" windows reported for "_s + QString::number(lines)
                            + u" lines of keys: "_s + r.err.right(600);
        return problems;
    }
};

TEST_F(EveryProgramWindow, EveryWindowOfEveryProgramFitsAndAnswersTheKeyboard)
{
    const QString login = loginFile(m_admin, m_password);
    ASSERT_FALSE(login.isEmpty());
    QStringList problems;
    for (const Walk& w : kWalks)
        problems << walk(w, login);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();
}

} // namespace
