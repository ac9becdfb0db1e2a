// The back office's shell without a database: general settings, product
// codes, the screen table and menu, the version lines and the error box.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "backoffice/shell/ui/StockMenuOpeners.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/testing/ScriptedResponder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>


#include <gtest/gtest.h>

// Digits alone are filled with leading zeros up to a fixed length: 123 becomes the six-digit
// 000123 and the seven-digit 1234567 becomes the thirteen-digit 0000001234567, while a code
// already six digits long stays. A code with a letter in it gets no zeros and loses only the
// blanks around it, and empty text stays empty.
TEST(ProductCode, CompletesTypedCodes)
{
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {{"123", "000123"}, {"1234567", "0000001234567"}, {"123456", "123456"}, {"ABC", "ABC"}, {" AB ", "AB"},
                 {"12345A", "12345A"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(stockmenu::CompleteProductCode(QString::fromLatin1(c.typed)), QString::fromLatin1(c.expected)) << c.typed;
}

TEST(GeneralSettingsFile, DefaultsAndSimNao)
{
    // An IniFile built without a path supplies no keys, so what is read into the settings here is
    // their defaults.
    IniFile none;
    GeneralSettings s;
    geral::ReadIniSettings(none, s);
    EXPECT_EQ(s.codebarPrintPath, QStringLiteral("Lpt1:"));
    EXPECT_EQ(s.agreementInvoice, 1);
    EXPECT_EQ(s.centralStore, QStringLiteral("01"));
    EXPECT_EQ(s.establishment, QStringLiteral("MATRIZ"));
    EXPECT_TRUE(s.issueAgreementNote);
    EXPECT_FALSE(s.stockEditable);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Config.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Marlune]\nEnbEstoq=sim\nCONTROLALOTE=SIM\nEmitirNFConvenio=Sim\nVljurosboletobancario=2\nProduto=1\n"
            "[Orcamento]\nCOL_ETIQ_CODEBAR=3\n");
    // Closing writes out the buffered text; without it the IniFile below could read an empty file.
    f.close();
    IniFile ini(path);
    // The same settings object is read into again, so a value that changes from the first reading
    // must have been overwritten by this one.
    geral::ReadIniSettings(ini, s);
    EXPECT_FALSE(s.stockEditable);        // "sim" in lower case is false
    EXPECT_TRUE(s.lotControl);
    // The default is true, yet "Sim" turns it off: only the exact capitals SIM count as yes, as
    // for the lot control above.
    EXPECT_FALSE(s.issueAgreementNote);
    EXPECT_EQ(s.boletoInterest, Money::fromUnits(2));
    // Money keeps four decimal places in a whole number, so 2 units are 2 x 10000 = 20000.
    EXPECT_EQ(s.boletoInterest.raw(), 20000);
    EXPECT_EQ(s.product, 1);
    EXPECT_EQ(s.productEdition, 1);
    EXPECT_EQ(s.labelColumns, 3);
}

TEST(GeneralSettingsFile, FileDateTimeText)
{
    EXPECT_EQ(geral::FileDateTimeText(QStringLiteral("/nao/existe")), QStringLiteral("Nome de Arquivo Inválido"));
    // The running test program is a file sure to exist; its date varies, so only a non-empty text
    // can be expected.
    EXPECT_FALSE(geral::FileDateTimeText(QCoreApplication::applicationFilePath()).isEmpty());
}

