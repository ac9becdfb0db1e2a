// The back office's rules that need no database: general settings, product
// codes, the screen table and menu, the version lines, the update
// signature and the error box.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/shell/ProgramValues.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "backoffice/shell/SelfUpdate.h"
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

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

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
    f.close();
    IniFile ini(path);
    geral::ReadIniSettings(ini, s);
    EXPECT_FALSE(s.stockEditable);        // "sim" in lower case is false
    EXPECT_TRUE(s.lotControl);
    EXPECT_FALSE(s.issueAgreementNote);
    EXPECT_EQ(s.boletoInterest, Money::fromUnits(2));
    EXPECT_EQ(s.boletoInterest.raw(), 20000);
    EXPECT_EQ(s.product, 1);
    EXPECT_EQ(s.productEdition, 1);
    EXPECT_EQ(s.labelColumns, 3);
}

TEST(GeneralSettingsFile, FileDateTimeText)
{
    EXPECT_EQ(geral::FileDateTimeText(QStringLiteral("/nao/existe")), QStringLiteral("Nome de Arquivo Inválido"));
    EXPECT_FALSE(geral::FileDateTimeText(QCoreApplication::applicationFilePath()).isEmpty());
}

TEST(ScreenTable, MenuEntriesAndButtonsReachRows)
{
    QSet<int> numbers;
    for (const menu::ScreenRow& r : menu::screenRows()) {
        EXPECT_FALSE(numbers.contains(r.number)) << r.number;
        numbers.insert(r.number);
        if (r.action == menu::Action::Modal || r.action == menu::Action::SingleList) {
            EXPECT_FALSE(r.className.isEmpty()) << r.number;
        }
    }
    EXPECT_EQ(menu::findRow(50), nullptr);
    EXPECT_EQ(menu::findRow(52), nullptr);
    // every screen entry of the menu and every button has a row
    QSet<int> tags;
    std::function<void(const menu::MenuNode&)> walk = [&](const menu::MenuNode& n) {
        if (n.tag) {
            EXPECT_FALSE(tags.contains(n.tag)) << n.tag;
            tags.insert(n.tag);
        }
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

namespace {

struct KeyPair {
    QByteArray publicPem;
    EVP_PKEY* key = nullptr;
    ~KeyPair() { EVP_PKEY_free(key); }
};

void makeKey(KeyPair& k, int type)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(type, nullptr);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(EVP_PKEY_keygen_init(ctx), 1);
    if (type == EVP_PKEY_RSA) {
        ASSERT_EQ(EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 2048), 1);
    }
    ASSERT_EQ(EVP_PKEY_keygen(ctx, &k.key), 1);
    EVP_PKEY_CTX_free(ctx);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, k.key);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    k.publicPem = QByteArray(data, int(n));
    BIO_free(bio);
}

QByteArray sign(const KeyPair& k, const QByteArray& data)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ed = EVP_PKEY_get_base_id(k.key) == EVP_PKEY_ED25519;
    EVP_DigestSignInit(ctx, nullptr, ed ? nullptr : EVP_sha256(), nullptr, k.key);
    size_t len = 0;
    EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    QByteArray sig(int(len), '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len, reinterpret_cast<const unsigned char*>(data.constData()),
                   size_t(data.size()));
    sig.resize(int(len));
    EVP_MD_CTX_free(ctx);
    return sig;
}

} // namespace

TEST(UpdateSignature, VerifiesOnlyTheSignedBytesWithTheRightKey)
{
    for (int type : {EVP_PKEY_ED25519, EVP_PKEY_RSA}) {
        KeyPair k, other;
        makeKey(k, type);
        makeKey(other, type);
        const QByteArray program("\x7f" "ELF the new program", 20);
        const QByteArray sig = sign(k, program);
        EXPECT_TRUE(selfupdate::VerifyDetachedSignature(program, sig, k.publicPem)) << type;
        QByteArray tampered = program;
        tampered[5] = 'X';
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(tampered, sig, k.publicPem)) << type;
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(program, sig, other.publicPem)) << type;
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(program, QByteArray(), k.publicPem)) << type;
        EXPECT_FALSE(selfupdate::VerifyDetachedSignature(program, sig, QByteArray("not a key"))) << type;
    }
}

