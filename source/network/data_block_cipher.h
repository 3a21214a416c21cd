// The data-block cipher: a named value list as one URL-safe text, enciphered.
//
// `EncryptDataBlock` streams the list (XDR), compresses it (one "ZL" block, level 2) and
// enciphers it with AES-256-GCM under a key derived from the given key text (PBKDF2-HMAC-SHA256
// with a fresh random salt), so the text is both secret to those without the key and proof
// against change. The result is base64url (RFC 4648 section 5, no padding), which a URL query
// carries unchanged; the layout of the bytes is in data_block_cipher.cpp.
//
// An empty key selects the default key: the machine-wide setting "DataBlockKey" under the
// company's registry key, else a key built into the program. The default key is shared by every
// installation and can be read out of the program, so text made with it is obfuscated, not
// secret: use it only for data that any user may see (it still detects tampering by anyone
// who does not know the key).
//
// Thread-safe. Throws `Xmsg` when OpenSSL cannot be loaded or enciphering fails.
#pragma once

#include "standard/lstring.h"

class VarArray;

LString EncryptDataBlock(const VarArray& values, const LString& key);

// The key an empty key selects.
LString DataBlockDefaultKey();
