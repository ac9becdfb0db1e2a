#pragma once
// Small fakes of the MF-e monitor and of the Integrador for the tests: at
// every wait step of the till they read the files the till wrote and
// answer as the outside programs do.

#include <QDate>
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

// The key of a CF-e as a SAT makes it: the state, the year and month, the
// issuer's CNPJ, model 59, the SAT's serial number, the CF-e's number, a
// code and the check digit (modulo 11, weights 2 to 9 from the right).
inline QString satKey(const QString& uf, const QDate& day, const QString& cnpj, const QString& serial, int number, int code)
{
    QString key = uf + day.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("59") + serial
                  + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')) + QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'));
    int sum = 0, weight = 2;
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        sum += key.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int dv = 11 - sum % 11;
    return key + QString::number(dv >= 10 ? 0 : dv);
}

// The monitor: reads the command file at every pause of the till and
// answers the issue and the cancellation commands. By default every CF-e
// it issues is the same one; likeASat gives each its own number (from
// 001234 on) and a key of its own, as a SAT with that serial number does
// for the issuer the CF-e's INI names.
struct FakeMonitor {
    QString in, out, folder;
    enum class Mode { Issues, Silent, Refuses } mode = Mode::Issues;
    QString cancelCode = QStringLiteral("7000");
    QStringList commands;
    QString lastSession;
    bool likeASat = false;
    QString satSerial = QStringLiteral("900012345"), uf = QStringLiteral("35");
    int nextNumber = 1234;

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
            QString key = QStringLiteral("35240312345678000195590000123450001234567890"), number = QStringLiteral("001234");
            if (likeASat) {
                // the issuer the INI names
                QString cnpj;
                bool issuer = false;
                for (const QString& l : readText(ini).split(QLatin1Char('\n'))) {
                    const QString t = l.trimmed();
                    if (t.startsWith(QLatin1Char('[')))
                        issuer = t == QStringLiteral("[Emitente]");
                    else if (issuer && t.startsWith(QStringLiteral("CNPJ=")))
                        for (QChar c : t.mid(5))
                            if (c.isDigit())
                                cnpj += c;
                }
                const int n = nextNumber++;
                number = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
                key = satKey(uf, QDate::currentDate(), cnpj, satSerial, n, 100000 + n);
            }
            writeText(xml, QStringLiteral("<?xml version=\"1.0\"?><CFe><infCFe Id=\"CFe") + key
                               + QStringLiteral("\" versao=\"0.07\"><ide><nCFe>") + number + QStringLiteral("</nCFe></ide></infCFe></CFe>"));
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
