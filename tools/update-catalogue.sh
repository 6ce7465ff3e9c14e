#!/usr/bin/env bash
# Collects every tr() text of the sources into src/Img/en.ts; new entries then need an English
# translation (they are marked type="unfinished" until they get one).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate -no-obsolete -locations none src -ts src/Img/en.ts
grep -c 'type="unfinished"' src/Img/en.ts || true
