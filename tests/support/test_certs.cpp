/*
 * Creates a throwaway certificate authority in a temporary folder and signs server certificates
 * with it. The constructor makes the authority, stores its PEM texts and then issues the first
 * server pair; Issue can be called again for more. Failures leave a text in error_ and empty file
 * names.
 */
#include "support/test_certs.h"

#include <cstdlib>
#include <system_error>

#include "tls/certificates.h"

namespace testsupport {
namespace {

// Test certificates live for a day.
constexpr int kValidDays = 1;

}  // namespace

TestCertificates::TestCertificates(const std::vector<std::string>& hosts) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-certs-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real path. dir_ is set
  // only on success, and an empty dir_ makes the destructor remove nothing.
  if (!::mkdtemp(pattern.data())) {
    error_ = "cannot create a temporary folder";
    return;
  }
  dir_ = pattern;

  devserver::tls::Pem ca;
  if (!devserver::tls::MakeAuthority("Kestrel Test CA", kValidDays, ca, error_)) return;
  caKeyPem_ = ca.key;
  caCertPem_ = ca.cert;
  caFile_ = (dir_ / "ca.pem").string();
  if (!devserver::tls::WritePem(caFile_, caCertPem_, false)) {
    error_ = "cannot write the CA certificate";
    caFile_.clear();
    return;
  }
  server_ = Issue(hosts);
}

TestCertificates::~TestCertificates() {
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

CertificateFiles TestCertificates::Issue(const std::vector<std::string>& hosts) {
  if (caCertPem_.empty()) return {};
  devserver::tls::Pem server;
  if (!devserver::tls::IssueServer({caCertPem_, caKeyPem_}, hosts, kValidDays, server, error_)) return {};
  ++issued_;
  // The counter gives each pair its own names: at 2 they are server2.pem and server2-key.pem, so
  // earlier files are not overwritten.
  std::string stem = "server" + std::to_string(issued_);
  CertificateFiles files{(dir_ / (stem + ".pem")).string(), (dir_ / (stem + "-key.pem")).string()};
  if (!devserver::tls::WritePem(files.certFile, server.cert, false) ||
      !devserver::tls::WritePem(files.keyFile, server.key, true)) {
    error_ = "cannot write the server certificate";
    return {};
  }
  return files;
}

}  // namespace testsupport
