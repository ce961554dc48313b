#!/usr/bin/env bash
# Installs everything Vellox needs to build, test and run on Debian 12.
# Idempotent: a step whose result is already there says so and does nothing.
# With --lint it installs only what "make lint" needs beyond that (clang-tidy).
set -euo pipefail

log()  { printf 'install-deps: %s\n' "$*"; }
fail() { printf 'install-deps: FEHLER: %s\n' "$*" >&2; exit 1; }
# Whether the linker cache lists the conversion library. The whole listing is read first:
# "ldconfig -p | grep -q" lets grep quit early, ldconfig dies of SIGPIPE and pipefail turns a
# hit into a miss.
has_wkhtmltox() { local cache; cache=$(ldconfig -p); grep -q 'libwkhtmltox\.so\.0 ' <<<"$cache"; }

case "${1:-}" in
  "" | --lint) ;;
  *) fail "unknown option: $1 (known: --lint)" ;;
esac
[ "$(id -u)" = 0 ] || command -v sudo >/dev/null || fail "root rights or sudo are needed"
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"

export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5network5 libqt5test5 libqt5svg5 libqt5webkit5
  zlib1g-dev libjpeg62-turbo-dev libsodium-dev libbenchmark-dev
  qttranslations5-l10n xvfb xdotool x11-utils poppler-utils unzip fonts-dejavu-core wkhtmltopdf
  libbackward-cpp-dev libdw-dev xdg-utils desktop-file-utils
  # What the zip library built below links against (GnuTLS and Nettle for its AES).
  libgnutls28-dev nettle-dev libbz2-dev
  # The PDFs: Arial's metric twin for the reports' "arial", libqpdf for page numbers and document data.
  fonts-liberation2 libqpdf-dev
  # German hyphenation of the PDF's narrow table cells: the library and its patterns.
  libhyphen-dev hyphen-de
  # Signing release packages (scripts/sign-release.sh) and its test.
  openssl
  # Peers for the interoperability tests and the backup benchmark.
  p7zip-full zip
  # The export: the spreadsheet writer, and the peers that open its Word, OpenDocument and
  # spreadsheet files in the tests.
  libxlsxwriter-dev python3-docx python3-openpyxl libreoffice-writer-nogui
  # The exchange: its JSON Schema checked against the exports in the tests.
  python3-jsonschema
  # The manual page of vellox-cli, made from its "--help" when it is built (lexgrog of man-db
  # reads it in the package test).
  help2man man-db
  # Several users on a network drive: a Samba share on 127.0.0.1, mounted by the kernel's CIFS
  # client or, where the kernel has none, by the user-space SMB client over FUSE.
  samba cifs-utils smbclient smbnetfs
)
# "make lint": clang-tidy, with run-clang-tidy for the parallel run over the build's compile commands.
LINT_PACKAGES=(clang-tidy)
# Build packages of the zip library (built below from Debian's newer source package).
LIBZIP_BUILD_PACKAGES=(dpkg-dev patch)
# Build packages of the conversion library, only needed while it is missing.
WKHTML_BUILD_PACKAGES=(dpkg-dev libqt5webkit5-dev libqt5svg5-dev libqt5xmlpatterns5-dev)

APT_UPDATED=0
APT_LOG=$(mktemp /tmp/vellox-apt.XXXXXX)
work=""
trap 'rm -f "$APT_LOG"; [ -z "$work" ] || rm -rf "$work"' EXIT
apt_update() {
  if [ "$APT_UPDATED" = 0 ]; then
    $SUDO apt-get update -qq >"$APT_LOG" 2>&1 || { tail -n 20 "$APT_LOG" >&2; fail "apt-get update failed"; }
    APT_UPDATED=1
  fi
}

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

install_packages() {
  local what=$1; shift
  local missing
  missing=$(missing_packages "$@")
  if [ -z "$missing" ]; then
    log "$what: present"
    return
  fi
  apt_update
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing >"$APT_LOG" 2>&1 \
    || { tail -n 20 "$APT_LOG" >&2; fail "$what: apt-get install failed for: $(echo $missing)"; }
  log "$what: installed $(echo "$missing" | wc -l) package(s)"
}

if [ "${1:-}" = --lint ]; then
  install_packages "lint packages" "${LINT_PACKAGES[@]}"
  exit 0
fi

install_packages "Debian packages" "${PACKAGES[@]}"

