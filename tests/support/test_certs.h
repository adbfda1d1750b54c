// tests/support: throwaway certificates for HTTPS tests, made with OpenSSL at run time.
//
//   testsupport::TestCertificates certs;                    CA + server certificate for 127.0.0.1 and localhost
//   testsupport::TestCertificates certs({"example.test"});  ... for other names (DNS names or IP literals)
//   certs.ok(), certs.error()                               generation result
//   certs.caFile()                                          CA certificate (PEM): the file a client trusts
//   certs.certFile(), certs.keyFile()                       server certificate and its key (PEM)
//   certs.Issue({"other.test"})                             another server certificate from the same CA
//   certs.dir()                                             the temporary folder; removed with the object
// Keys are EC P-256; certificates are valid from an hour ago for one day. The server
// certificates carry the names as subject alternative names and are marked for server use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct CertificateFiles {
  std::string certFile;  // PEM certificate
  std::string keyFile;   // PEM private key, unencrypted
};

class TestCertificates {
 public:
  explicit TestCertificates(const std::vector<std::string>& hosts = {"127.0.0.1", "localhost"});
  ~TestCertificates();  // removes dir() and everything in it
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }       // why generation failed
  const std::filesystem::path& dir() const { return dir_; }
  const std::string& caFile() const { return caFile_; }
  const std::string& certFile() const { return server_.certFile; }
  const std::string& keyFile() const { return server_.keyFile; }
  const CertificateFiles& server() const { return server_; }

  // A further server certificate signed by the same CA; empty paths (and error()) on failure.
  CertificateFiles Issue(const std::vector<std::string>& hosts);

 private:
  std::filesystem::path dir_;
  std::string caFile_;
  std::string caKeyPem_;
  std::string caCertPem_;
  CertificateFiles server_;
  std::string error_;
  int issued_ = 0;
};

}  // namespace testsupport
