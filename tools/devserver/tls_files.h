// The development server's HTTPS certificate, kept in "<data folder>/tls" across runs:
// ca.pem (the certificate a client trusts: kestrel --ca-file), server.pem, server-key.pem.
// A missing set, or a server certificate that no longer covers 127.0.0.1 for another day,
// is made anew (CA and server certificate, valid for a year).
//
//   TlsFiles files;  EnsureTlsFiles(dir, files, error)
#pragma once

#include <string>

namespace devserver {

struct TlsFiles {
  std::string caFile;
  std::string certFile;
  std::string keyFile;
};

bool EnsureTlsFiles(const std::string& dir, TlsFiles& files, std::string& error);

}  // namespace devserver
