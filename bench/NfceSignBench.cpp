// Builds, writes and signs 2,000 NFC-e of ten items each with an A1 key in
// one thread, beside OpenSSL alone making the same signatures, and prints
// documents per second of both and the ratio.
//
// The suite's path, each document, as the NFC-e component signs a note:
// the document model filled, the XML written with the canonical form of its
// infNFe beside it (when the writer wrote it in that form), that form
// checked to be the one of the text (its start tag, content and the root
// around it), digested (SHA-1), the SignedInfo written and signed (RSA-2048
// SHA-1), the Signature put into the document. Neither side validates the
// document against the schema.
// OpenSSL alone, each document: the same canonical bytes of the same
// document (made before the clock by the suite's own writer, checked to be
// what its canonical reader gives) digested, the same canonical SignedInfo
// written around the digest and signed with the same key, read from the
// same file, both values in Base64: the signature the suite puts in the
// document, which is checked to be the same one. What the suite does beyond
// that (building and writing the document, checking its canonical form,
// putting the signature in) is what the ratio measures.
// On a busy machine two runs one after the other see different loads, so
// the ratios printed at the end come from both loops taking turns of ten
// documents (each doing exactly the work above), on the wall clock and on
// the thread's own processor time; the goal holds the processor time, the
// median of the pairs' ratios (all turns summed printed beside it).
// Then the suite's time for a document is taken apart and each part's
// share printed: the RSA operation, the model, the XML with its canonical
// infNFe, the digest, the key's handling, Base64 and the Signature put
// together.

#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/ssl/PlainC14N.h"
#include "dfe/tests/Fixtures.h"
#include "dfe/tests/TestPki.h"
#include "dfe/xml/fscAuxiliar.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/pkcs12.h>
#include <openssl/sha.h>

#include "bench/PeakMemory.h"
#include "bench/Median.h"
#include "bench/Timed.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kDocuments = 2000;
// the interleaved loops: turns of kTurn documents, kPasses times over the
// documents each
constexpr int kTurn = 10, kPasses = 2;
constexpr int kItems = 10;
const std::string kPassword = "bench";

double g_suiteSeconds = 0, g_opensslSeconds = 0;
testpki::Certificate g_cert;


void buildNFCe(fscNFe::TNFe& nfe, int number)
{
    using namespace fscNFe;
    fixtures::fillNFCeHeader(nfe);
    nfe.ide.nNF = number;
    for (int i = 0; i < kItems; ++i) {
        auto& it = fixtures::addItem(nfe, std::to_string(100 + i).c_str(), "4.99", "2");
        it.imposto.ICMS.CSOSN = csosn102;
    }
    auto& t = nfe.total.ICMSTot;
    t.vProd = fixtures::m("99.80");
    t.vNF = fixtures::m("99.80");
    nfe.pag.Clear();
    auto& cash = nfe.pag.New();
    cash.tPag = fpDinheiro;
    cash.vPag = fixtures::m("99.80");
    nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                            "ConsultaQRCode.aspx?p=35000000000000000000650010000000011000000001|2|2|1|0123";
}

// The suite's path: model, XML, canonical text, digest and signature.
class SuiteSigner {
public:
    SuiteSigner()
    {
        ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
        ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
        ssl.SetArquivoPFX(g_cert.pfxPath);
        ssl.SetSenha(kPassword);
        ssl.EnsureCertificate();
    }
    // Document `number`, written and signed.
    std::string sign(int number)
    {
        fscNFe::TNFe nfe;
        buildNFCe(nfe, number);
        fscNFeW::TNFeW writer(nfe);
        if (!writer.GerarXml())
            throw std::runtime_error("NFC-e not written");
        return ssl.SignXml(writer.Gerador.ArquivoFormatoXML(), "NFe", "infNFe", {}, {}, {}, {}, writer.CanonicalInfNFe);
    }
    // Documents first .. first + count - 1.
    void run(int first, int count)
    {
        for (int n = first; n < first + count; ++n)
            bytes += sign(n).size();
        benchmark::DoNotOptimize(bytes);
    }

private:
    FscDFeSSL::TDFeSSL ssl;
    size_t bytes = 0;
};

// A written document's infNFe: its Id and canonical bytes.
struct Canonical {
    std::string id;
    std::string bytes;
};

