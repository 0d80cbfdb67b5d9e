#!/usr/bin/env bash
# Creates the private Wine prefix once (under a lock, so parallel tests wait for one creation). A prefix made
# by an older version of this script (another drive table) is made again: raise the version with every change.
set -euo pipefail
version=2
root="$1"
export WINEPREFIX="$root/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$root"
exec 9>"$root/prefix.lock"
flock 9
if [ "$(cat "$root/prefix.ready" 2>/dev/null)" != "$version" ]; then
    # A persistent wineserver of the old prefix would go on serving the removed folder.
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    rm -rf "$WINEPREFIX"
    home="$root/home/setup"
    mkdir -p "$home"
    HOME="$home" XDG_DATA_HOME="$home/.local/share" wineboot -i >/dev/null 2>&1 </dev/null
    HOME="$home" wineserver -w
    drives="$root/drives"
    mkdir -p "$drives"/{t,f,g,r,n,o} "$root/tools"
    for tool in sh ln rm chmod touch; do ln -sfn "$(command -v $tool)" "$root/tools/$tool"; done
    ( cd "$WINEPREFIX/dosdevices"
      rm -f z:
      for letter in t f g r n o; do ln -sfn "$drives/$letter" "$letter:"; done
      # U: is a second letter for T:'s folder, as subst or DefineDosDevice make one on Windows.
      ln -sfn "$drives/t" u:
      ln -sfn "$root/tools" y: )
    # Home folders of the prefix's profile must not lead back to the Linux user's folders.
    find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type l -delete
    # regedit reads Windows paths only, so the file goes on drive C:.
    reg="$WINEPREFIX/drive_c/drives.reg"
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"t:"="hd"
"u:"="hd"
"f:"="hd"
"g:"="hd"
"r:"="floppy"
"n:"="network"
"o:"="cdrom"
"y:"="cdrom"
REG
    HOME="$home" wine regedit /S "C:\\drives.reg" >/dev/null 2>&1 </dev/null
    # Drive types are read when the wineserver starts.
    HOME="$home" wineserver -k || true
    HOME="$home" wineserver -w || true
    echo "$version" >"$root/prefix.ready"
fi
flock -u 9
exec 9>&-
# A persistent wineserver saves seconds per test start (a second one for the same prefix exits at once).
# It and Wine's own service processes are started detached from every pipe here, so that nobody who reads
# the test's output waits for them to end.
setsid wineserver -p60 </dev/null >/dev/null 2>&1 &
setsid wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
