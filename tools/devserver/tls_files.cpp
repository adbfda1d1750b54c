/*
 * Reuses the certificate set in a folder while it is complete and its server certificate still
 * fits, and otherwise replaces all three files together, so the server certificate matches the CA
 * beside it.
 */
#include "tls_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tls/certificates.h"

namespace devserver {
namespace {

constexpr int kValidDays = 365;
constexpr const char* kHost = "127.0.0.1";

// A missing or unreadable file gives an empty string, which the caller takes as no certificate.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool EnsureTlsFiles(const std::string& dir, TlsFiles& files, std::string& error) {
  const std::filesystem::path folder(dir);
  std::error_code ec;
  // A failure here is not reported at once; it surfaces when the files cannot be written.
  std::filesystem::create_directories(folder, ec);
  files = {(folder / "ca.pem").string(), (folder / "server.pem").string(), (folder / "server-key.pem").string()};
  const std::string cert = ReadText(files.certFile);
  // With 365 days of validity and a margin of 1, a set is reused for about 364 days.
  if (!cert.empty() && std::filesystem::is_regular_file(files.caFile, ec) &&
      std::filesystem::is_regular_file(files.keyFile, ec) && tls::CoversHostAndIsValid(cert, kHost, 1))
    return true;
  tls::Pem ca;
  tls::Pem server;
  if (!tls::MakeAuthority("Kestrel Devserver CA", kValidDays, ca, error) ||
      !tls::IssueServer(ca, {kHost, "localhost"}, kValidDays, server, error))
    return false;
  // The CA key is not kept: a new set is made when this one runs out.
  if (!tls::WritePem(files.caFile, ca.cert, false) || !tls::WritePem(files.certFile, server.cert, false) ||
      !tls::WritePem(files.keyFile, server.key, true)) {
    error = "cannot write the certificate files in " + dir;
    return false;
  }
  return true;
}

}  // namespace devserver