// The documents' canonical infNFe, made once by the suite's own writer and
// canonicaliser: what OpenSSL alone digests.
const std::vector<Canonical>& canonicalDocuments()
{
    static const std::vector<Canonical> documents = [] {
        std::vector<Canonical> out;
        for (int n = 1; n <= kDocuments; ++n) {
            fscNFe::TNFe nfe;
            buildNFCe(nfe, n);
            fscNFeW::TNFeW writer(nfe);
            if (!writer.GerarXml())
                throw std::runtime_error("NFC-e not written");
            const auto plain = FscDFeSSL::ReadPlainDocument(writer.Gerador.ArquivoFormatoXML(), "infNFe", "Id");
            if (!plain || !plain->found || !plain->attribute)
                throw std::runtime_error("NFC-e not canonicalised");
            if (writer.CanonicalInfNFe != plain->canonical)
                throw std::runtime_error("the writer's canonical infNFe is not the reader's");
            out.push_back({*plain->attribute, writer.CanonicalInfNFe});
        }
        return out;
    }();
    return documents;
}

std::string base64(const unsigned char* data, size_t size)
{
    std::string out(4 * ((size + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    return out;
}

// OpenSSL alone: the same key, read from the same file, making each
// document's signature over its canonical bytes.
class BareSigner {
public:
    BareSigner()
    {
        const std::string der = testpki::ReadFile(g_cert.pfxPath);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
        PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(der.size()));
        PKCS12_parse(p12, kPassword.c_str(), &key, &cert, nullptr);
        PKCS12_free(p12);
        // one signing context for the key, as the suite keeps its own
        ctx = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_sign_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha1());
    }
    ~BareSigner()
    {
        EVP_PKEY_CTX_free(ctx);
        EVP_PKEY_free(key);
        X509_free(cert);
    }
    BareSigner(const BareSigner&) = delete;
    BareSigner& operator=(const BareSigner&) = delete;
    // The canonical SignedInfo of document `number`.
    std::string signedInfo(int number)
    {
        const Canonical& doc = canonicalDocuments()[size_t(number - 1)];
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(doc.bytes.data()), doc.bytes.size(), digest);
        std::string text =
            "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
            "<Reference URI=\"#";
        text += doc.id;
        text += "\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform>"
              "</Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod><DigestValue>";
        text += base64(digest, sizeof digest);
        text += "</DigestValue></Reference></SignedInfo>";
        return text;
    }
    // The SignatureValue of document `number`.
    std::string sign(int number)
    {
        const std::string signedInfo = this->signedInfo(number);
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size(), digest);
        unsigned char sig[512];
        size_t len = sizeof sig;
        if (EVP_PKEY_sign(ctx, sig, &len, digest, sizeof digest) != 1)
            throw std::runtime_error("OpenSSL did not sign");
        return base64(sig, len);
    }
    void run(int first, int count)
    {
        for (int n = first; n < first + count; ++n)
            bytes += sign(n).size();
        benchmark::DoNotOptimize(bytes);
    }

private:
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    EVP_PKEY_CTX* ctx = nullptr;
    size_t bytes = 0;
};

// Both make the same signature of a document (RSA PKCS#1 v1.5 is
// deterministic): the floor signs what the suite signs.
void checkSameSignatures()
{
    SuiteSigner suite;
    BareSigner bare;
    for (int n : {1, kDocuments}) {
        const std::string xml = suite.sign(n);
        const std::string value = "<SignatureValue>" + bare.sign(n) + "</SignatureValue>";
        if (xml.find(value) == std::string::npos)
            throw std::runtime_error("OpenSSL alone and the suite signed document " + std::to_string(n) + " differently");
    }
}

void BM_SuiteNFCeSigning(benchmark::State& state)
{
    SuiteSigner signer;
    timed(state, g_suiteSeconds, kDocuments, [&] { signer.run(1, kDocuments); });
}

void BM_OpenSSLRsaSha1(benchmark::State& state)
{
    BareSigner signer;
    timed(state, g_opensslSeconds, kDocuments, [&] { signer.run(1, kDocuments); });
}

// Both loops in turns of kTurn documents, each over the kDocuments twice,
// each doing exactly the work of its benchmark above, timed on the wall
// clock and on this thread's processor time: taking turns, both see the
// same load of the machine, so the ratios compare like with like. A turn
// of ten documents is some 8 ms: a pair's two turns meet the same load of
// the processor they share with the machine's other work (its other
// thread of the core, the cache), which changes from one time slice to the
// next, and the 400 pairs give a median two runs agree on; the bare loop's
// turn still signs all but its first document with its key and tables as
// its own last signature left them.
struct Interleaved {
    double suiteWall = 0, bareWall = 0, suiteCpu = 0, bareCpu = 0;
    std::vector<double> pairs;   // each pair's processor-time ratio, bare / suite
};

