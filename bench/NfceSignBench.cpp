// Builds, writes and signs 2,000 NFC-e of ten items each with an A1 key in
// one thread (document model filled, XML written, canonicalised, digested
// and RSA-SHA1 signed) beside OpenSSL's own RSA-2048 signing of as many
// SHA-1 digests, the physical limit of the signing, and prints documents
// per second of both and the ratio.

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

void BM_SuiteNFCeSigning(benchmark::State& state)
{
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    ssl.SetArquivoPFX(g_cert.pfxPath);
    ssl.SetSenha(kPassword);
    ssl.EnsureCertificate();
    size_t bytes = 0;
    timed(state, g_suiteSeconds, kDocuments, [&] {
        for (int n = 1; n <= kDocuments; ++n) {
            fscNFe::TNFe nfe;
            buildNFCe(nfe, n);
            fscNFeW::TNFeW writer(nfe);
            if (!writer.GerarXml())
                throw std::runtime_error("NFC-e not written");
            const std::string signedXml = ssl.SignXml(writer.Gerador.ArquivoFormatoXML, "NFe", "infNFe");
            bytes += signedXml.size();
        }
    });
    benchmark::DoNotOptimize(bytes);
}

void BM_OpenSSLRsaSha1(benchmark::State& state)
{
    // The same key, read from the same file.
    const std::string der = testpki::ReadFile(g_cert.pfxPath);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(der.size()));
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    PKCS12_parse(p12, kPassword.c_str(), &key, &cert, nullptr);
    PKCS12_free(p12);
    unsigned char digest[SHA_DIGEST_LENGTH];
    unsigned char sig[512];
    timed(state, g_opensslSeconds, kDocuments, [&] {
        for (int n = 1; n <= kDocuments; ++n) {
            const std::string data = "documento " + std::to_string(n);
            SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
            EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
            EVP_PKEY_sign_init(ctx);
            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
            EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha1());
            size_t len = sizeof sig;
            EVP_PKEY_sign(ctx, sig, &len, digest, sizeof digest);
            EVP_PKEY_CTX_free(ctx);
            benchmark::DoNotOptimize(sig[0]);
        }
    });
    EVP_PKEY_free(key);
    X509_free(cert);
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
    std::filesystem::remove_all(dir);
    if (g_suiteSeconds > 0 && g_opensslSeconds > 0) {
        const double suite = kDocuments / g_suiteSeconds, limit = kDocuments / g_opensslSeconds;
        std::printf("NFC-e of %d items built, written and signed: %.0f documents/s; OpenSSL RSA-2048 SHA-1 "
                    "signatures: %.0f/s; ratio %.0f %%\n",
                    kItems, suite, limit, 100.0 * suite / limit);
    }
    return 0;
}
