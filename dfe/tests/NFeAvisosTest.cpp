// The retry question, wait notice and text routines of the NFC-e screens,
// answered through the scripted message service.

#include "core/testing/ScriptedResponder.h"
#include "dfe/component/FscNFeAvisos.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace FscNFe;

// Runs the dialogs without a screen: the responder gives the queued answers in order and records
// what was shown. TentarAteDesistir runs an action, turns a thrown exception into a question and
// runs the action again, until it succeeds (true) or the answer is No (false). Answers must be
// queued before the call that asks for them.
TEST(NFeAvisos, RetryUntilTheUserGivesUp)
{
    ScopedResponder r;
    // Yes tries again, the close box (Cancel) too, No gives up.
    r->yes().cancel().no();
    int calls = 0;
    EXPECT_FALSE(TentarAteDesistir([&] {
        ++calls;
        throw std::runtime_error("Rejeição: Duplicidade de NF-e");
    }));
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(r->shown().size(), 3);
    EXPECT_EQ(r->shown()[0].caption, "Erro NFCe");
    EXPECT_EQ(r->shown()[0].heading, "ALERTA NFC-e");
    EXPECT_EQ(r->shown()[0].text, "Rejeição: Duplicidade de NF-e");
    EXPECT_EQ(r->shown()[0].yesText, "&Tentar Novamente");
    EXPECT_EQ(r->shown()[0].noText, "Tentar Mais Tarde");
    EXPECT_EQ(ConsoleResponder::render(r->shown()[0], {}),
              "Erro [Erro NFCe]: ALERTA NFC-e - Rejeição: Duplicidade de NF-e\n(sem tela: respondido Não)\n");

    r->clear();
    int attempts = 0;
    r->yes();
    EXPECT_TRUE(TentarAteDesistir([&] {
        if (++attempts == 1)
            throw std::runtime_error("Erro Interno: 28");
    }));
    // The first attempt throws and uses up the one Yes, the second returns normally, so only one
    // question is recorded after the clear.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(r->shown().size(), 1);

    TRetentarNFCe dialog;
    r->no();
    EXPECT_EQ(dialog.Executar(), TRetentarNFCe::OpcaoDesistir);
    EXPECT_EQ(dialog.Opcao(), 5);
}

TEST(NFeAvisos, WaitAndStatusNotices)
{
    ScopedResponder r;
    MostrarAguarde(true);
    EXPECT_TRUE(r->waitVisible());
    MostrarAguarde(false);
    EXPECT_FALSE(r->waitVisible());
    MostrarStatus(QStringLiteral("Enviando NFC-e..."));
    EXPECT_TRUE(r->waitVisible());
    // An empty status hides the notice, as MostrarAguarde(false) does. Hiding records no text, so
    // four calls leave two entries.
    MostrarStatus({});
    EXPECT_FALSE(r->waitVisible());
    EXPECT_EQ(r->waitTexts(), (QStringList{"Aguarde...", "Status do Emissor NFCe\nEnviando NFC-e..."}));
}

TEST(NFeAvisos, TextRoutines)
{
    struct Case {
        QString in, accents, special, digits;
    };
    // A removed hyphen leaves both its blanks behind, hence the double space in the first row. In
    // the last row Ñ loses its tilde while ÿ, ý and Ý stay as they are.
    const Case cases[] = {
        {"São Paulo - Ação", "Sao Paulo - Acao", "São Paulo  Ação", "SãoPauloAção"},
        {"(11) 3456-7890", "(11) 3456-7890", "11 34567890", "1134567890"},
        {"ÿýÝ Ñ", "ÿýÝ N", "ÿýÝ Ñ", "ÿýÝÑ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoveAccents(c.in), c.accents) << c.in.toStdString();
        EXPECT_EQ(RemoveSpecialChars(c.in), c.special) << c.in.toStdString();
        // Blanks are taken out of the already stripped text, so letters remain in this column:
        // "(11) 3456-7890" becomes "11 34567890" and then "1134567890".
        EXPECT_EQ(RemoveBlanks(RemoveSpecialChars(c.in)), c.digits) << c.in.toStdString();
    }
}
