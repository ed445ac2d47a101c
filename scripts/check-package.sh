#!/usr/bin/env bash
# Builds the Debian package from a built folder and checks it: the file list (programs in
# the program folder, the commands linking to them, pictures, program-menu stand-in, path
# file link, menu entries, icon, manual pages of every command, copyright, changelog,
# software-centre entry), the declared dependencies against the libraries the programs
# load, Debian's own checks (lintian, appstreamcli: any error or warning fails), and an
# installation into a scratch prefix whose commands answer --help and --version, whose
# tavelo-make-demo builds a demo installation around the installed program and whose
# tavelo-admin makes a new, empty one.
#   scripts/check-package.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh <build folder>}" && pwd)
failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

rm -f "$build"/tavelo_*.deb
cmake --build "$build" --target package
debs=("$build"/tavelo_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { echo "check-package: no package was built in $build" >&2; exit 1; }
echo "Package: $deb"

listing=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
lib=./usr/lib/tavelo
expected=(
  "./usr/bin/tavelo -> ../lib/tavelo/tavelo/tavelo"
  "./usr/bin/tavelo-worksheets -> ../lib/tavelo/tavelo/tavelo-worksheets"
  "./usr/bin/tavelo-check -> ../lib/tavelo/tavelo/tavelo-check"
  "./usr/bin/tavelo-admin -> ../lib/tavelo/tavelo/tavelo-admin"
  "./usr/bin/tavelo-make-demo"
  "$lib/tavelo/tavelo"
  "$lib/tavelo/tavelo-worksheets"
  "$lib/tavelo/tavelo-check"
  "$lib/tavelo/tavelo-admin"
  "$lib/tavelo/終了背景.png"
  "$lib/tavelo/プロト.csv"
  "$lib/起動/プログラムメニューc.exe"
  "$lib/パスデータ.txt -> /etc/tavelo/パスデータ.txt"
  "./usr/share/applications/tavelo.desktop"
  "./usr/share/applications/tavelo-worksheets.desktop"
  "./usr/share/icons/hicolor/scalable/apps/tavelo.svg"
  "./usr/share/doc/tavelo/copyright"
  "./usr/share/doc/tavelo/changelog.gz"
  "./usr/share/lintian/overrides/tavelo"
)
for i in $(seq 1 10); do expected+=("$lib/tavelo/a$i.gif"); done
# Every command has its manual page in English and in Japanese.
commands=$(sed -n 's|^\./usr/bin/\([^ ]*\).*|\1|p' <<<"$listing")
for command in $commands; do
  expected+=("./usr/share/man/man1/$command.1.gz" "./usr/share/man/ja/man1/$command.1.gz")
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$listing" || fail "no software-centre entry"
for path in "${expected[@]}"; do
  grep -qxF -- "$path" <<<"$listing" || fail "missing from the package: $path"
done
# Nothing outside the installation folder, the commands and the desktop's files.
allowed='^\./$|^\./usr/$|^\./usr/bin/|^\./usr/lib/$|^\./usr/lib/tavelo(/|$)|^\./usr/share/'
if unexpected=$(grep -vE "$allowed" <<<"$listing"); then
  fail "unexpected paths in the package: $unexpected"
fi
grep -q "test_\|bench" <<<"$listing" && fail "tests or benchmarks in the package"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
declared=$(tr ',' '\n' <<<"$depends" | sed -E 's/\(.*\)//; s/ //g')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libsdl2-2.0-0 libgif7 \
  fonts-noto-cjk qt6-translations-l10n; do
  grep -qxF "$package" <<<"$declared" || fail "not declared: $package"
done

# Every library a program loads directly comes from a declared package (or from the C and
# C++ run-time that every program has).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
while IFS= read -r -d '' program; do
  [[ $(head -c 4 "$program" | tr -d '\0') == $'\x7fELF' ]] || continue
  while read -r needed; do
    path=$(ldd "$program" | awk -v n="$needed" '$1 == n { print $3 }')
    [[ -n $path ]] || { fail "$(basename "$program") needs $needed, which is not found"; continue; }
    # Debian 12 merges /lib into /usr/lib; dpkg knows each library under one of the names.
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1 || true)
    [[ -n $owner ]] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1 || true)
    case $owner in
      libc6 | libgcc-s1 | libstdc++6) ;;
      "") fail "$(basename "$program") needs $needed from no Debian package" ;;
      *) grep -qxF "$owner" <<<"$declared" || fail "$(basename "$program") needs $needed from $owner, not declared" ;;
    esac
  done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
done < <(find "$scratch/root" -type f -print0)

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop || fail "invalid menu entry"
fi

# Debian's package checker and the software centres' validator (both from
# scripts/install-deps.sh); the one allowed lintian override says why in the package.
if command -v lintian >/dev/null; then
  lintian --allow-root --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
else
  fail "lintian is not installed"
fi
if command -v appstreamcli >/dev/null; then
  for entry in "$scratch"/root/usr/share/metainfo/*.xml; do
    appstreamcli validate --no-net "$entry" || fail "invalid software-centre entry $(basename "$entry")"
  done
else
  fail "appstreamcli is not installed"
fi

# The installed tool builds a demo installation around the installed program: the program
# folder holds the program and its pictures, the program menu lies beside it.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[[ $(readlink -f "$prefix/bin/tavelo") == "$prefix/lib/tavelo/tavelo/tavelo" ]] ||
  fail "bin/tavelo does not lead to the program folder"
# Every command answers --help and --version without a display, and its manual pages
# describe every option its --help names.
for command in $commands; do
  help=$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$command" --help) ||
    fail "$command --help failed"
  env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$command" --version | grep -q "^$command Version" ||
    fail "$command --version does not name its version"
  for page in "$prefix/share/man/man1/$command.1.gz" "$prefix/share/man/ja/man1/$command.1.gz"; do
    text=$(zcat "$page" | sed 's/\\-/-/g')
    for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
      grep -q -- "$option" <<<"$text" || fail "$page does not describe $option"
    done
  done
done

QT_QPA_PLATFORM=offscreen "$prefix/bin/tavelo-make-demo" "$scratch/demo" || fail "tavelo-make-demo failed"
for path in tavelo/tavelo tavelo/tavelo-worksheets tavelo/tavelo-check tavelo/tavelo-admin tavelo/a1.gif 起動/プログラムメニューc.exe \
  パスデータ.txt data/新名簿.txt; do
  [[ -e $scratch/demo/$path ]] || fail "the installed tavelo-make-demo did not make $path"
done

# The installed tavelo-admin makes a new, empty installation from the installed program folder.
env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tavelo-admin" init "$scratch/school" >/dev/null ||
  fail "tavelo-admin init failed"
for path in tavelo/tavelo tavelo/tavelo-admin tavelo/a10.gif tavelo/プロト.csv 起動/プログラムメニューc.exe \
  パスデータ.txt data/共通データ.txt data/新名簿.txt data/tavelo/成績累積データ.dat; do
  [[ -e $scratch/school/$path ]] || fail "the installed tavelo-admin init did not make $path"
done

if ((failures)); then
  echo "check-package: $failures problem(s)" >&2
  exit 1
fi
echo "check-package: the package holds what an installation needs"