TEST(ErrorBox, NamesFormAndControl)
{
    EXPECT_EQ(errors::ErrorHandler::BoxText(QStringLiteral("frmMenu"), QStringLiteral("txtNome"), {QStringLiteral("Falhou"), 0}),
              QStringLiteral("ERRO DE APLICATIVO\r\n \r\nOCORREU O SEGUINTE DURANTE A TENTIVA DE REALIZAR ESTA OPERAÇÃO:\r\n"
                             "FORMULÁRIO: frmMenu\r\nCONTROLE  : txtNome\r\nERRO: 0-Falhou"));
    EXPECT_TRUE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("Connection failure")));
    EXPECT_TRUE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("server closed the connection unexpectedly\n...")));
    EXPECT_FALSE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("connection failure")));
    EXPECT_FALSE(errors::ErrorHandler::IsConnectionFailure(QStringLiteral("duplicate key")));
}

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

void setDate(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(SelfUpdateCheck, StartsTheUpdaterOnlyForANewerSignedCopy)
{
    ScopedResponder responder;
    QTemporaryDir program, update;
    const QString exe = QDir(program.path()).filePath(QStringLiteral("marlune"));
    const QString copy = QDir(update.path()).filePath(QStringLiteral("marlune"));
    const QString keyFile = QDir(program.path()).filePath(QStringLiteral("atualizacao.pem"));
    KeyPair k;
    makeKey(k, EVP_PKEY_ED25519);
    writeFile(keyFile, k.publicPem);
    writeFile(exe, "old program");
    const QByteArray fresh("new program");
    writeFile(copy, fresh);
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    setDate(exe, t0);
    setDate(copy, t0);

    QStringList started;
    int ended = 0;
    selfupdate::Environment env;
    env.executable = exe;
    env.updateFolder = update.path();
    env.programFolder = program.path();
    env.publicKey = keyFile;
    env.start = [&](const QString& p, const QStringList& a) {
        started << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
        return true;
    };
    env.end = [&] { ++ended; };

    // the same file date, and an empty update folder: nothing happens
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::NoUpdate);
    selfupdate::Environment noFolder = env;
    noFolder.updateFolder.clear();
    setDate(copy, t0.addSecs(60));
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(noFolder), selfupdate::Outcome::NoUpdate);
    EXPECT_TRUE(responder->shown().isEmpty());

    // newer, but no updater in the program's folder
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::UpdaterMissing);
    EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("Sistema detectou uma nova versão disponível. Aguarde o final da Atualização..."),
                                               QStringLiteral("Atualização não pode ser inicializada devido a falta do aplicativo Renovex.Exe")}));
    EXPECT_EQ(responder->shown().first().caption, selfupdate::kCaption);

    // an updater, but no signature or a signature of other bytes: refused, nothing started
    writeFile(QDir(program.path()).filePath(QStringLiteral("renovex")), "#!/bin/sh\n");
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::Refused);
    writeFile(copy + QStringLiteral(".sig"), sign(k, QByteArray("other bytes")));
    setDate(copy, t0.addSecs(60));
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::Refused);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Ocorreu um erro ao tentar iniciar atualização"));
    EXPECT_FALSE(QFile::exists(exe + QStringLiteral("Novo")));
    EXPECT_TRUE(started.isEmpty());

    // signed: the copy sits beside the program and the updater gets its path
    writeFile(copy + QStringLiteral(".sig"), sign(k, fresh));
    setDate(copy, t0.addSecs(60));
    EXPECT_EQ(selfupdate::CheckForNewerExecutable(env), selfupdate::Outcome::Started);
    QFile novo(exe + QStringLiteral("Novo"));
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_EQ(novo.readAll(), fresh);
    EXPECT_EQ(started, QStringList{QDir(program.path()).filePath(QStringLiteral("renovex")) + QLatin1Char(' ') + exe});
    EXPECT_EQ(ended, 1);
}

#include "backoffice/shell/ui/MouseWheelFilter.h"

#include <QApplication>
#include <QListWidget>
#include <QWheelEvent>

TEST(WheelFilter, WheelStepsMoveOneRow)
{
    QListWidget list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.setCurrentRow(0);
    list.show();
    list.setFocus();
    MouseWheelFilter filter;
    qApp->installEventFilter(&filter);
    QApplication::setActiveWindow(&list);
    auto turn = [&](int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &e);
    };
    turn(-120);
    EXPECT_EQ(list.currentRow(), 1);
    turn(-120);
    EXPECT_EQ(list.currentRow(), 2);
    turn(120);
    EXPECT_EQ(list.currentRow(), 1);
    qApp->removeEventFilter(&filter);
}
