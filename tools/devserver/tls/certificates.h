// devserver::tls: a certificate authority and server certificates made with OpenSSL, for the
// development server and the HTTPS tests.
//
//   Pem ca;      MakeAuthority("Kestrel Test CA", days, ca, error)         self-signed CA (EC P-256)
//   Pem server;  IssueServer(ca, {"127.0.0.1", "localhost"}, days, server, error)
//                the names as subject alternative names (IP literals as IP entries), marked for
//                server use, signed by ca
//   WritePem(path, text, secret)    writes a file (0600 when secret)
//   CoversHostAndIsValid(certPem, host, minDaysLeft)   the certificate names host and stays valid
//                                   that many more days
// Certificates are valid from an hour ago for the given number of days.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace devserver::tls {

struct Pem {
  std::string cert;  // PEM certificate
  std::string key;   // PEM private key, unencrypted
};

bool MakeAuthority(const std::string& commonName, int days, Pem& out, std::string& error);
bool IssueServer(const Pem& authority, const std::vector<std::string>& hosts, int days, Pem& out, std::string& error);
bool WritePem(const std::filesystem::path& path, const std::string& text, bool secret);
bool CoversHostAndIsValid(const std::string& certPem, const std::string& host, int minDaysLeft);

}  // namespace devserver::tls