# The zip library. Debian 12's libzip 1.7.3 refuses WinZip AES entries of version AE-2 (as 7-Zip
# writes them) with "CRC error" and can miss a broken authentication code of a compressed AES
# entry; 1.11.3 has neither fault and copies encrypted entries raw between archives. It is built
# from the source package of Debian 13 into a prefix of our own and linked statically, so the
# system's libzip (other programs build against it) stays as it is and the package needs no
# library beyond libzip's own dependencies (zlib, bzip2, GnuTLS and Nettle). Its cryptography is
# Nettle's, not OpenSSL's: WinZip AES derives a key for every entry (PBKDF2, 1,000 rounds), and
# OpenSSL 3 takes twice as long for one and scales worse over threads (every round copies and
# counts references of its digest objects). The prefix names the backend, so that a build with
# the other one elsewhere stays as it is.
LIBZIP_PREFIX=/opt/vellox/libzip-gnutls
LIBZIP_MIN_VERSION=1.11.3
LIBZIP_SUITE=trixie
# Our patches to it (scripts/libzip/*.patch); a build carries their checksum, so a changed patch
# builds the library again.
LIBZIP_PATCHES=$(cd "$(dirname "${BASH_SOURCE[0]}")/libzip" && pwd)
libzip_stamp() { cat "$LIBZIP_PATCHES"/*.patch | sha256sum | cut -d' ' -f1; }
libzip_version() { sed -n 's/^#define LIBZIP_VERSION "\(.*\)"$/\1/p' "$LIBZIP_PREFIX/include/zipconf.h" 2>/dev/null; }
has_libzip() {
  local v; v=$(libzip_version)
  [ -n "$v" ] && [ -f "$LIBZIP_PREFIX/lib/libzip.a" ] && [ -f "$LIBZIP_PREFIX/lib/cmake/libzip/libzip-config.cmake" ] \
    && dpkg --compare-versions "$v" ge "$LIBZIP_MIN_VERSION" \
    && [ "$(cat "$LIBZIP_PREFIX/vellox-patches" 2>/dev/null)" = "$(libzip_stamp)" ]
}
# The Debian mirror that the system already uses (its first "URIs:" or "deb" line naming debian).
debian_mirror() {
  local uri
  uri=$(grep -hsE '^URIs:.*/debian/?$' /etc/apt/sources.list.d/*.sources | head -n 1 | awk '{print $2}')
  [ -n "$uri" ] || uri=$(grep -hsE '^deb (\[[^]]*\] )?[a-z]+://[^ ]*/debian/? ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    | head -n 1 | sed -E 's/^deb (\[[^]]*\] )?([^ ]+).*/\2/')
  echo "${uri:-http://deb.debian.org/debian}"
}

if has_libzip; then
  log "libzip $(libzip_version) in $LIBZIP_PREFIX: present"
