#!/usr/bin/env bash
# Starts a local PostgreSQL 15 and writes var/pgenv.sh with the PGHOST/PGPORT the programs
# and tests use. As root: Debian's cluster 15/main through pg_ctlcluster, with a superuser
# role for root. As a normal user: a private cluster under var/pg of the project.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PGBIN=/usr/lib/postgresql/15/bin
mkdir -p "$ROOT/var"

if [[ $(id -u) -eq 0 ]]; then
  if ! pg_lsclusters -h | awk '$1==15 && $2=="main"' | grep -q .; then
    pg_createcluster 15 main >/dev/null
  fi
  if ! pg_lsclusters -h | awk '$1==15 && $2=="main" {print $4}' | grep -q online; then
    # A server that was not shut down cleanly recovers first, and on a disk busy with other
    # work that can take minutes: pg_ctl's minute is too short to wait for it.
    pg_ctlcluster 15 main start -- -t 900
  fi
  port=$(pg_lsclusters -h | awk '$1==15 && $2=="main" {print $3}')
  host=/var/run/postgresql
  for _ in $(seq 1 30); do
    runuser -u postgres -- "$PGBIN/pg_isready" -q -h "$host" -p "$port" && break
    sleep 1
  done
  if ! runuser -u postgres -- psql -h "$host" -p "$port" -tAc "SELECT 1 FROM pg_roles WHERE rolname='root'" | grep -q 1; then
    runuser -u postgres -- psql -h "$host" -p "$port" -qc "CREATE ROLE root SUPERUSER LOGIN"
  fi
else
  data="$ROOT/var/pg/data"
  host="$ROOT/var/pg/run"
  port=${OSTREL_PGPORT:-5433}
  mkdir -p "$host"
  if [[ ! -f "$data/PG_VERSION" ]]; then
    # UTF-8 with Norwegian collation and case rules from ICU, whatever locale (if any) the
    # user's session has; C.UTF-8 is on every Debian.
    "$PGBIN/initdb" -D "$data" -U "$(id -un)" -A peer --auth-host=scram-sha-256 -E UTF8 \
      --locale=C.UTF-8 --locale-provider=icu --icu-locale=nb-NO >/dev/null
  fi
  if ! "$PGBIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
    "$PGBIN/pg_ctl" -D "$data" -l "$ROOT/var/pg/server.log" -w -t 900 \
      -o "-k $host -p $port -c listen_addresses=127.0.0.1" start >/dev/null
  fi
fi

cat > "$ROOT/var/pgenv.sh" <<ENV
export PGHOST=$host
export PGPORT=$port
ENV
echo "PostgreSQL kjører: PGHOST=$host PGPORT=$port"
