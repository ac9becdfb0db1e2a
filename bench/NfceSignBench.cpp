// Builds, writes and signs 2,000 NFC-e of ten items each with an A1 key in
// one thread (document model filled, XML written, canonicalised, digested
// and RSA-SHA1 signed) beside OpenSSL's own RSA-2048 signing of as many
// SHA-1 digests, the physical limit of the signing, and prints documents
// per second of both and the ratio. On a busy machine the two wall-clock
// runs see different loads, so the ratio is also measured with both loops
// interleaved in small batches on the thread's own processor time.

#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/tests/Fixtures.h"
#include "dfe/tests/TestPki.h"
#include "dfe/xml/fscAuxiliar.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/sha.h>

#include "bench/Timed.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr int kDocuments = 2000;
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
    // Documents first .. first + count - 1.
    void run(int first, int count)
    {
        for (int n = first; n < first + count; ++n) {
            fscNFe::TNFe nfe;
            buildNFCe(nfe, n);
            fscNFeW::TNFeW writer(nfe);
            if (!writer.GerarXml())
                throw std::runtime_error("NFC-e not written");
            const std::string signedXml = ssl.SignXml(writer.Gerador.ArquivoFormatoXML, "NFe", "infNFe");
            bytes += signedXml.size();
        }
        benchmark::DoNotOptimize(bytes);
    }

private:
    FscDFeSSL::TDFeSSL ssl;
    size_t bytes = 0;
};

// OpenSSL alone: the same key, read from the same file, signing a SHA-1
// digest per document.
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
    void run(int first, int count)
    {
        unsigned char digest[SHA_DIGEST_LENGTH];
        unsigned char sig[512];
        for (int n = first; n < first + count; ++n) {
            const std::string data = "documento " + std::to_string(n);
            SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
            size_t len = sizeof sig;
            EVP_PKEY_sign(ctx, sig, &len, digest, sizeof digest);
            benchmark::DoNotOptimize(sig[0]);
        }
    }

private:
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    EVP_PKEY_CTX* ctx = nullptr;
};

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

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Both loops in turns of 100 documents, kDocuments each in all, timed on
// this thread's processor time: the ratio of the suite to OpenSSL alone.
double interleavedRatio()
{
    constexpr int kBatch = 100;
    SuiteSigner suite;
    BareSigner bare;
    double suiteSeconds = 0, bareSeconds = 0;
    for (int first = 1; first <= kDocuments; first += kBatch) {
        double t0 = threadSeconds();
        suite.run(first, kBatch);
        double t1 = threadSeconds();
        suiteSeconds += t1 - t0;
        t0 = threadSeconds();
        bare.run(first, kBatch);
        t1 = threadSeconds();
        bareSeconds += t1 - t0;
    }
    return bareSeconds / suiteSeconds;
}

BENCHMARK(BM_SuiteNFCeSigning)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenSSLRsaSha1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    const auto dir = std::filesystem::temp_directory_path() / ("bench-nfce-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    g_cert = testpki::Make(dir.string(), "empresa", kPassword);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_suiteSeconds > 0 && g_opensslSeconds > 0) {
        const double suite = kDocuments / g_suiteSeconds, limit = kDocuments / g_opensslSeconds;
        std::printf("NFC-e of %d items built, written and signed: %.0f documents/s; OpenSSL RSA-2048 SHA-1 "
                    "signatures: %.0f/s; ratio %.0f %% (goal >= 92 %%)\n",
                    kItems, suite, limit, 100.0 * suite / limit);
        std::printf("interleaved in turns of 100, thread processor time: ratio %.0f %% (goal >= 92 %%)\n", 100.0 * interleavedRatio());
    }
    std::filesystem::remove_all(dir);
    return 0;
}