TEST(ScreenTable, MenuEntriesAndButtonsReachRows)
{
    // Rows are looked up by number and findRow gives back a single one, so a repeated number would
    // leave a row out of reach.
    QSet<int> numbers;
    for (const menu::ScreenRow& r : menu::screenRows()) {
        EXPECT_FALSE(numbers.contains(r.number)) << r.number;
        numbers.insert(r.number);
        if (r.action == menu::Action::Modal || r.action == menu::Action::SingleList) {
            EXPECT_FALSE(r.className.isEmpty()) << r.number;
        }
    }
    // A number without a row gives null, not a neighbouring row.
    EXPECT_EQ(menu::findRow(50), nullptr);
    EXPECT_EQ(menu::findRow(52), nullptr);
    // every screen entry of the menu and every button has a row
    QSet<int> tags;
    // The type is spelled out as std::function because the lambda calls itself for the children,
    // which a variable declared with auto could not do.
    std::function<void(const menu::MenuNode&)> walk = [&](const menu::MenuNode& n) {
        // Tag 0 means no tag and may repeat; the other tags must be unique, since an entry is
        // fetched by its tag.
        if (n.tag) {
            EXPECT_FALSE(tags.contains(n.tag)) << n.tag;
            tags.insert(n.tag);
        }
        // A hidden entry may name a screen that has no row.
        if (n.command == menu::Command::Screen && !n.hidden) {
            EXPECT_NE(menu::findRow(n.screen), nullptr) << n.caption.toStdString();
        }
        for (const menu::MenuNode& c : n.children)
            walk(c);
    };
    for (const menu::MenuNode& top : menu::menuTree())
        walk(top);
    for (const menu::PictureButton& b : menu::pictureButtons())
        if (b.screen) {
            EXPECT_NE(menu::findRow(b.screen), nullptr) << b.hint.toStdString();
        }
    EXPECT_EQ(menu::pictureButtons().size(), 16);
    // rows reached only from other screens: 57, 58, 61, 63 have menu entries too; 71 only a button
    for (int n : {10, 45, 46, 72, 93, 98, 99, 101, 102, 1001, 1005, 1010, 1101, 1207, 2006})
        EXPECT_NE(menu::findRow(n), nullptr) << n;
    EXPECT_EQ(menu::findRow(1103)->secondBox, menu::SecondBox::Unaccented);
    EXPECT_EQ(menu::findRow(98)->secondBox, menu::SecondBox::None);
    EXPECT_EQ(menu::findRow(84)->title, QStringLiteral("RANKING EMPRESAS"));
    EXPECT_EQ(menu::findRow(1206)->stockReportKind, 3);
}

TEST(VersionLines, SplashAndAbout)
{
    // The application version belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QString kept = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.8.8.82"));
    Tfabertura splash;
    splash.ShowNow();
    EXPECT_EQ(splash.lblVersao()->text(), QStringLiteral("Version 2.8.8  ( Build 82 )"));
    EXPECT_EQ(splash.Messages()->text(), QStringLiteral("MENSAGEM"));
    splash.SetMessage(QStringLiteral("Criando Módulo: dmAuxiliares..."));
    EXPECT_EQ(splash.Messages()->text(), QStringLiteral("Criando Módulo: dmAuxiliares..."));
    TAboutMarlune about;
    EXPECT_EQ(about.lblVersao()->text(), QStringLiteral("Versão 2.8.8  ( Build 82 )"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Quorvel Marlune"));
    QCoreApplication::setApplicationVersion(kept);
}

TEST(ErrorBox, NamesFormAndControl)
{
    // The number given with the message is set before it, so {Falhou, 0} ends the box as 0-Falhou.
    EXPECT_EQ(errors::ErrorHandler::BoxText(QStringLiteral("frmMenu"), QStringLiteral("txtNome"), {QStringLiteral("Falhou"), 0}),
              QStringLiteral("ERRO DE APLICATIVO\r\n \r\nOCORREU O SEGUINTE DURANTE A TENTIVA DE REALIZAR ESTA OPERAÇÃO:\r\n"
                             "FORMULÁRIO: frmMenu\r\nCONTROLE  : txtNome\r\nERRO: 0-Falhou"));
    EXPECT_TRUE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("Connection failure")));
    // The driver's sentence is recognised even with more text after it, but the comparison minds
    // capitals, as the lower-case case below shows.
    EXPECT_TRUE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("server closed the connection unexpectedly\n...")));
    EXPECT_FALSE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("connection failure")));
    EXPECT_FALSE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("duplicate key")));
}
