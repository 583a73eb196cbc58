#!/usr/bin/env bash
# The databases a test run shares, named after the run's template database:
#   run-databases.sh demo <ostreldb> <template>     the demo shop, loaded once into
#       <template>_demo, for the test programs to copy (loading it takes long)
#   run-databases.sh cleanup <ostreldb> <template>  drops the template and every database
#       named after it that is left: the demo shop, and copies whose drop a test program
#       stopped waiting for or that a killed program left behind
set -euo pipefail
action=$1
ostreldb=$2
template=$3
[[ $template =~ ^[a-z0-9_]+$ ]] || { echo "Ugyldig malnavn: $template" >&2; exit 2; }
case $action in
  demo)
    "$ostreldb" --recreate --copy-from "$template" "${template}_demo"
    "$ostreldb" --demo "${template}_demo"
    ;;
  cleanup)
    mapfile -t left < <(psql -X -q -d postgres -At -v ON_ERROR_STOP=1 <<SQL
select datname from pg_database where starts_with(datname, '${template}_') order by datname;
SQL
    )
    # Side by side: each drop waits for a checkpoint, which the server makes once for all.
    printf '%s\n' "${left[@]}" | xargs -r -P 8 -I{} "$ostreldb" --drop {} >/dev/null
    "$ostreldb" --drop "$template"
    ;;
  *)
    echo "Ukjent handling: $action" >&2
    exit 2
    ;;
esac
