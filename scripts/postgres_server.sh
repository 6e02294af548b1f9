#!/usr/bin/env bash
# A throwaway PostgreSQL server for the store tests and benchmarks:
#
#   scripts/postgres_server.sh start DIR PASSWORD   # a new cluster in DIR, started
#   scripts/postgres_server.sh stop DIR             # stopped, DIR removed
#
# The cluster's superuser is the role "lumgraph", which logs in with
# PASSWORD only (scram-sha-256, so that a wrong password is refused). The
# server listens on a Unix socket in DIR and nowhere else; reach it with
# postgresql://lumgraph:PASSWORD@/postgres?host=DIR. Run as root, the server
# runs as the unprivileged user the postgresql package makes (postgres),
# since PostgreSQL refuses to run as root.
set -euo pipefail

usage() {
    echo "usage: postgres_server.sh start DIR PASSWORD | stop DIR" >&2
    exit 2
}

# initdb and pg_ctl: on the PATH, else where Debian's packages put them.
server_program() {
    local name=$1 dir
    if command -v "$name" >/dev/null 2>&1; then
        command -v "$name"
        return
    fi
    local installed
    installed=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r)
    for dir in "$(pg_config --bindir 2>/dev/null || true)" $installed; do
        if [[ -n $dir && -x $dir/$name ]]; then
            echo "$dir/$name"
            return
        fi
    done
    echo "postgres_server.sh: PostgreSQL's $name is not installed" \
        "(package postgresql, which scripts/setup.sh installs)" >&2
    exit 1
}

# Runs a command as the server's user.
as_server() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    local dir=$1
    if [[ -f $dir/data/postmaster.pid ]]; then
        as_server "$(server_program pg_ctl)" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

[[ $# -ge 2 ]] || usage
command=$1
dir=$2
case $command in
    start)
        [[ $# -eq 3 ]] || usage
        password=$3
        initdb=$(server_program initdb)
        pg_ctl=$(server_program pg_ctl)
        if [[ $(id -u) -eq 0 ]] && ! id postgres >/dev/null 2>&1; then
            echo "postgres_server.sh: running as root, the server needs the user postgres (package postgresql)" >&2
            exit 1
        fi
        # What an earlier run left, killed before it stopped its server.
        stop "$dir"
        mkdir -p "$dir"
        if [[ $(id -u) -eq 0 ]]; then
            chown postgres "$dir"
            if ! as_server test -w "$dir"; then
                echo "postgres_server.sh: the user postgres cannot write in $dir (a folder above it keeps it out)" >&2
                exit 1
            fi
        fi
        printf '%s\n' "$password" | as_server tee "$dir/password" >/dev/null
        if ! as_server "$initdb" -D "$dir/data" -U lumgraph --pwfile="$dir/password" --auth=scram-sha-256 \
            -E UTF8 --no-locale -N >"$dir/initdb.log" 2>&1; then
            echo "postgres_server.sh: initdb failed:" >&2
            cat "$dir/initdb.log" >&2
            exit 1
        fi
        rm -f "$dir/password"
        if ! as_server "$pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
            -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200" \
            start >/dev/null; then
            echo "postgres_server.sh: the server did not start:" >&2
            cat "$dir/server.log" >&2
            exit 1
        fi
        ;;
    stop) stop "$dir" ;;
    *) usage ;;
esac
