/*
 * Looks up the addresses of a Brazilian postal code (CEP) at an HTTP service that answers in JSON.
 * lookUp checks the code, makes the request and turns the answer into a Result with an outcome, a
 * detail and the addresses. lookUpInBackground runs the same lookup on a thread of its own and
 * hands the Result back on the application object's thread. failureText then words a failed
 * outcome for the operator.
 */
#include "backoffice/registers/PostalCodeLookup.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "dfe/ssl/CurlTexts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>

namespace {

// curl calls this for successive pieces of the answer. The limit is tested before appending, so
// the body can pass 1 MiB by one piece at most. Returning 0 for a piece with data makes curl stop
// with a write error, which lookUp reports as a failed transfer.
size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<QByteArray*>(target);
    // an answer of a postal-code service is small; a huge one is not a
    // postal-code answer
    if (body->size() > 1024 * 1024)
        return 0;
    body->append(data, qsizetype(size * count));
    return size * count;
}

// Accepts only the characters 0 to 9, not the digits of other scripts, so a checked code can go
// into the URL without escaping.
bool allDigits(const QString& s, int n)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The failure of the request in the operator's words (the suite's one
// wording of curl's failures); curl's own to the warning output.
QString transferFailure(CURLcode rc, const char* curlWords)
{
    const QString text = QString::fromStdString(FscDFeSSL::CurlFailureText(int(rc)));
    // curl may leave its error buffer empty; the general text for the code is logged then.
    qWarning().noquote() << QStringLiteral("Consulta de CEP: %1 (libcurl %2: %3)")
                                .arg(text, QString::number(int(rc)), QString::fromUtf8(curlWords[0] ? curlWords : curl_easy_strerror(rc)));
    return text;
}

} // namespace

PostalCodeLookup::PostalCodeLookup(QString service, int timeoutMs) : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
    // lookUp puts its own slash before the code, so a configured "/ws//" is cut to "/ws" to avoid
    // doubled slashes.
    while (m_service.endsWith(u'/'))
        m_service.chop(1);
}

PostalCodeLookup PostalCodeLookup::fromConfig()
{
    const IniFile ini(apppaths::configFile());
    const QString service = ini.readString(QStringLiteral("CEP"), QStringLiteral("Servico")).trimmed();
    const int timeout = ini.readInt(QStringLiteral("CEP"), QStringLiteral("Timeout"), 8000);
    // Zero or a negative timeout becomes 8000 ms, because curl takes 0 as no limit at all.
    return PostalCodeLookup(service.isEmpty() ? defaultService() : service, timeout > 0 ? timeout : 8000);
}

PostalCodeLookup::Result PostalCodeLookup::lookUp(const QString& postalCode) const
{
    Result r;
    const QString code = postalCode.trimmed();
    if (!allDigits(code, 8)) {
        r.outcome = Outcome::InvalidCode;
        r.detail = QStringLiteral("o CEP tem 8 dígitos");
        return r;
    }
    static std::once_flag once;
    // Lookups may run on several threads at once, and curl's global setup must happen once, before
    // the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        r.detail = QStringLiteral("sem cliente HTTP");
        return r;
    }
    const QByteArray url = (m_service + u'/' + code + QStringLiteral("/json/")).toUtf8();
    QByteArray body;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(m_timeoutMs));
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(m_timeoutMs));
    // Without this, curl may use signals for its timeouts, which is not reliable in a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed; its 3xx status ends below as an unexpected HTTP answer.
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(curl.get());
    if (rc != CURLE_OK) {
        r.detail = transferFailure(rc, error);
        return r;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 400 || status == 404) {
        r.outcome = Outcome::NotFound;
        return r;
    }
    if (status != 200) {
        r.detail = QStringLiteral("resposta HTTP %1").arg(status);
        return r;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &perr);
    if (perr.error != QJsonParseError::NoError || (!doc.isObject() && !doc.isArray())) {
        r.outcome = Outcome::Malformed;
        r.detail = QStringLiteral("resposta que não é JSON");
        return r;
    }
    QJsonArray items;
    if (doc.isArray())
        items = doc.array();
    else
        items.append(doc.object());
    for (const QJsonValue& v : std::as_const(items)) {
        const QJsonObject o = v.toObject();
        // Going through a variant makes the JSON boolean true and the string "true" compare alike.
        if (o.value(QStringLiteral("erro")).toVariant().toString() == u"true")
            continue;
        PostalAddress a;
        a.street = o.value(QStringLiteral("logradouro")).toString().trimmed();
        a.complement = o.value(QStringLiteral("complemento")).toString().trimmed();
        a.district = o.value(QStringLiteral("bairro")).toString().trimmed();
        a.ibgeCode = o.value(QStringLiteral("ibge")).toVariant().toString().trimmed();
        // One entry without a seven-digit IBGE code rejects the whole answer, including addresses
        // already collected, so the caller never gets a partial list.
        if (!allDigits(a.ibgeCode, 7)) {
            r.outcome = Outcome::Malformed;
            r.addresses.clear();
            r.detail = QStringLiteral("código IBGE do município ausente ou inválido");
            return r;
        }
        r.addresses << a;
    }
    // An empty array, or one with nothing but "erro" entries, counts as not found.
    r.outcome = r.addresses.isEmpty() ? Outcome::NotFound : Outcome::Found;
    return r;
}

void PostalCodeLookup::lookUpInBackground(const QString& postalCode, QObject* context, std::function<void(const Result&)> done) const
{
    // The thread works on a copy, so this object may be destroyed while the request is running.
    const PostalCodeLookup service = *this;
    const QPointer<QObject> owner(context);
    std::thread([service, postalCode, owner, done = std::move(done)] {
        const Result r = service.lookUp(postalCode);
        // The callback is queued to the application object's thread and needs its event loop. The
        // context is tested there, just before the call: if it has been destroyed, or was null
        // from the start, done is never called. The context should live on that same thread, so
        // that it cannot vanish between the test and the call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [owner, done, r] {
            if (owner)
                done(r);
        }, Qt::QueuedConnection);
    }).detach();
}

QString PostalCodeLookup::shownCode(const QString& postalCode)
{
    const QString code = postalCode.trimmed();
    // "01310100" is shown as "01310-100"; anything but eight digits comes back trimmed and
    // otherwise as typed.
    return allDigits(code, 8) ? code.left(5) + u'-' + code.mid(5) : code;
}

QString PostalCodeLookup::failureText(const QString& postalCode, const Result& r)
{
    const QString cep = shownCode(postalCode);
    switch (r.outcome) {
    case Outcome::InvalidCode: return QStringLiteral("CEP %1 inválido: informe os 8 dígitos do CEP.").arg(cep);
    case Outcome::NoAnswer:
        return QStringLiteral("O serviço de CEP não respondeu sobre o CEP %1 (%2). O endereço digitado foi mantido.").arg(cep, r.detail);
    case Outcome::Malformed:
        return QStringLiteral("O serviço de CEP deu uma resposta inválida sobre o CEP %1 (%2). O endereço digitado foi mantido.")
            .arg(cep, r.detail);
    case Outcome::Found:
    // Not found gives an empty text just as found does, so callers must tell these two apart by
    // the outcome.
    case Outcome::NotFound: break;
    }
    return QString();
}
