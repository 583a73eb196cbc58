#!/usr/bin/env bash
# The databases a test run shares, named after the run's template database:
#   run-databases.sh demo <ostreldb> <template>     the demo shop, loaded once into
#       <template>_demo, for the test programs to copy (loading it takes long)
#   run-databases.sh dropper <ostreldb> <template> <folder>  starts the run's dropper: the test
#       programs leave a file db.<name> (or role.<name>) in the folder for each database (or role)
#       they are done with, and it drops them, a few side by side, so that the checkpoint a
#       drop makes the server wait for is waited for here, by one process for the whole run,
#       and not by the programs (nor by as many sessions as there are programs); copies that
#       killed test programs left, of any tree, are queued for it first, and their roles
#   run-databases.sh cleanup <ostreldb> <template> <folder>  stops the dropper and drops the
#       template and every database named after it that is left: the demo shop, and copies
#       whose drop is still queued or that a killed program left behind; then the roles left.
#       On the run's own cluster (OSTREL_TEST_CLUSTER=own) it only stops the dropper.
set -euo pipefail
action=$1
ostreldb=$2
template=$3
folder=${4:-}
[[ $template =~ ^[a-z0-9_]+$ ]] || { echo "Ugyldig malnavn: $template" >&2; exit 2; }

# Drops what the folder lists now, databases before roles (a role may hold grants in one).
drop_listed() {
  local dbs=() roles=() f name
  for f in "$folder"/db.* "$folder"/role.*; do
    [[ -e $f ]] || continue
    name=${f##*/}
    case $name in
      db.*) [[ ${name#db.} =~ ^[a-z0-9_]+$ ]] && dbs+=("${name#db.}") ;;
      role.*) [[ ${name#role.} =~ ^[A-Za-z0-9_]+$ ]] && roles+=("${name#role.}") ;;
    esac
  done
  # Each drop makes the server wait for a checkpoint, and drops waiting at the same time share
  # the next one: so the dropper gathers a batch (a dozen, or what has waited 20 s) and drops
  # it side by side, a couple of checkpoints a batch instead of one or more a database.
  if ((${#dbs[@]} && ${#dbs[@]} < 12)); then
    local oldest
    oldest=$(for name in "${dbs[@]}"; do stat -c %Y "$folder/db.$name"; done | sort -n | head -1)
    (($(date +%s) - oldest < 20)) && dbs=()
  fi
  if ((${#dbs[@]})); then
    printf '%s\n' "${dbs[@]}" | xargs -r -P 8 -I{} "$ostreldb" --drop {} >/dev/null 2>&1 || true
    for name in "${dbs[@]}"; do rm -f "$folder/db.$name"; done
  fi
  for name in "${roles[@]}"; do
    # A role still holding grants in a database not dropped yet stays listed for the next round.
    psql -X -q -d postgres -c "drop role if exists \"$name\"" >/dev/null 2>&1 && rm -f "$folder/role.$name"
  done
}

case $action in
  demo)
    "$ostreldb" --recreate --copy-from "$template" "${template}_demo"
    "$ostreldb" --demo "${template}_demo"
    ;;
  dropper)
    [[ -n $folder ]] || { echo "Mappe mangler" >&2; exit 2; }
    mkdir -p "$folder"
    rm -f "$folder"/stop
    # Copies that killed runs left (of this tree or another's: their program is gone) go to
    # this run's dropper first: a few such runs would otherwise fill the disk.
    psql -X -q -d postgres -At -c "select datname from pg_database where datname ~ '^ostrel_tmpl_[0-9a-f]+_.*_[0-9]+_[0-9]+$'" |
      while read -r name; do
        [[ $name =~ _([0-9]+)_[0-9]+$ ]] || continue
        [[ -d /proc/${BASH_REMATCH[1]} ]] || touch "$folder/db.$name"
      done
    # So do the roles they made (named with the program's id and a number of its own; see
    # RoleTag in testdatabase.h), after the copies that may hold their grants.
    psql -X -q -d postgres -At -c "select rolname from pg_roles where rolname ~ '_[0-9]+x[0-9a-f]{8}(_[0-9]+)*$'" |
      while read -r name; do
        [[ $name =~ ^[A-Za-z0-9_]+$ && $name =~ _([0-9]+)x[0-9a-f]{8}(_[0-9]+)*$ ]] || continue
        [[ -d /proc/${BASH_REMATCH[1]} ]] || touch "$folder/role.$name"
      done
    # Its own session, its output to a file, so that ctest does not wait for it. It stops
    # when the clean-up asks, or after a day if no clean-up ever ran.
    setsid bash -c '
      folder=$1; shift
      end=$((SECONDS + 86400))
      while [[ ! -e $folder/stop ]] && ((SECONDS < end)); do
        "$@"
        sleep 0.2
      done' dropper "$folder" bash "$0" drop-listed "$ostreldb" "$template" "$folder" \
      </dev/null >"$folder/dropper.log" 2>&1 &
    echo $! >"$folder/dropper.pid"
    ;;
  drop-listed)
    drop_listed
    ;;
  cleanup)
    if [[ -n $folder && -d $folder ]]; then
      touch "$folder/stop"
      if [[ -f $folder/dropper.pid ]]; then
        pid=$(<"$folder/dropper.pid")
        for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      fi
    fi
    # A run on a cluster of its own (scripts/test.sh) leaves nothing shared: the cluster goes
    # with the run, and dropping its databases one by one would only wait for checkpoints.
    if [[ ${OSTREL_TEST_CLUSTER:-} == own ]]; then
      exit 0
    fi
    mapfile -t left < <(psql -X -q -d postgres -At -v ON_ERROR_STOP=1 <<SQL
select datname from pg_database where starts_with(datname, '${template}_') order by datname;
SQL
    )
    # Side by side: each drop waits for a checkpoint, which the server makes once for all.
    printf '%s\n' "${left[@]}" | xargs -r -P 8 -I{} "$ostreldb" --drop {} >/dev/null
    "$ostreldb" --drop "$template"
    if [[ -n $folder && -d $folder ]]; then
      rm -f "$folder"/db.*
      drop_listed
    fi
    ;;
  *)
    echo "Ukjent handling: $action" >&2
    exit 2
    ;;
esac
