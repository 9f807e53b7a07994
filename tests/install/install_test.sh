#!/bin/sh
# install_test.sh BUILD_DIR APP_ID: installs the build into a temporary
# DESTDIR under /usr, validates the desktop entry and the AppStream
# metadata, and starts the installed program headless from there.
set -eu
build=$1
id=$2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: tools/setup.sh installs it"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log"
usr="$tmp/root/usr"
fail() { echo "install test: $*"; exit 1; }

for f in bin/quillimar share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png \
         share/quillimar/assets/LevelInfo.plist; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"

# Starts headless without --assets and draws its first frame.
"$usr/bin/quillimar" --headless --first-frame-exit --data-dir "$tmp/data" >"$tmp/run.log" 2>&1 \
  || { cat "$tmp/run.log"; fail "the installed program did not start"; }
grep -q "first frame at" "$tmp/run.log" || { cat "$tmp/run.log"; fail "no first frame"; }

# And the level data it read is the installed one: spoil that copy and the
# program must refuse to start, naming it.
echo "not a plist" >"$usr/share/quillimar/assets/LevelInfo.plist"
if "$usr/bin/quillimar" --headless --first-frame-exit --data-dir "$tmp/data2" >"$tmp/run2.log" 2>&1; then
  fail "started with a spoilt installed level file: it read another one"
fi
grep -q "$usr/share/quillimar/assets/LevelInfo.plist" "$tmp/run2.log" || { cat "$tmp/run2.log"; fail "the message does not name the installed file"; }
echo "install test: ok"
