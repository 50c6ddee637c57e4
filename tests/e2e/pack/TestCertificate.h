#pragma once

// A code-signing certificate of the test's own, made with openssl in the test's folder:
// the certificate is its own trust anchor for osslsigncode verify.

#include "support/ChildProcess.h"

#include <filesystem>
#include <optional>
#include <string>

namespace autorun::test {

struct TestCertificate {
    std::string certificate; // PEM
    std::string key; // PEM, encrypted with `passphrase` when one is given
};

// Empty paths when openssl cannot make one.
inline TestCertificate makeTestCertificate(const std::filesystem::path& folder, const std::string& name,
    const std::optional<std::string>& passphrase = std::nullopt)
{
    TestCertificate made { (folder / (name + ".crt")).string(), (folder / (name + ".key")).string() };
    std::vector<std::string> arguments = { "req", "-x509", "-newkey", "rsa:2048", "-days", "30", "-subj", "/CN=Autorun Test " + name,
        "-addext", "extendedKeyUsage=codeSigning", "-keyout", made.key, "-out", made.certificate };
    if (passphrase) {
        arguments.insert(arguments.end(), { "-passout", "pass:" + *passphrase });
    } else {
        arguments.push_back("-noenc");
    }
    if (runProgram("/usr/bin/openssl", arguments, folder).exitCode != 0)
        return {};
    return made;
}

}
