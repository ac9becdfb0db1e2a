// A purchase note whose authorisation was left unverified at its import
// (its protocol signed by the supplier itself, and no certificate on the
// workstation to ask SEFAZ with) is verified later from xmporta's list of
// those notes, driven by keys: SEFAZ's answer of another content leaves it
// as it was, the answer of the same content and protocol takes its marks
// off and the note leaves the list.

#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ui/FormKeys.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/tests/ImportedPurchase.h"
#include "programs/xmporta/tests/SefazConsultation.h"
#include "programs/xmporta/tests/SignedNotes.h"
#include "programs/xmporta/ui/TfrmXml.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace xmportatest;

namespace {

class XmportaAuthorisations : public BackOfficeTest {};


TEST_F(XmportaAuthorisations, AnUnverifiedAuthorisationIsConfirmedLaterFromTheList)
{
    formkeys::installConventions();
    // on a database without such notes the list is empty, and its button says so
    {
        xmporta::XmlStaging staging(db(), false);
        xmportaui::TfrmAutorizacoes d(staging.Trust());
        d.show();
        EXPECT_EQ(d.grid()->rowCount(), 0);
        auto* consult = d.findChild<QPushButton*>(u"btnConsultar"_s);
        ASSERT_NE(consult, nullptr);
        consult->setFocus(Qt::TabFocusReason);
        QTest::keyClick(consult, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"Nenhuma nota de compra selecionada."_s);
    }

    // the supplier's honest note, its protocol signed with its own certificate
    const testpki::Certificate supplier = testpki::Issue(authority(), xmportatest::folder(), "fornecedor-proprio", "senha",
                                                         "CONFECCOES PAULISTA SA", "77888999000181", -4000, 365);
    const std::string note =
        withProtocolSignedBy(withProtocolOfTheNote(signedWith(testpki::ReadFile(kFixture.toStdString()), supplier)), supplier);
    const std::string digest = between(note, "<DigestValue>", "</DigestValue>");
    responder->yes();
    const QSqlRecord head = importPurchase(db(), written("protocolo-do-fornecedor.xml", note));
    ASSERT_FALSE(head.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    const auto marks = [&] {
        return db::fetchOne(db(), u"SELECT AutorizacaoXml, InfAdicional5 FROM Notven WHERE Status = 3"_s).value_or(QSqlRecord());
    };
    ASSERT_TRUE(marks().value(0).toString().startsWith(xmporta::texts::AuthorisationUnverified)) << marks().value(0).toString().toStdString();

    // now the store's certificate is on the workstation; SEFAZ answers first
    // another content, then this one
    const std::unique_ptr<dfetesting::MockSefaz> sefaz = sefazAnswering(
        m_dir.path(), nucleo(), [this](const QString& ini) { writeConfig(ini); },
        {situationReply(100, "Autorizado o uso da NF-e", "135190009876543", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="),
         situationReply(100, "Autorizado o uso da NF-e", "135190009876543", digest)});

    xmporta::XmlStaging staging(db(), false);
    xmportaui::TfrmXml window(staging);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* button = window.findChild<QPushButton*>(u"btnAutorizacoes"_s);
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);

    QStringList listed, after;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<xmportaui::TfrmAutorizacoes*>(QApplication::activeModalWidget());
        if (!d)
            return;
        caption = d->windowTitle();
        QTableWidget* grid = d->grid();
        for (int c = 0; c < grid->columnCount(); ++c)
            listed << (grid->rowCount() ? grid->item(0, c)->text() : QString());
        QTest::keyClick(grid, Qt::Key_Return);   // another content: stays
        after << QString::number(grid->rowCount());
        QTest::keyClick(grid, Qt::Key_Return);   // the same content: verified
        after << QString::number(grid->rowCount());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::keyClick(button, Qt::Key_Return);

    EXPECT_EQ(caption, u"Autorizações não verificadas"_s);
    ASSERT_EQ(listed.size(), 8);
    EXPECT_EQ(listed[0], u"03/12/2019"_s);
    EXPECT_EQ(listed[2], head.value(u"Numnfi"_s).toString());
    EXPECT_EQ(listed[4], u"000045678"_s);
    EXPECT_EQ(listed[6], QString::fromStdString(kNoteKey));
    EXPECT_TRUE(listed[7].startsWith(xmporta::texts::AuthorisationUnverified
                                     + u"o protocolo de autorização foi assinado pelo próprio emitente"_s))
        << listed[7].toStdString();
    EXPECT_EQ(after, (QStringList{u"1"_s, u"0"_s}));
    const QStringList said = responder->texts();
    ASSERT_GE(said.size(), 2);
    EXPECT_TRUE(said[said.size() - 2].startsWith(u"A SEFAZ NÃO CONFIRMOU A AUTORIZAÇÃO:\r\nNota 000045678, série 001"_s))
        << said.join(u" | "_s).toStdString();
    EXPECT_TRUE(said[said.size() - 2].contains(u"a SEFAZ autorizou outro conteúdo"_s));
    EXPECT_TRUE(said.last().startsWith(u"AUTORIZAÇÃO CONFIRMADA PELA SEFAZ:"_s)) << said.last().toStdString();
    EXPECT_EQ(sefaz->requests().size(), 2u);
    // its only doubts were the authorisation's: no mark is left
    EXPECT_TRUE(marks().value(0).isNull()) << marks().value(0).toString().toStdString();
    EXPECT_TRUE(marks().value(1).isNull()) << marks().value(1).toString().toStdString();
}

} // namespace
