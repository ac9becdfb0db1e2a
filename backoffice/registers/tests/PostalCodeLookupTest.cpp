// The ZIP-code client against a local HTTP server.

#include "backoffice/registers/PostalCodeLookup.h"
#include "backoffice/registers/tests/LocalHttpServer.h"

#include "core/testing/WarningCapture.h"

#include <gtest/gtest.h>

using Outcome = PostalCodeLookup::Outcome;

TEST(PostalCodeLookup, AnswersOfTheService)
{
    LocalHttpServer server;
    // The extra slash at the end must not reach the request: the path checked below has single
    // slashes only.
    const PostalCodeLookup lookup(QString::fromLatin1(server.base()) + QStringLiteral("/"), 2000);
    // The service reports an unknown code with "erro", as a boolean or as text, or with status
    // 400. An address whose "ibge" is empty or shorter than seven digits is malformed, even with a
    // street. Status 500 counts as no answer although its body is valid JSON.
    const struct {
        int status;
        const char* body;
        Outcome outcome;
    } cases[] = {
        {200, R"({"cep":"01001-000","logradouro":"Praça da Sé","complemento":"lado ímpar","bairro":"Sé","localidade":"São Paulo","uf":"SP","ibge":"3550308"})",
         Outcome::Found},
        {200, R"({"erro": true})", Outcome::NotFound},
        {200, R"({"erro": "true"})", Outcome::NotFound},
        {400, "", Outcome::NotFound},
        {200, R"({"logradouro":"Rua A","ibge":""})", Outcome::Malformed},
        {200, R"({"logradouro":"Rua A","ibge":"35503"})", Outcome::Malformed},
        {200, "<html>not json</html>", Outcome::Malformed},
        {500, "{}", Outcome::NoAnswer},
    };
    for (const auto& c : cases) {
        server.reply(c.status, QByteArray(c.body));
        const PostalCodeLookup::Result r = lookup.lookUp(QStringLiteral("01001000"));
        EXPECT_EQ(r.outcome, c.outcome) << c.body;
        if (c.outcome != Outcome::Found) {
            EXPECT_TRUE(r.addresses.isEmpty()) << c.body;
        }
    }
    // Uses the first case again, so that one must remain the complete address. The blanks around
    // the code are trimmed before the request.
    server.reply(200, QByteArray(cases[0].body));
    const PostalCodeLookup::Result r = lookup.lookUp(QStringLiteral(" 01001000 "));
    ASSERT_EQ(r.addresses.size(), 1);
    EXPECT_EQ(r.addresses[0].street, QStringLiteral("Praça da Sé"));
    EXPECT_EQ(r.addresses[0].complement, QStringLiteral("lado ímpar"));
    EXPECT_EQ(r.addresses[0].district, QStringLiteral("Sé"));
    // The seven digits are split: 3550308 gives state 35 and municipality 50308.
    EXPECT_EQ(r.addresses[0].state(), QStringLiteral("35"));
    EXPECT_EQ(r.addresses[0].municipality(), QStringLiteral("50308"));
    EXPECT_EQ(server.requests().last(), QByteArray("GET /ws/01001000/json/ HTTP/1.1"));

    // a code that is not eight digits is never sent
    const int sent = int(server.requests().size());
    // Blanks are trimmed but a hyphen is not removed, so a formatted code has to be reduced to its
    // digits by the caller.
    for (const char* bad : {"0100100", "01001-000", "0100100a", ""})
        EXPECT_EQ(lookup.lookUp(QString::fromLatin1(bad)).outcome, Outcome::InvalidCode) << bad;
    // An unchanged request count shows that the refusal happened before anything was sent.
    EXPECT_EQ(server.requests().size(), sent);
}

TEST(PostalCodeLookup, ASilentServiceTimesOut)
{
    LocalHttpServer server;
    server.silent();
    // The short limit of 300 ms keeps the test quick, since it has to wait for the whole timeout.
    const PostalCodeLookup::Result r = PostalCodeLookup(QString::fromLatin1(server.base()), 300).lookUp(QStringLiteral("01001000"));
    EXPECT_EQ(r.outcome, Outcome::NoAnswer);
    // curl's failures in the suite's one wording, curl's own words in the log
    EXPECT_EQ(r.detail, QStringLiteral("Tempo de espera esgotado sem resposta do servidor"));
    // The message writes the code with its hyphen and puts the detail in brackets.
    EXPECT_EQ(PostalCodeLookup::failureText(QStringLiteral("01001000"), r),
              QStringLiteral("O serviço de CEP não respondeu sobre o CEP 01001-000 (Tempo de espera esgotado sem resposta do servidor). "
                             "O endereço digitado foi mantido."));
    // nobody listening: said in Portuguese too
    testdb::WarningCapture log;
    const PostalCodeLookup::Result refused = PostalCodeLookup(QStringLiteral("http://127.0.0.1:1/ws"), 300).lookUp(QStringLiteral("01001000"));
    EXPECT_EQ(refused.outcome, Outcome::NoAnswer);
    EXPECT_EQ(refused.detail, QStringLiteral("Não foi possível conectar ao servidor (servidor fora do ar ou conexão recusada)"));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("libcurl 7:"))) << log.joined().toStdString();
}

TEST(PostalCodeLookup, DefaultServiceIsViaCep)
{
    // Only the defaults are read and no lookup is made, so the test needs no network.
    const PostalCodeLookup lookup;
    EXPECT_EQ(lookup.service(), QStringLiteral("https://viacep.com.br/ws"));
    // Zero would not do: curl takes a timeout of 0 as no limit, and a silent service would then
    // hold up the caller.
    EXPECT_GT(lookup.timeoutMs(), 0);
}
