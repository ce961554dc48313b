#!/usr/bin/env bash
# Builds the Debian package from a build folder into a scratch folder and checks what a user's
# system gets: the file name, the files, the control fields and a valid menu entry.
#   scripts/check-package.sh BUILD_DIR VERSION
set -euo pipefail

build=${1:?build folder}
version=${2:?version}
fail() { printf 'check-package: %s\n' "$*" >&2; exit 1; }

work=$(mktemp -d /tmp/vellox-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/vellox_${version}_amd64.deb"
[ -f "$deb" ] || { ls -l "$work/out" >&2; fail "vellox_${version}_amd64.deb not built"; }

dpkg-deb -c "$deb" | awk '{print $1, $NF}' >"$work/list"
expect_file() {
  grep -qx -- "$1 $2" "$work/list" || { cat "$work/list" >&2; fail "package lacks $2 with mode $1"; }
}
expect_file -rwxr-xr-x ./usr/bin/vellox
expect_file -rwxr-xr-x ./usr/bin/htmlpress
expect_file -rwxr-xr-x ./usr/bin/vellox-cli
expect_file -rw-r--r-- ./usr/share/man/man1/vellox-cli.1.gz
expect_file -rw-r--r-- ./usr/share/applications/vellox.desktop
expect_file -rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/vellox.svg
for size in 48 128 256; do
  expect_file -rw-r--r-- "./usr/share/icons/hicolor/${size}x${size}/apps/vellox.png"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vellox ] || fail "Package field: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version field: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture field: $(field Architecture)"
depends=$(field Depends)
for dep in libqt5widgets5 libqt5network5 libsodium23 libjpeg62-turbo zlib1g libbz2-1.0 libgnutls30 libnettle8 libssl3 libxlsxwriter4 libqpdf29 libhyphen0 hyphen-de fonts-liberation2; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/vellox.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
grep -qx 'Categories=Office;' "$desktop" || fail "menu entry not in Office"
grep -qx 'Exec=vellox' "$desktop" || fail "menu entry does not start vellox"
grep -q '^Comment=.*Verarbeitungstätigkeiten' "$desktop" || fail "menu entry has no German comment"
# The PNG header holds width and height as big-endian numbers at bytes 16 and 20.
for size in 48 128 256; do
  png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/vellox.png"
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "icon ${size}x${size} is $dims"
done
# Stripping left the programs' library references intact.
missing=$(ldd "$work/root/usr/bin/vellox" "$work/root/usr/bin/htmlpress" "$work/root/usr/bin/vellox-cli" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
# libzip is built in, not the system's older one.
if ldd "$work/root/usr/bin/vellox" | grep -q 'libzip\.so'; then fail "vellox uses a shared libzip"; fi

# The command-line program runs from the package, and its manual page reads as one.
HOME="$work/home" "$work/root/usr/bin/vellox-cli" --help >"$work/help" 2>&1 || { cat "$work/help" >&2; fail "vellox-cli --help failed"; }
grep -q '^Aufruf: vellox-cli' "$work/help" || fail "vellox-cli --help does not say how it is called"
[ "$(HOME="$work/home" "$work/root/usr/bin/vellox-cli" --version)" = "vellox-cli $version" ] || fail "vellox-cli --version"
whatis=$(lexgrog "$work/root/usr/share/man/man1/vellox-cli.1.gz") || fail "lexgrog cannot read the manual page: $whatis"
[[ "$whatis" == *'vellox-cli - das Verzeichnis von Verarbeitungstätigkeiten'* ]] || fail "manual page without its name line: $whatis"
zcat "$work/root/usr/share/man/man1/vellox-cli.1.gz" | grep -q 'wiederherstellen' || fail "manual page lacks the commands"

echo "check-package: ok ($(basename "$deb"), $(wc -l <"$work/list") entries)"
