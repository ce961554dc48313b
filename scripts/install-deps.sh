#!/usr/bin/env bash
# Installs everything Vellox needs to build, test and run on Debian 12.
# Idempotent: a step whose result is already there says so and does nothing.
set -euo pipefail

log()  { printf 'install-deps: %s\n' "$*"; }
fail() { printf 'install-deps: FEHLER: %s\n' "$*" >&2; exit 1; }
# Whether the linker cache lists the conversion library. The whole listing is read first:
# "ldconfig -p | grep -q" lets grep quit early, ldconfig dies of SIGPIPE and pipefail turns a
# hit into a miss.
has_wkhtmltox() { local cache; cache=$(ldconfig -p); grep -q 'libwkhtmltox\.so\.0 ' <<<"$cache"; }

[ "$(id -u)" = 0 ] || command -v sudo >/dev/null || fail "root rights or sudo are needed"
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"

export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5network5 libqt5test5 libqt5svg5 libqt5webkit5
  zlib1g-dev libjpeg62-turbo-dev libsodium-dev libbenchmark-dev
  qttranslations5-l10n xvfb xdotool x11-utils poppler-utils unzip fonts-dejavu-core wkhtmltopdf
  libzip-dev libbackward-cpp-dev libdw-dev xdg-utils desktop-file-utils
  # The PDFs: Arial's metric twin for the reports' "arial", libqpdf for page numbers and document data.
  fonts-liberation2 libqpdf-dev
  # Signing release packages (scripts/sign-release.sh) and its test.
  openssl
  # Peers for the interoperability tests and the backup benchmark.
  p7zip-full zip
)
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

install_packages "Debian packages" "${PACKAGES[@]}"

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
