/*
 * Signs and checks a manifest with Ed25519 keys from PEM files, using OpenSSL's one-shot digest
 * calls. Both directions load their key through one reader, which refuses other key types, and
 * then work on a fresh context. Smart pointers free the OpenSSL objects on every path, exceptions
 * included, and the error queue is emptied before results or exceptions leave.
 */
#include "ManifestSignature.h"

#include "core/Exception.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>

namespace autorun::pack {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

enum class KeyHalf {
    Private,
    Public, // a public key, or the public half of a private one
};

Key readKey(const std::string& path, KeyHalf half)
{
    // Opens the file anew for each parse, since the first attempt has already read from it.
    const auto open = [&] {
        std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
        if (!file)
            raise("--manifest-key: cannot read the key \"%s\"", { path });
        return file;
    };
    // The private form is tried first for either half, because a private key also holds the public
    // half that verification needs.
    Key key(PEM_read_PrivateKey(open().get(), nullptr, nullptr, nullptr));
    if (!key && half == KeyHalf::Public)
        key.reset(PEM_read_PUBKEY(open().get(), nullptr, nullptr, nullptr));
    // A failed first parse leaves errors queued even when the second succeeds.
    ERR_clear_error();
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        raise(half == KeyHalf::Private ? "--manifest-key: \"%s\" is no Ed25519 private key in PEM form (make one with: openssl genpkey -algorithm ed25519 -out KEY)"
                                       : "--manifest-key: \"%s\" is no Ed25519 key in PEM form",
            { path });
    }
    return key;
}

std::unique_ptr<EVP_MD_CTX, ContextFree> newContext()
{
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context)
        raise("Out of memory");
    return context;
}

}

std::string signManifest(std::string_view manifest, const std::string& privateKeyPath)
{
    const Key key = readKey(privateKeyPath, KeyHalf::Private);
    const auto context = newContext();
    std::string signature(64, '\0');
    // Goes in as the room in the buffer and comes back as the length written.
    size_t size = signature.size();
    // The digest argument stays null because Ed25519 does its own hashing and takes the whole
    // message in one call.
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
               reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size())
            != 1) {
        ERR_clear_error();
        raise("--manifest-key: cannot sign with \"%s\"", { privateKeyPath });
    }
    signature.resize(size);
    return signature;
}

bool isManifestSignedBy(std::string_view manifest, std::string_view signature, const std::string& keyPath)
{
    const Key key = readKey(keyPath, KeyHalf::Public);
    const auto context = newContext();
    // Only 1 means a match; a wrong signature, a malformed one and an OpenSSL failure all give
    // false, while key problems have already raised in readKey.
    const bool valid = EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
               reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size())
            == 1;
    ERR_clear_error();
    return valid;
}

}
