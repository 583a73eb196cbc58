#!/usr/bin/env bash
# The main job: installs what is missing, builds, starts PostgreSQL, creates the ERP
# database "ostrel" with demo data (or brings it up to date) and starts Ostrel on it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DB=${OSTREL_DATABASE:-ostrel}
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
"$ROOT/scripts/start-db.sh"
# shellcheck disable=SC1091
source "$ROOT/var/pgenv.sh"
"$ROOT/build/bin/ostreldb" --demo "$DB"
exec "$ROOT/build/bin/ostrel" "$PGHOST" "$DB" "$@"
