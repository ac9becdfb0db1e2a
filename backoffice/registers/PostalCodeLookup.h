#pragma once
// The ZIP-code look-up of the customer registers: one HTTPS GET of a
// postal-code service answering JSON in the ViaCEP form
// (<base>/<8 digits>/json/ -> {"logradouro", "complemento", "bairro", "ibge",
// ...}, or {"erro": true} for an unknown code), with a time limit. The
// service is config.ini's [CEP] Servico (default the public ViaCEP address)
// and the limit [CEP] Timeout in milliseconds (default 8000). A window
// looks up in the background (lookUpInBackground): nothing it shows waits
// for the service.

#include <QList>
#include <QString>

#include <functional>

class QObject;

struct PostalAddress {
    QString street;       // the street type and name, as the service gives it
    QString complement;
    QString district;
    QString ibgeCode;     // seven digits: state (2) and municipality (5)
    QString state() const { return ibgeCode.left(2); }
    QString municipality() const { return ibgeCode.mid(2, 5); }
};

class PostalCodeLookup {
public:
    enum class Outcome { Found, NotFound, InvalidCode, NoAnswer, Malformed };
    struct Result {
        Outcome outcome = Outcome::NoAnswer;
        QList<PostalAddress> addresses;
        QString detail;   // what went wrong, for the message
    };

    static QString defaultService() { return QStringLiteral("https://viacep.com.br/ws"); }

    explicit PostalCodeLookup(QString service = defaultService(), int timeoutMs = 8000);
    // The service and limit of the program's config.ini.
    static PostalCodeLookup fromConfig();

    // The code is sent as its eight digits; anything else is refused without
    // a request (InvalidCode). An answer without a seven-digit IBGE code is
    // Malformed: nothing of it is used.
    Result lookUp(const QString& postalCode) const;
    // The same on a thread of its own: `done` runs on the thread of
    // `context` (the window's) with the result, unless `context` is gone.
    void lookUpInBackground(const QString& postalCode, QObject* context, std::function<void(const Result&)> done) const;
    // What went wrong, for the operator: the service's failure in
    // Portuguese, naming the CEP ("30130-000").
    static QString failureText(const QString& postalCode, const Result& result);
    // The CEP as it is shown: "30130-000".
    static QString shownCode(const QString& postalCode);

    const QString& service() const { return m_service; }
    int timeoutMs() const { return m_timeoutMs; }

private:
    QString m_service;
    int m_timeoutMs;
};
