#pragma once
// Small fakes of the MF-e monitor and of the Integrador for the tests: at
// every wait step of the till they read the files the till wrote and
// answer as the outside programs do.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace mfefakes {

inline QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

// The monitor: reads the command file at every pause of the till and
// answers the issue and the cancellation commands.
struct FakeMonitor {
    QString in, out, folder;
    enum class Mode { Issues, Silent, Refuses } mode = Mode::Issues;
    QString cancelCode = QStringLiteral("7000");
    QStringList commands;
    QString lastSession;

    void step()
    {
        // the monitor takes the command file away as it reads it
        const QString command = readText(in).trimmed();
        if (command.isEmpty())
            return;
        QFile::remove(in);
        commands << command;
        if (mode == Mode::Silent)
            return;
        if (command.startsWith(QStringLiteral("SAT.CriarEnviarCFe("))) {
            const QString ini = command.mid(19).chopped(1);
            lastSession = QFileInfo(ini).completeBaseName();
            const QString xml = QDir(folder).filePath(QStringLiteral("CFe") + lastSession + QStringLiteral(".xml"));
            writeText(xml, QStringLiteral("<?xml version=\"1.0\"?><CFe><infCFe Id=\"CFe35240312345678000195590000123450001234567890\" "
                                          "versao=\"0.07\"><ide><nCFe>001234</nCFe></ide></infCFe></CFe>"));
            if (mode == Mode::Refuses)
                writeText(out, QStringLiteral("codigoDeRetorno=6010\nArquivo=\nnumeroSessao=") + lastSession
                                   + QStringLiteral("\nRetornoStr=Erro de validacao|\n"));
            else
                writeText(out, QStringLiteral("codigoDeRetorno=6000\nArquivo=") + xml + QStringLiteral("\nnumeroSessao=") + lastSession
                                   + QStringLiteral("\nRetornoStr=Emitido com sucesso|\n"));
        } else if (command.startsWith(QStringLiteral("SAT.CancelarCFe("))) {
            writeText(out, QStringLiteral("codigoDeRetorno=") + cancelCode + QStringLiteral("\nArquivo=") + folder
                               + QStringLiteral("/ADC123.xml\nRetornoStr=07000|Cancelamento aceito|||x|\n"));
        } else if (command == QStringLiteral("SAT.ConsultarSAT()")) {
            writeText(out, QStringLiteral("OK\n"));
        } else if (command.startsWith(QStringLiteral("SAT.GerarImpressaoFiscalMFe("))) {
            writeText(out, QStringLiteral("OK\nLINHA 1 DO EXTRATO\nLINHA 2 DO EXTRATO\n"));
        }
    }
};

// The Integrador: answers each request of its input folder with the
// answer of its method in the output folder.
struct FakeIntegrador {
    QString in, out;
    QString value = QStringLiteral("30.00");
    QString authorisation = QStringLiteral("A1B2");
    QStringList requests;

    void step()
    {
        for (const QString& name : QDir(in).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            const QString text = readText(QDir(in).filePath(name));
            QFile::remove(QDir(in).filePath(name));
            requests << text;
            const int a = text.indexOf(QStringLiteral("<Valor>")) + 7;
            const QString id = text.mid(a, text.indexOf(QStringLiteral("</Valor>")) - a);
            QString answer;
            if (id.endsWith(QStringLiteral("EP")))
                answer = QStringLiteral("<IdPagamento>777</IdPagamento><StatusPagamento>Enviado</StatusPagamento>");
            else if (id.endsWith(QStringLiteral("VP")))
                answer = QStringLiteral("<CodigoAutorizacao>") + authorisation
                    + QStringLiteral("</CodigoAutorizacao><Bin>411111</Bin><DonoCartao>JOSE</DonoCartao>"
                                        "<DataExpiracao>12/29</DataExpiracao><InstituicaoFinanceira>REDE</InstituicaoFinanceira>"
                                        "<Parcelas>1</Parcelas><UltimosQuatroDigitos>4111111111111234</UltimosQuatroDigitos>"
                                        "<CodigoPagamento>NSU9</CodigoPagamento><ValorPagamento>")
                    + value + QStringLiteral("</ValorPagamento><IdFila>777</IdFila><Tipo>VISA</Tipo>");
            else
                answer = QStringLiteral("<retorno>RF-1</retorno>");
            writeText(QDir(out).filePath(QStringLiteral("ans-") + name),
                      QStringLiteral("<Integrador><Identificador><Valor>") + id + QStringLiteral("</Valor></Identificador><Resposta>")
                          + answer + QStringLiteral("</Resposta></Integrador>"));
        }
    }
};


} // namespace mfefakes
