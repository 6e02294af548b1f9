#!/usr/bin/env bash
# Times the stores on generated power-law graphs (generate_store.cpp says
# how they are made; store_queries.cpp what is timed):
#
#   bench/stores/bench_stores.sh [--links "1000000 10000000"] [--clients 32] [--seconds 60]
#                                [--rounds 3] [--build DIR] [--work DIR]
#
# For each number of links M (M/10 objects, seed 1, exponent 2):
#   - the import into an SQLite file and into a PostgreSQL database:
#     generate_store's line, with its links per second over writing and commit;
#   - neighbourhoods read from each, through GraphStore calls as the model
#     reads them (pages of 25 per side, both counts of every shown object, the
#     links among them): depth 1 and 2 around the 5 best connected objects
#     and around 200 ordinary ones, each read --rounds times from a store
#     that forgot its objects; the median and 99th percentile in ms.
# Then, on the largest graph, --clients threads ask PostgreSQL for the same
# neighbourhoods for --seconds, each answer compared with SQLite's.
#
# PostgreSQL is a throwaway server (scripts/postgres_server.sh) in the work
# folder, stopped when the script ends; the work folder (default: a new one
# under /tmp; 10 million links take about 3 GB) is removed then too.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build/release
links_list="1000000 10000000"
clients=32
seconds=60
rounds=3
work=
while [[ $# -gt 0 ]]; do
    case $1 in
        --links) links_list=$2; shift 2 ;;
        --clients) clients=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        *) echo "bench_stores.sh: unknown argument '$1' (--links, --clients, --seconds, --rounds, --build, --work)" >&2
           exit 2 ;;
    esac
done
generate=$build/bench/stores/generate_store
queries=$build/bench/stores/store_queries
for program in "$generate" "$queries"; do
    [[ -x $program ]] || { echo "bench_stores.sh: no $program (build $build first)" >&2; exit 2; }
done

work=${work:-$(mktemp -d /tmp/lumgraph-bench.XXXXXX)}
mkdir -p "$work"
# The server runs as another user when this runs as root.
chmod 755 "$work"
server=$work/postgres
password=$(head -c 18 /dev/urandom | base64 | tr -dc 'a-zA-Z0-9')
cleanup() {
    "$root/scripts/postgres_server.sh" stop "$server" || true
    rm -rf "$work"
}
trap cleanup EXIT
"$root/scripts/postgres_server.sh" start "$server" "$password"
url() { echo "postgresql://lumgraph:$password@/$1?host=$server"; }
psql_run() { psql -qAt "$(url postgres)" -c "$1"; }

largest=
for links in $links_list; do
    objects=$((links / 10))
    name=g$links
    echo "== $links links, $objects objects"
    "$generate" --objects "$objects" --links "$links" --seed 1 -o "$work/$name.db"
    psql_run "CREATE DATABASE $name"
    "$generate" --objects "$objects" --links "$links" --seed 1 -o "$(url "$name")"
    echo "-- SQLite"
    "$queries" "$work/$name.db" --rounds "$rounds"
    echo "-- PostgreSQL"
    "$queries" "$(url "$name")" --rounds "$rounds"
    largest=$name
done
echo "== PostgreSQL, $clients clients at once for $seconds s on $largest, answers checked against SQLite"
"$queries" "$(url "$largest")" --reference "$work/$largest.db" --clients "$clients" --seconds "$seconds"
