#!/usr/bin/env bash
# Collects every tr() text of the sources into the English catalogues src/Img/i18n/*.ts (one per
# source area, listed in areas.txt). New entries are marked type="unfinished" until they get an
# English translation.
#   --check  changes nothing; fails and lists the texts that have no English translation yet.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[ "${1:-}" = "--check" ] && check=true

work=src/Img/i18n
if $check; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp src/Img/i18n/*.ts "$work"/ 2>/dev/null || true
fi

status=0
while read -r catalogue sources; do
    case "$catalogue" in ''|'#'*) continue ;; esac
    # shellcheck disable=SC2086
    lupdate -silent -no-obsolete -locations none $sources -ts "$work/$catalogue" >/dev/null \
        2> >(grep -v "Qualifying with unknown namespace" >&2)
    missing=$(grep -c 'type="unfinished"' "$work/$catalogue" || true)
    if [ "$missing" != 0 ]; then
        status=1
        echo "$catalogue: $missing text(s) without an English translation:"
        # Print the source text of each unfinished message.
        awk '/<source>/{s=$0} /type="unfinished"/{gsub(/^ *<source>|<\/source>$/, "", s); print "    " s}' \
            "$work/$catalogue"
    fi
done < src/Img/i18n/areas.txt
$check && exit $status
exit 0
