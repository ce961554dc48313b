#!/usr/bin/env bash
# Signs a release package for the update check: writes PACKAGE.sig, the 64-byte Ed25519
# signature over the whole file, which Vellox fetches from the package's address + ".sig".
#
#   scripts/sign-release.sh KEY.pem PACKAGE.deb
#
# The maker's key pair is made once and the private part kept off every build machine:
#   openssl genpkey -algorithm ed25519 -out vellox-release.pem
#   chmod 600 vellox-release.pem
# The public key that Vellox checks against (the setting "UpdatePublicKey", built-in default in
# src/update/UpdateSettings.cpp) is the key's last 32 bytes in base64:
#   scripts/sign-release.sh --public-key vellox-release.pem
set -euo pipefail

fail() { printf 'sign-release: %s\n' "$*" >&2; exit 1; }
command -v openssl >/dev/null || fail "openssl is needed"

public_key() {
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0
  echo
}

if [ "${1:-}" = "--public-key" ]; then
  [ $# = 2 ] || fail "usage: $0 --public-key KEY.pem"
  public_key "$2"
  exit 0
fi

[ $# = 2 ] || fail "usage: $0 KEY.pem PACKAGE"
key=$1
package=$2
[ -f "$key" ] || fail "key file not found: $key"
[ -f "$package" ] || fail "package not found: $package"

tmp=$(mktemp "$package.sig.XXXXXX")
trap 'rm -f "$tmp"' EXIT
# Pure Ed25519 over the raw bytes, as libsodium's crypto_sign_verify_detached expects.
openssl pkeyutl -sign -rawin -inkey "$key" -in "$package" -out "$tmp"
[ "$(stat -c %s "$tmp")" = 64 ] || fail "unexpected signature size"
chmod 644 "$tmp"
mv -f "$tmp" "$package.sig"
trap - EXIT
printf 'sign-release: %s.sig written (public key %s)\n' "$package" "$(public_key "$key")"
