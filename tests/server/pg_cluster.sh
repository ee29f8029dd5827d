#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests, run as the postgres user (the server
# refuses root) and reached by a socket in its own folder, and with TLS on localhost too.
#
#   pg_cluster.sh available       exit 0 when PostgreSQL 15 is installed
#   pg_cluster.sh init DIR [tls]  makes the cluster in DIR/data (DIR is made by the caller);
#                                 with tls, also a throw-away root certificate DIR/root.crt and
#                                 a server certificate for localhost signed by it, so that
#                                 sslmode=verify-full works with host=localhost and no other name
#   pg_cluster.sh start DIR PORT [SETTINGS]
#                                 starts it on DIR's socket (with postgres -c SETTINGS, e.g.
#                                 "-c shared_buffers=1GB"), and on localhost:PORT when made with
#                                 tls; prints the owner's CONNINFO (by the socket)
#   pg_cluster.sh pooler DIR POOLDIR
#                                 starts PgBouncer with POOLDIR/pgbouncer.ini (as
#                                 scripts/class-server init --pooler POOLDIR writes it), gone
#                                 with the test or with stop; waits until it listens
#   pg_cluster.sh stop DIR [fast] stops it at once (what a crash or a pulled cable does), or
#                                 as an administrator's restart does (clients told, then cut)
# The owner connects by the socket's trust; every other role with its password (over TCP,
# only with TLS).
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
    if [ "${3:-}" = tls ]; then
        command -v openssl >/dev/null || { echo "$0: openssl is missing" >&2; exit 1; }
        (
            set -e
            cd "$dir"
            openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
                -subj '/CN=sansu test root' -keyout root.key -out root.crt \
                -addext basicConstraints=critical,CA:TRUE \
                -addext keyUsage=critical,keyCertSign,cRLSign
            openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
                -subj /CN=localhost -keyout server.key -out server.csr
            printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
                >server.ext
            openssl x509 -req -in server.csr -CA root.crt -CAkey root.key -CAcreateserial \
                -days 2 -extfile server.ext -out server.crt
            rm -f root.key root.srl server.csr server.ext
            chmod 644 root.crt server.crt
            chmod 600 server.key
            [ "$(id -u)" -ne 0 ] || chown postgres root.crt server.crt server.key
        ) >"$dir/tls.log" 2>&1 || { cat "$dir/tls.log" >&2; exit 1; }
        printf "ssl = on\nssl_cert_file = '%s'\nssl_key_file = '%s'\n" \
            "$dir/server.crt" "$dir/server.key" >>"$dir/data/postgresql.conf"
        printf 'hostssl all all 127.0.0.1/32 scram-sha-256\nhostssl all all ::1/128 scram-sha-256\n' \
            >>"$dir/data/pg_hba.conf"
    fi
    ;;
start)
    dir=$2 port=$3 settings=${4:-}
    listen="-c listen_addresses=''"
    [ -f "$dir/root.crt" ] && listen="-c listen_addresses=localhost"
    "${as_postgres[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-k $dir -p $port $listen $settings" start >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    # The cluster goes with the test that started it, however that test ends: a test that
    # crashes or is killed runs no clean-up of its own, and a server left running would
    # outlive it on a machine that goes on to other work. A watcher of its own session waits
    # for the test (this script's parent) to end, lets the server go on should it have been
    # stopped with SIGSTOP, stops it, and removes the folder if the test could not.
    owner=$PPID
    setsid bash -c '
        owner=$1 dir=$2
        shift 2
        while kill -0 "$owner" 2>/dev/null && [ -e "$dir/data/postmaster.pid" ]; do sleep 1; done
        kill -0 "$owner" 2>/dev/null && exit 0 # stopped by the test itself
        if [ -e "$dir/data/postmaster.pid" ]; then
            pid=$(head -n 1 "$dir/data/postmaster.pid")
            pkill -CONT -P "$pid" 2>/dev/null
            kill -CONT "$pid" 2>/dev/null
            "$@" -D "$dir/data" -m immediate stop
        fi
        rm -rf "$dir"
    ' _ "$owner" "$dir" "${as_postgres[@]}" "$bin/pg_ctl" </dev/null >/dev/null 2>&1 &
    echo "host=$dir port=$port dbname=postgres user=postgres"
    ;;
pooler)
    dir=$2 pool=$3
    command -v pgbouncer >/dev/null || { echo "$0: pgbouncer is missing" >&2; exit 1; }
    listen=$(awk -F' *= *' '$1 == "listen_port" { print $2 }' "$pool/pgbouncer.ini")
    owner=$PPID
    setsid bash -c '
        owner=$1 dir=$2 pool=$3
        shift 3
        "$@" "$pool/pgbouncer.ini" </dev/null >/dev/null 2>"$dir/pooler.log" &
        pid=$!
        echo "$pid" >"$dir/pooler.pid"
        while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null && [ -e "$dir/pooler.pid" ]; do
            sleep 1
        done
        kill "$pid" 2>/dev/null
    ' _ "$owner" "$dir" "$pool" "${as_postgres[@]}" pgbouncer </dev/null >/dev/null 2>&1 &
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$listen") 2>/dev/null && exit 0
        sleep 0.1
    done
    cat "$dir/pooler.log" >&2
    exit 1
    ;;
stop)
    if [ -f "$2/pooler.pid" ]; then
        kill "$(cat "$2/pooler.pid")" 2>/dev/null
        rm -f "$2/pooler.pid"
    fi
    mode=immediate
    [ "${3:-}" = fast ] && mode=fast
    "${as_postgres[@]}" "$bin/pg_ctl" -D "$2/data" -m "$mode" -w stop >/dev/null 2>&1
    ;;
*)
    echo "usage: $0 available | init DIR [tls] | start DIR PORT [SETTINGS] | pooler DIR POOLDIR | stop DIR [fast]" >&2
    exit 2
    ;;
esac
