#!/usr/bin/env bash
# The test run's own PostgreSQL 15 cluster, thrown away with the run. The tests never use the
# machine's cluster or a site's server, and nothing a run leaves outlives it.
#   test-cluster.sh start <folder>   makes a new cluster in <folder> (an older one there is
#                                    stopped and removed first), starts it on a free port and
#                                    prints the PGHOST/PGPORT/PGUSER lines to source
#   test-cluster.sh stop <folder>    stops it at once and removes it
# As root the server runs as the system's postgres user, with a superuser role root; as a
# normal user it runs as that user. The durability settings are off: the databases are
# thrown away, and on a disk busy with other work every fsync and checkpoint would be waited
# for by a test.
#
# The cluster's files live in memory (/dev/shm) when it has room for them, else in <folder>:
# a run makes and removes some 150 copies of the demo database, a few hundred thousand
# files, and on a disk mounted with online discard every removed file waits for the disk
# (13,000 files a minute on the build machines, so that removing what a run leaves took a
# quarter of an hour). <folder> keeps the logs and, in the file datadir, where the files are.
set -euo pipefail
action=${1:-}
folder=${2:-}
[[ -n $folder ]] || { echo "Bruk: test-cluster.sh start|stop <mappe>" >&2; exit 2; }
PGBIN=/usr/lib/postgresql/15/bin
data="$folder/data"
me=$(id -un)

as_server() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Room the cluster's files take at most in a run, in KiB (2.6 GB were seen), with margin.
NEEDED_KIB=$((6 * 1024 * 1024))

stop() {
  if [[ -f $folder/datadir ]]; then data="$(<"$folder/datadir")/data"; fi
  if [[ -f $data/postmaster.pid ]]; then
    as_server "$PGBIN/pg_ctl" -D "$data" -m fast -t 60 stop >/dev/null 2>&1 ||
      as_server "$PGBIN/pg_ctl" -D "$data" -m immediate -t 60 stop >/dev/null 2>&1 || true
  fi
  # The socket folder is a short path of its own (a socket's path has at most 107 bytes).
  local f
  for f in socketdir datadir; do
    if [[ -f $folder/$f ]]; then rm -rf -- "$(<"$folder/$f")"; fi
  done
  rm -rf -- "$folder"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case $action in
  start)
    stop
    mkdir -p "$folder"
    folder=$(cd "$folder" && pwd)
    sockets=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-pg.XXXXXX")
    echo "$sockets" >"$folder/socketdir"
    chmod 755 "$sockets"
    free_kib=$(df -Pk /dev/shm 2>/dev/null | awk 'NR==2 {print $4}')
    mem_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
    if ((${free_kib:-0} > NEEDED_KIB && ${mem_kib:-0} > 2 * NEEDED_KIB)); then
      data=$(mktemp -d /dev/shm/ostrel-pgdata.XXXXXX)
      echo "$data" >"$folder/datadir"
      data="$data/data"
    else
      data="$folder/data"
    fi
    if [[ $(id -u) -eq 0 ]]; then
      # The server runs as postgres: it needs its folders, and a way through the build tree.
      if ! runuser -u postgres -- test -x "$folder"; then
        echo "Brukeren postgres kommer ikke inn i $folder" >&2
        exit 1
      fi
      chown postgres: "$folder" "$sockets" "$(dirname "$data")"
    fi
    # UTF-8 with Norwegian collation from ICU, whatever locale the user's session has. The
    # superuser is named after the user running the tests, who logs in by peer.
    as_server "$PGBIN/initdb" -D "$data" -U "$me" -A peer --auth-host=scram-sha-256 -E UTF8 \
      --locale=C.UTF-8 --locale-provider=icu --icu-locale=nb-NO --no-sync >"$folder/initdb.log" 2>&1 ||
      { cat "$folder/initdb.log" >&2; exit 1; }
    # As root the superuser role root is peer-mapped from the root account; postgres itself
    # needs no role.
    started=""
    for _ in 1 2 3 4 5; do
      port=$(free_port)
      # Some hundred test sessions side by side (8 programs, each with its connections and
      # the REST service's threads); the rights tests lock every object of a schema at once.
      if as_server "$PGBIN/pg_ctl" -D "$data" -l "$folder/server.log" -w -t 300 -o \
          "-k $sockets -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 -c max_locks_per_transaction=1024 -c shared_buffers=256MB -c max_wal_size=4GB" \
          start >/dev/null; then
        started=1
        break
      fi
      # Another program took the port between the look and the start.
      grep -q "could not bind\|Address already in use" "$folder/server.log" 2>/dev/null || break
    done
    if [[ -z $started ]]; then
      cat "$folder/server.log" >&2 || true
      echo "Fikk ikke startet testenes PostgreSQL i $folder" >&2
      exit 1
    fi
    echo "export PGHOST=$sockets"
    echo "export PGPORT=$port"
    echo "export PGUSER=$me"
    ;;
  stop)
    stop
    ;;
  *)
    echo "Ukjent handling: $action" >&2
    exit 2
    ;;
esac
