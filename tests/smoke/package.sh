#!/bin/sh
# The Debian package CPack makes of the build: its files, its control fields (with the
# libraries the program links among its dependencies) and the program unpacked from it by
# dpkg -x into a scratch root, which runs. Skipped (77) without the Debian packaging tools.
# Usage: package.sh PATH-TO-CPACK CPACK-CONFIG-FILE PATH-TO-BUILT-PACERY
set -eu

cpack=$1
config=$2
built=$3
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped" >&2; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/pacery-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
version=$("$built" --version | sed 's/^pacery //')
architecture=$(dpkg --print-architecture)
deb=$work/out/pacery_${version}_${architecture}.deb
[ -f "$deb" ] || fail "no package $(basename "$deb") among: $(ls "$work/out")"

dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort >"$work/files"
printf '%s\n' ./usr/bin/pacery ./usr/share/bash-completion/completions/pacery ./usr/share/doc/pacery/README.md \
  ./usr/share/doc/pacery/changelog.gz ./usr/share/doc/pacery/copyright ./usr/share/doc/pacery/doc/file-formats.md \
  ./usr/share/man/man1/pacery.1.gz >"$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the package holds other files than those above"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pacery ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# The libraries of the terminal, the pictures, the window and the checksums, each as its Debian
# package.
for library in libc6 libstdc++6 libncursesw6 libchafa0 libpng16-16 libsdl2-2.0-0 zlib1g libxxhash0; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$library\( \|$\)" || fail "Depends lacks $library: $depends"
done

mkdir "$work/root"
dpkg -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/pacery" --version)" = "pacery $version" ] || fail "the unpacked program does not run"
[ -s "$work/root/usr/share/man/man1/pacery.1.gz" ] || fail "the unpacked manual page is empty"
copyright=$work/root/usr/share/doc/pacery/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in Debian's machine-readable form"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no licence for the program"
grep -q '^License: CC-BY-SA-4.0$' "$copyright" && grep -q 'fonts-pc' "$copyright" ||
  fail "the copyright file names no licence for the fonts built in"

# Debian's own check of a package finds no error (the warnings are listed, not refused).
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
  ! grep '^E: ' "$work/lintian" >&2 || fail "lintian finds errors in the package"
  grep '^W: ' "$work/lintian" >&2 || true
else
  echo "no lintian: the package's own check is left out" >&2
fi
echo "package: all passed"
