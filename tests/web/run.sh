#!/bin/sh
# Builds the web version and plays it in headless Chromium (tests/web/phone.test.js). Installs
# puppeteer-core (no browser download: Debian's Chromium is used) into build-web/webtest.
#   tests/web/run.sh [--screenshot FILE.png]
set -eu
cd "$(dirname "$0")/../.."
scripts/web
T=build-web/webtest
mkdir -p "$T"
# npm ci only when the locked packages changed since the last install.
if ! cmp -s tests/web/package-lock.json "$T/package-lock.json" || [ ! -d "$T/node_modules/puppeteer-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$T/"
  (cd "$T" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH="$PWD/$T/node_modules" node tests/web/phone.test.js build-web "$@"
