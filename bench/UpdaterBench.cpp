// The updater's heavy paths, each against the command-line tool doing the
// same work in the same run:
// - an installer download from a loopback server through the HTTP client,
//   written to a file, against the curl command writing the same file;
// - the check of a 100 MB installer (MD5 digest and Ed25519 signature)
//   against md5sum and openssl pkeyutl -verify on the same file;
// - the MD5 digest alone of a 200 MB file against openssl md5 on the same
//   file (goal: within 1.1x).
#include "model/helpers/Md5Helpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/HttpClient.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/SignatureCheck.h"
#include "support/LoopbackHttpServer.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// Shifting by 20 multiplies by 1,048,576, so this is 67,108,864 bytes. The rates below are
// computed from these constants, not from the files' sizes.
constexpr std::size_t kDownloadBytes = std::size_t(64) << 20;
constexpr std::size_t kInstallerBytes = std::size_t(100) << 20;

// The bytes depend on the index alone, so each run and each case gets the same data. Each is bits
// 13 to 20 of the product: index 0 gives 0, and index 1 gives 2654435761 >> 13 = 324027, whose low
// byte is 0xBB.
std::string Payload(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 2654435761u) >> 13);
    return bytes;
}

void BM_DownloadThroughClient(benchmark::State& state)
{
    tavrotest::LoopbackHttpServer server;
    // The body is built before the loop, so generating it isn't timed.
    server.Script("/installer", {200, Payload(kDownloadBytes)});
    const std::string path = ScratchPath("-download.bin");
    for (auto _ : state) {
        // Opened anew with trunc, so every iteration writes the file from empty. The stream closes
        // at the end of the loop body, which puts the last flush inside the measured time.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        os::HttpGetRequest request;
        request.url = server.Url("/installer");
        // Writes each piece as it arrives, so the bench never gathers the whole body. The return
        // value turns false once the stream has failed, for example on a full disk.
        const os::HttpGetResult result = os::HttpGet(request, [&out](const char* data, std::size_t size) {
            out.write(data, std::streamsize(size));
            return bool(out);
        });
        if (result.status != 200)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDownloadBytes));
    std::remove(path.c_str());
}
// Wall time, because the benchmark's default CPU time would miss waiting and any work done outside
// the measuring thread.
BENCHMARK(BM_DownloadThroughClient)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadThroughCurlCommand(benchmark::State& state)
{
    tavrotest::LoopbackHttpServer server;
    server.Script("/installer", {200, Payload(kDownloadBytes)});
    const std::string path = ScratchPath("-curl.bin");
    for (auto _ : state) {
        // The time includes starting the process. An empty result and a nonzero exit code both
        // count as failure; -s keeps the progress meter out of the output.
        auto result = os::RunAndCapture({"curl", "-s", "-o", path, server.Url("/installer")});
        if (!result || result->first != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDownloadBytes));
    std::remove(path.c_str());
}
BENCHMARK(BM_DownloadThroughCurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100 MB installer, its signature and the public key, made once.
struct SignedInstaller {
    // The paths are set by their initialisers before the constructor body uses them. An Ed25519
    // signature is always 64 bytes, hence the vector's size.
    std::string file = ScratchPath("-installer.exe");
    std::string signatureFile = ScratchPath("-installer.sig");
    std::string publicKey = ScratchPath("-key.pem");
    std::vector<unsigned char> signature = std::vector<unsigned char>(64);

    SignedInstaller()
    {
        const std::string bytes = Payload(kInstallerBytes);
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before anyone reads it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        EVP_PKEY* key = nullptr;
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
        // Goes in as the room in the buffer and comes back as the length of the signature.
        std::size_t length = signature.size();
        EVP_MD_CTX* sign = EVP_MD_CTX_new();
        // The digest argument is null because Ed25519 hashes the message itself. It also has no
        // update steps in this API, so the one call below needs the whole installer in memory.
        EVP_DigestSignInit(sign, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(sign, signature.data(), &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size());
        EVP_MD_CTX_free(sign);
        std::FILE* pem = std::fopen(publicKey.c_str(), "wb");
        // Only the public half reaches the disk; the private key is gone after EVP_PKEY_free, and
        // each run makes a new pair.
        PEM_write_PUBKEY(pem, key);
        std::fclose(pem);
        EVP_PKEY_free(key);
        std::ofstream(signatureFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(signature.data()), std::streamsize(signature.size()));
    }
    ~SignedInstaller()
    {
        std::remove(file.c_str());
        std::remove(signatureFile.c_str());
        std::remove(publicKey.c_str());
    }
};

// Built on the first call and shared by both check cases, so they work on the same file and
// signature. The callers fetch it before their loops to keep key generation and writing out of the
// timing. Its destructor removes the three files at program exit.
SignedInstaller& Installer()
{
    static SignedInstaller installer;
    return installer;
}

void BM_CheckInstaller(benchmark::State& state)
{
    SignedInstaller& installer = Installer();
    for (auto _ : state) {
        // The digest isn't compared with anything; DoNotOptimize keeps its computation from being
        // dropped.
        benchmark::DoNotOptimize(Md5OfFile(os::FromUtf8(installer.file)));
        if (!os::VerifyEd25519File(installer.publicKey, installer.file, installer.signature, kInstallerBytes))
            state.SkipWithError("signature refused");
    }
    // The installer's size is counted once per iteration though it is both digested and verified,
    // so the rate is for the whole check.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kInstallerBytes));
}
BENCHMARK(BM_CheckInstaller)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckWithCommands(benchmark::State& state)
{
    SignedInstaller& installer = Installer();
    for (auto _ : state) {
        auto md5 = os::RunAndCapture({"md5sum", installer.file});
        // -rawin says that the input is the message and not a ready digest, matching how the
        // signature was made; -pubin says that the key file holds a public key.
        auto verify = os::RunAndCapture({"openssl", "pkeyutl", "-verify", "-pubin", "-inkey", installer.publicKey,
                                         "-rawin", "-in", installer.file, "-sigfile", installer.signatureFile});
        if (!md5 || md5->first != 0 || !verify || verify->first != 0)
            state.SkipWithError("the commands failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kInstallerBytes));
}
BENCHMARK(BM_CheckWithCommands)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr std::size_t kDigestBytes = std::size_t(200) << 20;

// A 200 MB file, made once and read from the page cache by both cases.
const std::string& DigestFile()
{
    // The static object writes the file on first use and deletes it at exit. The path is declared
    // ahead of the constructor that opens it, and callers get a reference that stays valid until
    // then.
    static const struct File {
        std::string path = ScratchPath("-digest.bin");
        File()
        {
            const std::string bytes = Payload(kDigestBytes);
            std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        }
        ~File() { std::remove(path.c_str()); }
    } file;
    return file.path;
}

void BM_Md5OfFile(benchmark::State& state)
{
    // Converted once, outside the loop, so only the digest is timed.
    const std::wstring path = os::FromUtf8(DigestFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(Md5OfFile(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDigestBytes));
}
BENCHMARK(BM_Md5OfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpensslMd5Command(benchmark::State& state)
{
    const std::string& path = DigestFile();
    for (auto _ : state) {
        // Starting openssl is part of each iteration; against 200 MB of hashing it weighs less
        // than it would on a small file.
        auto result = os::RunAndCapture({"openssl", "md5", path});
        if (!result || result->first != 0)
            state.SkipWithError("openssl md5 failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDigestBytes));
}
BENCHMARK(BM_OpensslMd5Command)->Unit(benchmark::kMillisecond)->UseRealTime();

}