Interleaved interleaved()
{
    constexpr int kBatch = kTurn;
    using Clock = std::chrono::steady_clock;
    SuiteSigner suite;
    BareSigner bare;
    Interleaved out;
    double suiteTurnCpu = 0, bareTurnCpu = 0;
    const auto turn = [](auto&& run, double& wall, double& cpu, double& turnCpu) {
        const auto w0 = Clock::now();
        const double c0 = threadSeconds();
        run();
        turnCpu = threadSeconds() - c0;
        cpu += turnCpu;
        wall += std::chrono::duration<double>(Clock::now() - w0).count();
    };
    // the one that goes first changes each time: neither always meets the
    // caches and the processor's clock as the other left them
    for (int at = 0, pair = 0; at < kPasses * kDocuments; at += kBatch, ++pair) {
        const int first = 1 + at % kDocuments;
        const auto suiteTurn = [&] { turn([&] { suite.run(first, kBatch); }, out.suiteWall, out.suiteCpu, suiteTurnCpu); };
        const auto bareTurn = [&] { turn([&] { bare.run(first, kBatch); }, out.bareWall, out.bareCpu, bareTurnCpu); };
        if (pair % 2 == 0) {
            suiteTurn();
            bareTurn();
        } else {
            bareTurn();
            suiteTurn();
        }
        out.pairs.push_back(bareTurnCpu / suiteTurnCpu);
    }
    return out;
}

// The suite's time for a document taken apart, each part timed on its own
// over the same documents in turns of 100 (the median of the turns, in
// this thread's processor time, a document): what the suite does beyond
// the RSA operation it shares with OpenSSL alone.
struct Parts {
    double model = 0, written = 0, key = 0, digest = 0, base64 = 0, rsa = 0, signXml = 0, bare = 0;
    // SignXml beyond its RSA operation (signXml) less the parts timed apart
    // within it: the canonical form checked, SignedInfo written and the
    // Signature put into the document
    double assembled() const { return std::max(0.0, signXml - key - digest - base64); }
    double suite() const { return model + written + rsa + signXml; }
};

Parts parts()
{
    constexpr int kBatch = 100, kTurns = 10;
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    ssl.SetArquivoPFX(g_cert.pfxPath);
    ssl.SetSenha(kPassword);
    ssl.EnsureCertificate();
    BareSigner bare;
    std::vector<double> model, written, key, digest, base64s, rsa, signXml, bareTimes;
    const auto time = [](std::vector<double>& into, auto&& work) {
        const double c0 = threadSeconds();
        work();
        into.push_back((threadSeconds() - c0) / kBatch);
    };
    size_t sink = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        const int first = 1 + turn * kBatch;
        std::vector<std::unique_ptr<fscNFe::TNFe>> notes(kBatch);
        time(model, [&] {
            for (int i = 0; i < kBatch; ++i) {
                fscNFe::TNFe nfe;
                buildNFCe(nfe, first + i);
                sink += nfe.det.Count();
            }
        });
        for (int i = 0; i < kBatch; ++i) {
            notes[size_t(i)] = std::make_unique<fscNFe::TNFe>();
            buildNFCe(*notes[size_t(i)], first + i);
        }
        std::vector<std::string> xml(kBatch);
        std::vector<dfe::CanonicalText> canonical(kBatch);
        time(written, [&] {
            for (int i = 0; i < kBatch; ++i) {
                fscNFeW::TNFeW writer(*notes[size_t(i)]);
                if (!writer.GerarXml())
                    throw std::runtime_error("NFC-e not written");
                sink += writer.Gerador.XmlView().size();
            }
        });
        for (int i = 0; i < kBatch; ++i) {
            fscNFeW::TNFeW writer(*notes[size_t(i)]);
            writer.GerarXml();
            xml[size_t(i)] = writer.Gerador.ArquivoFormatoXML();
            canonical[size_t(i)] = writer.CanonicalInfNFe;
        }
        time(key, [&] {
            for (int i = 0; i < kBatch; ++i) {
                ssl.EnsureCertificate();
                ssl.CheckCertificateValid();
                sink += ssl.SSLCryptClass().ChavePrivada() != nullptr;
            }
        });
        std::vector<std::string> digests(kBatch), signatures(kBatch);
        time(digest, [&] {
            for (int i = 0; i < kBatch; ++i)
                digests[size_t(i)] = ssl.CalcHash(canonical[size_t(i)].str(), FscDFeSSL::dgstSHA1, 2, false);
        });
        // the canonical SignedInfo of each, as OpenSSL alone writes it
        std::vector<std::string> signedInfo(kBatch);
        for (int i = 0; i < kBatch; ++i)
            signedInfo[size_t(i)] = bare.signedInfo(first + i);
        time(rsa, [&] {
            for (int i = 0; i < kBatch; ++i)
                signatures[size_t(i)] = ssl.CalcHash(signedInfo[size_t(i)], FscDFeSSL::dgstSHA1, 2, true);
        });
        time(base64s, [&] {
            for (int i = 0; i < kBatch; ++i)
                sink += FscDFeSSL::Base64Encode(digests[size_t(i)]).size() + FscDFeSSL::Base64Encode(signatures[size_t(i)]).size();
        });
        // SignXml and the RSA operation alone, one beside the other for each
        // document: the RSA operation is most of SignXml, and the difference
        // of neighbours holds the rest without the turns' drift
        for (int i = 0; i < kBatch; ++i) {
            const double c0 = threadSeconds();
            sink += ssl.SignXml(xml[size_t(i)], "NFe", "infNFe", {}, {}, {}, {}, canonical[size_t(i)]).size();
            const double c1 = threadSeconds();
            sink += ssl.CalcHash(signedInfo[size_t(i)], FscDFeSSL::dgstSHA1, 2, true).size();
            const double c2 = threadSeconds();
            signXml.push_back((c1 - c0) - (c2 - c1));
        }
        time(bareTimes, [&] { bare.run(first, kBatch); });
    }
    benchmark::DoNotOptimize(sink);
    Parts p;
    p.model = median(model);
    p.written = median(written);
    p.key = median(key);
    p.digest = median(digest);
    p.base64 = median(base64s);
    p.rsa = median(rsa);
    p.signXml = median(signXml);
    p.bare = median(bareTimes);
    return p;
}

