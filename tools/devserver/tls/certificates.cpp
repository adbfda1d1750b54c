/*
 * Builds a self-signed CA and server certificates signed by it, hands both around as PEM text,
 * writes such text to files and checks a stored certificate's names and end date. Both makers
 * start from NewCertificate, then set the issuer, add the extensions and sign last, because the
 * signature covers everything set before it. OpenSSL objects sit in owning pointers, so an early
 * return frees them.
 */
#include "tls/certificates.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <memory>

namespace devserver::tls {
namespace {

struct KeyFree { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
struct CertFree { void operator()(X509* p) const { X509_free(p); } };
struct BioFree { void operator()(BIO* p) const { BIO_free(p); } };
struct ExtFree { void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using Ext = std::unique_ptr<X509_EXTENSION, ExtFree>;

constexpr long kSecondsPerDay = 24L * 3600L;
// Certificates start an hour in the past, so clocks a little apart still accept them.
constexpr long kBackdateSeconds = 3600;

// Takes the oldest entry of OpenSSL's per-thread error queue and drops the rest, so a later
// failure does not report a stale cause. With an empty queue the text is just `what`.
std::string OpenSslError(const std::string& what) {
  std::string text = what;
  unsigned long code = ERR_get_error();
  if (code != 0) {
    char buffer[256] = {};
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += ": ";
    text += buffer;
  }
  ERR_clear_error();
  return text;
}

bool IsIpLiteral(const std::string& host) {
  unsigned char address[16] = {};
  return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

Key NewKey() { return Key(EVP_EC_gen("P-256")); }

// The context tells OpenSSL where computed values come from: "hash" is derived from the public key
// of `cert`, so that key must be set already, and "keyid:always" copies the subject key identifier
// of `issuer`, which must have one. For a self-signed certificate both are the same object.
// X509_add_ext stores a copy, so `ext` is still freed here.
bool AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  Ext ext(X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str()));
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// The 16 random bytes are read as one big-endian number. Clearing the top bit of the first byte
// keeps it positive and setting the lowest bit keeps it from being zero: 0x80 becomes 0x01, 0xff
// becomes 0x7f.
bool SetRandomSerial(X509* cert) {
  unsigned char bytes[16] = {};
  if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
  // Positive, non-zero serial.
  bytes[0] = static_cast<unsigned char>((bytes[0] & 0x7f) | 0x01);
  BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
  if (!bn) return false;
  bool done = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
  BN_free(bn);
  return done;
}

// A certificate for `key` named `commonName`, valid from an hour ago for `days`, not yet signed.
Cert NewCertificate(EVP_PKEY* key, const std::string& commonName, int days) {
  Cert cert(X509_new());
  // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
  if (!cert || X509_set_version(cert.get(), 2) != 1 || !SetRandomSerial(cert.get())) return nullptr;
  if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kBackdateSeconds)) return nullptr;
  // Counted from now, not from the backdated start: 365 days give 31,536,000 seconds ahead, and a
  // whole span one hour longer.
  if (!X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * kSecondsPerDay)) return nullptr;
  if (X509_set_pubkey(cert.get(), key) != 1) return nullptr;
  // This name belongs to the certificate, so the entries added below change it in place.
  X509_NAME* name = X509_get_subject_name(cert.get());
  const auto* cn = reinterpret_cast<const unsigned char*>(commonName.c_str());
  if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Kestrel"), -1, -1,
                                 0) != 1 ||
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, cn, -1, -1, 0) != 1)
    return nullptr;
  return cert;
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  // `data` points into the BIO's own buffer, so the text is copied out before the caller frees the
  // BIO.
  long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string KeyPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
  return BioText(bio.get());
}

std::string CertPem(X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return {};
  return BioText(bio.get());
}

Key ReadKey(const std::string& pem) {
  // The BIO reads `pem` in place without copying it. Text that does not parse gives a null Key.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

Cert ReadCert(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

}  // namespace

bool MakeAuthority(const std::string& commonName, int days, Pem& out, std::string& error) {
  Key key = NewKey();
  if (!key) {
    error = OpenSslError("CA key generation failed");
    return false;
  }
  Cert ca = NewCertificate(key.get(), commonName, days);
  // Issuer equal to subject makes this a root, and pathlen:0 lets it sign server certificates but
  // no further CAs. X509_sign returns the signature's size, hence the test for <= 0.
  if (!ca || X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) != 1 ||
      !AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") ||
      !AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
      !AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
      X509_sign(ca.get(), key.get(), EVP_sha256()) <= 0) {
    error = OpenSslError("CA certificate generation failed");
    return false;
  }
  out = {CertPem(ca.get()), KeyPem(key.get())};
  if (out.cert.empty() || out.key.empty()) {
    error = "cannot encode the CA certificate";
    return false;
  }
  return true;
}

bool IssueServer(const Pem& authority, const std::vector<std::string>& hosts, int days, Pem& out, std::string& error) {
  if (hosts.empty()) {
    error = "a server certificate needs at least one host name";
    return false;
  }
  Key caKey = ReadKey(authority.key);
  Cert ca = ReadCert(authority.cert);
  Key key = NewKey();
  Cert cert = key ? NewCertificate(key.get(), hosts.front(), days) : nullptr;
  std::string names;
  for (const std::string& host : hosts) {
    if (!names.empty()) names += ',';
    names += (IsIpLiteral(host) ? "IP:" : "DNS:") + host;
  }
  // Null results from the steps above are caught here, before `ca` or `cert` is used; a failed key
  // shows up as a null `cert`.
  if (!caKey || !ca || !cert || X509_set_issuer_name(cert.get(), X509_get_subject_name(ca.get())) != 1 ||
      !AddExtension(cert.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !AddExtension(cert.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
      !AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
      !AddExtension(cert.get(), ca.get(), NID_subject_alt_name, names) ||
      !AddExtension(cert.get(), ca.get(), NID_subject_key_identifier, "hash") ||
      !AddExtension(cert.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
      X509_sign(cert.get(), caKey.get(), EVP_sha256()) <= 0) {
    error = OpenSslError("server certificate generation failed");
    return false;
  }
  out = {CertPem(cert.get()), KeyPem(key.get())};
  return true;
}

bool WritePem(const std::filesystem::path& path, const std::string& text, bool secret) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing brings out write errors, such as a full disk, that buffering would hide until the
    // stream closes.
    if (!out.flush()) return false;
  }
  if (secret) ::chmod(path.c_str(), 0600);
  return true;
}

bool CoversHostAndIsValid(const std::string& certPem, const std::string& host, int minDaysLeft) {
  Cert cert = ReadCert(certPem);
  if (!cert) return false;
  std::time_t until = std::time(nullptr) + static_cast<std::time_t>(minDaysLeft) * kSecondsPerDay;
  // X509_cmp_time gives 1 when the end date is after `until`, -1 when it is before or equal and 0
  // when it cannot be read, so <= 0 refuses both bad cases.
  if (X509_cmp_time(X509_get0_notAfter(cert.get()), &until) <= 0) return false;
  const int match = IsIpLiteral(host) ? X509_check_ip_asc(cert.get(), host.c_str(), 0)
                                      : X509_check_host(cert.get(), host.c_str(), host.size(), 0, nullptr);
  // The checks return 0 for no match and a negative number for an error, so only 1 counts.
  return match == 1;
}

}  // namespace devserver::tls
