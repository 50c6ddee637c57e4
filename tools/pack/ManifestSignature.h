#pragma once

#include <string>
#include <string_view>

// The Ed25519 signature of a medium's manifest, through OpenSSL. Keys are PEM files, as
// `openssl genpkey -algorithm ed25519` makes them; the signature is the 64 raw bytes that
// `openssl pkeyutl -sign -rawin` gives, so a medium can be checked with openssl alone too.
namespace autorun::pack {

// Raises naming `privateKeyPath` when it cannot be read or holds no Ed25519 private key.
std::string signManifest(std::string_view manifest, const std::string& privateKeyPath);

// Whether `signature` is the signature of `manifest` by the key of `keyPath` (a public key,
// or a private key, whose public half is taken). Raises naming `keyPath` when it cannot be
// read or holds no Ed25519 key.
bool isManifestSignedBy(std::string_view manifest, std::string_view signature, const std::string& keyPath);

}
