// SPDX-License-Identifier: MIT
#include "analysis/ContentHash.h"

#include <openssl/evp.h>

#include <stdexcept>

// Owns the OpenSSL digest context. Start begins a new message and throws when the context could
// not be allocated or SHA-256 cannot be set up.
struct TContentHash::TContext {
  EVP_MD_CTX *Context = EVP_MD_CTX_new();
  ~TContext() { EVP_MD_CTX_free(Context); }
  void Start() {
    if (!Context || EVP_DigestInit_ex(Context, EVP_sha256(), nullptr) != 1)
      throw std::runtime_error("SHA-256 is not available");
  }
};

TContentHash::TContentHash() : FContext(std::make_unique<TContext>()) { FContext->Start(); }

TContentHash::~TContentHash() = default;

TContentHash &TContentHash::Add(std::string_view bytes) {
  if (!bytes.empty())
    EVP_DigestUpdate(FContext->Context, bytes.data(), bytes.size());
  return *this;
}

std::string TContentHash::Hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(FContext->Context, digest, &size);
  static const char *const Digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    hex += Digits[digest[i] >> 4];
    hex += Digits[digest[i] & 15];
  }
  // A finalised context takes no more data until it is initialised again, so this lets the next
  // Add begin a new message.
  FContext->Start();
  return hex;
}