void printParts(const Parts& p)
{
    const double suite = p.suite();
    const auto part = [&](const char* name, double seconds) {
        std::printf("  %-72s %8.1f us  %5.1f %%\n", name, seconds * 1e6, 100.0 * seconds / suite);
    };
    std::printf("a document's time taken apart (thread processor time, median of 10 turns of 100; share of the suite's "
                "%.1f us):\n", suite * 1e6);
    part("RSA-2048 SHA-1 signature of SignedInfo (the operation OpenSSL alone does)", p.rsa);
    part("document model filled", p.model);
    part("XML written, its canonical infNFe beside it (canonicalisation)", p.written);
    part("SHA-1 digest of the canonical infNFe", p.digest);
    part("key handling (certificate loaded, in force, private key)", p.key);
    part("Base64 of the digest and the signature", p.base64);
    part("canonical form checked, SignedInfo written, Signature element put in", p.assembled());
    std::printf("  %-72s %8.1f us  (%.1f %% of the suite's)\n", "OpenSSL alone, all its work for the document", p.bare * 1e6,
                100.0 * p.bare / suite);
    std::fflush(stdout);
}

BENCHMARK(BM_SuiteNFCeSigning)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenSSLRsaSha1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    const auto dir = std::filesystem::temp_directory_path() / ("bench-nfce-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    g_cert = testpki::Make(dir.string(), "empresa", kPassword);
    checkSameSignatures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_suiteSeconds > 0 && g_opensslSeconds > 0) {
        const Interleaved t = interleaved();
        const double suite = kPasses * kDocuments / t.suiteWall, limit = kPasses * kDocuments / t.bareWall;
        std::printf("NFC-e of %d items built, written and signed: %.0f documents/s; OpenSSL RSA-2048 SHA-1 "
                    "signatures of the same canonical bytes: %.0f/s (interleaved in turns of %d, wall clock); "
                    "ratio %.0f %% (as the load let it)\n",
                    kItems, suite, limit, kTurn, 100.0 * suite / limit);
        // the goal holds the processor time: the wall clock of a shared
        // machine counts the other programs' turns too; and the median of
        // the pairs' ratios, as the other benchmarks' rounds: a turn slowed
        // by the machine's other work (its caches, its clock) moves its
        // pair, not the figure. All turns summed are printed beside it.
        // The halves of the pairs held against each other: two points of a
        // ratio whose goal leaves a few (a tenth of it would hide any drift)
        std::printf("interleaved in turns of %d, thread processor time: all turns summed %.1f %%; the pairs' median ratio "
                    "%.1f %% (goal >= 95 %%)%s\n",
                    kTurn, 100.0 * t.bareCpu / t.suiteCpu, 100.0 * median(t.pairs), steadiness(t.pairs, 0.02).c_str());
    }
    printParts(parts());
    std::filesystem::remove_all(dir);
    printPeakMemory();
    return 0;
}
