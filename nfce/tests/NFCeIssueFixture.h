#pragma once
// A shop that issues NFC-e against the stand-in SEFAZ: its company, city,
// certificate (an A1 file made at run time), configuration, open shift and
// a finished sale in Notven/Iteven/notven3, with the console and its data
// module on the test's database.

#include "backoffice/testing/BackOfficeFixture.h"
#include "nfce/NFCeConsole.h"
#include "nfce/NFCeSale.h"
#include "nfce/NFCeSchoolFee.h"
#include "nfce/TdmNFCe.h"
#include "core/IniFile.h"
#include "dfe/testing/MockSefaz.h"

#include <QDate>
#include <QProcess>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestPki.h"
#include "SefazStandIn.h"

namespace nfcetest {

inline const QString kIssuer = QStringLiteral("11222333000181");

std::string soap(const std::string& resultElement, const std::string& wsdl, const std::string& body);
std::string statusReply();
// The submission accepted (103), the batch result with the protocols of the
// keys (digests as given) and the protocol query of one key.
std::string receivedReply();
std::string batchResult(const std::vector<std::pair<std::string, std::string>>& keysAndDigests);
// The synchronous answer of a submission: the batch processed with the
// note's protocol.
std::string syncReply(const std::string& key, const std::string& digest, int cStat, const std::string& motivo);
std::string consultation(const std::string& key, const std::string& digest, int cStat, const std::string& motivo);
std::string cancellation(const std::string& key);
// The consultation of a note whose cancellation SEFAZ registered: status
// 101 with the cancelling event.
std::string cancelledConsultation(const std::string& key, const std::string& digest);
std::string voided();
// The errors of the note against the layout's schema (empty when valid).
std::string schemaErrors(const std::string& xml);
// The access key of the note's infNFe Id.
std::string keyOf(const std::string& xml);
// The text of the first element of that name.
std::string tag(const std::string& xml, const std::string& name);
// Every text of the elements of that name.
std::vector<std::string> tags(const std::string& xml, const std::string& name);


} // namespace nfcetest

class NFCeIssue : public BackOfficeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replies by service path ("/ws/NFeAutorizacao4.asmx"...), each a list
    // served in turn; the console's component pointed at the stand-in.
    // `answering`: the services without replies answered from the request,
    // as a SEFAZ that authorises every note.
    void startSefaz(const std::map<std::string, std::vector<std::string>>& replies, bool answering = false);
    // A sale of the store: two items (3 x 1.999 and 1 x 10.00 less 1.00),
    // paid 20.00 in cash with 5.00 of change.
    void addSale(const QString& number, const QDate& day);
    // Issues the sale as a stored, signed note (not sent); its number.
    QString issue(const QString& saleNumber, const QDate& day);
    QString rowValue(const QString& number, const QString& column);
    std::string fileText(const QString& path);

    std::unique_ptr<nfce::TdmNFCe> m_dm;
    std::unique_ptr<nfce::NFCeConsole> m_console;
    std::unique_ptr<dfetesting::MockSefaz> m_sefaz;
    testpki::Certificate m_cert;
    dfetesting::ServerPki m_server;
    std::string m_pki;
    std::string m_recordFolder;
    QByteArray m_zone;   // the run's own TZ, given back at the end
};
