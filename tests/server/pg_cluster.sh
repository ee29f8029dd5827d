#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests, run as the postgres user (the server
# refuses root) and reached only by a socket in its own folder.
#
#   pg_cluster.sh available       exit 0 when PostgreSQL 15 is installed
#   pg_cluster.sh init DIR        makes the cluster in DIR/data (DIR is made by the caller)
#   pg_cluster.sh start DIR PORT [SETTINGS]
#                                 starts it on DIR's socket (with postgres -c SETTINGS, e.g.
#                                 "-c shared_buffers=1GB"); prints the owner's CONNINFO
#   pg_cluster.sh stop DIR        stops it at once (what a crash or a pulled cable does)
# The owner connects by the socket's trust; every other role with its password.
set -uo pipefail
bin=/usr/lib/postgresql/15/bin
as_postgres=()
[ "$(id -u)" -eq 0 ] && as_postgres=(runuser -u postgres --)

case "${1:-}" in
available)
    [ -x "$bin/initdb" ] && id postgres >/dev/null 2>&1
    ;;
init)
    dir=$2
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    "${as_postgres[@]}" "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 \
        --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    printf 'local all postgres trust\nlocal all all scram-sha-256\n' >"$dir/data/pg_hba.conf"
    ;;
start)
    dir=$2 port=$3 settings=${4:-}
    "${as_postgres[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-k $dir -p $port -c listen_addresses='' $settings" start >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    echo "host=$dir port=$port dbname=postgres user=postgres"
    ;;
stop)
    "${as_postgres[@]}" "$bin/pg_ctl" -D "$2/data" -m immediate stop >/dev/null 2>&1
    ;;
*)
    echo "usage: $0 available | init DIR | start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