else
  install_packages "zip library build packages" "${LIBZIP_BUILD_PACKAGES[@]}"
  lzwork=$(mktemp -d /tmp/vellox-libzip.XXXXXX)
  work=$lzwork
  # A private apt state that knows only the newer suite's sources: the system's lists stay as they are.
  mkdir -p "$lzwork/apt/lists/partial" "$lzwork/apt/cache" "$lzwork/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_mirror) $LIBZIP_SUITE main" \
    >"$lzwork/apt/sources.list"
  APT_PRIVATE=(-o "Dir::Etc::SourceList=$lzwork/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
               -o "Dir::State::Lists=$lzwork/apt/lists" -o "Dir::Cache=$lzwork/apt/cache" -o APT::Sandbox::User=root)
  apt-get "${APT_PRIVATE[@]}" update -qq >"$lzwork/apt.log" 2>&1 \
    || { tail -n 20 "$lzwork/apt.log" >&2; fail "apt-get update for the $LIBZIP_SUITE sources failed"; }
  ( cd "$lzwork/src" && apt-get "${APT_PRIVATE[@]}" source -qq libzip >>"$lzwork/apt.log" 2>&1 ) \
    || { tail -n 20 "$lzwork/apt.log" >&2; fail "apt-get source libzip ($LIBZIP_SUITE) failed"; }
  lzsrc=$(find "$lzwork/src" -maxdepth 1 -type d -name 'libzip-*' | head -n 1)
  [ -n "$lzsrc" ] || fail "libzip source folder not found after apt-get source"
  for p in "$LIBZIP_PATCHES"/*.patch; do
    # A newer source may carry the change already.
    if patch -d "$lzsrc" -p1 -R --dry-run --quiet <"$p" >/dev/null 2>&1; then
      log "libzip: $(basename "$p") is in $(basename "$lzsrc") already"
      continue
    fi
    patch -d "$lzsrc" -p1 --forward --quiet <"$p" || fail "patch $(basename "$p") does not apply to $(basename "$lzsrc")"
  done
  # Debian's hardening flags, as the distribution's own build uses them.
  lzcflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CFLAGS)
  lzcppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
  ( cmake -S "$lzsrc" -B "$lzwork/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$LIBZIP_PREFIX" \
      -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_C_FLAGS="$lzcflags $lzcppflags" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
      -DBUILD_SHARED_LIBS=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=ON -DENABLE_MBEDTLS=OFF \
      -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=ON -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
      -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_OSSFUZZ=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    && cmake --build "$lzwork/build" -j"$(nproc)" \
    && DESTDIR="$lzwork/stage" cmake --install "$lzwork/build" ) >"$lzwork/build.log" 2>&1 \
    || { tail -n 30 "$lzwork/build.log" >&2; fail "building libzip failed"; }
  grep -q '^#define HAVE_CRYPTO' "$lzwork/build/config.h" || fail "libzip was built without AES support"
  grep -q '^#define HAVE_GNUTLS' "$lzwork/build/config.h" || fail "libzip was built without GnuTLS and Nettle"
  libzip_stamp >"$lzwork/stage$LIBZIP_PREFIX/vellox-patches"
  # The prefix appears whole or not at all.
  $SUDO mkdir -p "$(dirname "$LIBZIP_PREFIX")"
  $SUDO rm -rf "$LIBZIP_PREFIX.old"
  [ ! -e "$LIBZIP_PREFIX" ] || $SUDO mv "$LIBZIP_PREFIX" "$LIBZIP_PREFIX.old"
  $SUDO mv "$lzwork/stage$LIBZIP_PREFIX" "$LIBZIP_PREFIX"
  $SUDO rm -rf "$LIBZIP_PREFIX.old"
  rm -rf "$lzwork"
  work=""
  has_libzip || fail "libzip in $LIBZIP_PREFIX is not usable after the build"
  log "libzip $(libzip_version): built into $LIBZIP_PREFIX"
fi

if has_wkhtmltox; then
  log "libwkhtmltox.so.0: present"
  exit 0
fi

# Source packages need a deb-src entry for the mirror and suites that the system already uses.
SRC_LIST=/etc/apt/sources.list.d/vellox-deb-src.sources
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  base=""
  for f in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
    [ -f "$f" ] && base=$f && break
  done
  [ -n "$base" ] || fail "no Debian sources file found to derive a deb-src entry from"
  if [[ $base == *.sources ]]; then
    sed -n '/^Types:/s/.*/Types: deb-src/;p' "$base" | $SUDO tee "$SRC_LIST" >/dev/null
  else
    grep -E '^deb ' "$base" | sed 's/^deb /deb-src /' | $SUDO tee "${SRC_LIST%.sources}.list" >/dev/null
  fi
  APT_UPDATED=0
  log "deb-src entry: added"
else
  log "deb-src entry: present"
fi

install_packages "conversion library build packages" "${WKHTML_BUILD_PACKAGES[@]}"

work=$(mktemp -d /tmp/vellox-wkhtmltox.XXXXXX)
apt_update
( cd "$work" && apt-get source -qq wkhtmltopdf >/dev/null 2>&1 ) || fail "apt-get source wkhtmltopdf failed"
src=$(find "$work" -maxdepth 1 -type d -name 'wkhtmltopdf-*' | head -n 1)
[ -n "$src" ] || fail "wkhtmltopdf source folder not found after apt-get source"
# The library quits the host's event loop after each conversion; a host with its own window must keep it.
sed -i 's|^\(\s*\)qApp->exit(0);|\1// qApp->exit(0);|' \
  "$src/src/lib/converter.cc" "$src/src/lib/pdfconverter.cc" "$src/src/lib/imageconverter.cc"
if grep -q '^\s*qApp->exit(0);' "$src/src/lib/converter.cc" "$src/src/lib/pdfconverter.cc" "$src/src/lib/imageconverter.cc"; then
  fail "could not disable qApp->exit in the library sources"
fi
( cd "$src/src/lib" \
  && qmake INSTALLBASE=/usr/local CONFIG+=release lib.pro >/dev/null \
  && make -j"$(nproc)" >"$work/build.log" 2>&1 \
  && $SUDO make install >/dev/null \
  && $SUDO ldconfig ) || { tail -n 30 "$work/build.log" >&2 2>/dev/null; fail "building libwkhtmltox failed"; }
has_wkhtmltox || fail "libwkhtmltox.so.0 not in the linker cache after install"
log "libwkhtmltox.so.0: built and installed"
