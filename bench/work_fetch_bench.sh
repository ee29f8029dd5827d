#!/usr/bin/env bash
# What a board's pupils' computers asking for their かだい cost the class server: 10,000
# computers, each asking once a minute (about 170 a second), each ask as the sync makes it:
# one call of sansu.my_work(account, version) with its values as parameters (libpq's extended
# protocol, an unnamed statement) and the version the computer has, the server's still, over
# the connection the computer keeps to PgBouncer, set up in front of the server by
# scripts/class-server init --pooler (transaction pooling, TLS). The server holds a board's
# work (250 classes, ten assignments each). Prints a row for scripts/bench: the processor time
# of the server (the postmaster and every process it forked) and of PgBouncer, per second of
# wall time, against 10 % of one core.
# Needs PostgreSQL 15, PgBouncer and pgbench (scripts/setup bench installs them).
#
# RATE and SECONDS_RUN change the load, CLIENTS the computers' connections kept open (1000).
# DIRECT=1 asks as the sync asked before: a new TLS connection to the server for each ask
# (CLIENTS then only bounds how many are at once). ASK replaces the statement (an experiment's).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cluster="$here/tests/server/pg_cluster.sh"
"$cluster" available || { echo "work_fetch_bench: PostgreSQL 15 is not installed" >&2; exit 1; }
command -v pgbouncer >/dev/null || { echo "work_fetch_bench: pgbouncer is not installed" >&2; exit 1; }
rate=${RATE:-170} seconds=${SECONDS_RUN:-30} direct=${DIRECT:-}
clients=${CLIENTS:-1000}
[ -z "$direct" ] || clients=${CLIENTS:-4}
how="each computer's connection to PgBouncer kept open, $clients of them"
[ -z "$direct" ] || how="each ask a new TLS connection to the server"
ulimit -n 4096 2>/dev/null || true # PgBouncer's and pgbench's connections
tmp=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
pooler_port=$((port + 1))
trap '"$cluster" stop "$tmp"; rm -rf "$tmp"' EXIT
"$cluster" init "$tmp" tls
# The server's side (PostgreSQL and PgBouncer) on one core, the computers (pgbench) on the
# other, as they are on machines of their own: on a shared core their work would be counted
# in the server's cache misses and switches.
server_core=() computers_core=()
if [ "$(nproc)" -ge 2 ] && command -v taskset >/dev/null; then
    server_core=(taskset -c 0) computers_core=(taskset -c 1)
fi
owner=$("${server_core[@]}" "$cluster" start "$tmp" "$port" "-c max_connections=300")
mkdir -m 755 "$tmp/pooler"
pooling=(--pooler "$tmp/pooler" --pooler-port "$pooler_port" --pooler-cert "$tmp/server.crt"
         --pooler-key "$tmp/server.key")
[ -z "$direct" ] || pooling=()
pupils=$("$here/scripts/class-server" init --host localhost --port "$port" "${pooling[@]}" \
    --sslmode verify-full --sslrootcert "$tmp/root.crt" "$owner" "2年1組" 2>/dev/null | tail -n 1)
[ -n "$direct" ] || "${server_core[@]}" "$cluster" pooler "$tmp" "$tmp/pooler"
psql "$owner" -X -q -v ON_ERROR_STOP=1 >/dev/null <<'SQL'
INSERT INTO sansu.classes (name, pupils_role)
    SELECT 'class ' || n, 'sansu_pupils_board_' || n FROM generate_series(2, 250) n;
INSERT INTO sansu.assignments (class_id, drill, level, times, first_day, last_day, accounts)
    SELECT c.id, 'Form3', 'ﾚﾍﾞﾙ１', 2, current_date - (k % 5), current_date + (k % 7),
           CASE WHEN k % 3 = 0 THEN ARRAY['pupil' || lpad((k % 40)::text, 2, '0')] ELSE '{}' END
      FROM sansu.classes c, generate_series(1, 10) k;
VACUUM ANALYZE; -- no autovacuum of the new rows in the measured minute
CHECKPOINT;
SQL
# The ask as a computer makes it once it has the work: with the version it has, which has
# not changed since (the first ask of a day, and one after each change, read the work too).
version=$(psql "$pupils" -X -At -c "SELECT DISTINCT version FROM sansu.my_work('pupil01', NULL)")
printf "SELECT * FROM sansu.my_work('pupil' || lpad((random() * 39)::int::text, 2, '0'), %s);\n" \
    "$version" >"$tmp/ask.sql"
[ -z "${ASK:-}" ] || echo "$ASK" >"$tmp/ask.sql" # an experiment's statement in place of the ask
postmaster=$(head -n 1 "$tmp/data/postmaster.pid")
pooler=''
if [ -z "$direct" ]; then # PgBouncer, or runuser's child PgBouncer
    pooler=$(cat "$tmp/pooler.pid")
    pooler=$(pgrep -x pgbouncer -P "$pooler" || echo "$pooler")
fi
# Processor time in clock ticks: the postmaster's with its reaped children's and its live
# children's (the pooled backends live on), then PgBouncer's.
server_ticks() {
    local t c
    t=$(awk '{ print $14 + $15 + $16 + $17 }' "/proc/$postmaster/stat")
    for c in $(pgrep -P "$postmaster"); do
        t=$((t + $(awk '{ print $14 + $15 }' "/proc/$c/stat" 2>/dev/null || echo 0)))
    done
    echo "$t"
}
pooler_ticks() {
    [ -n "$pooler" ] || { echo 0; return; }
    awk '{ print $14 + $15 }' "/proc/$pooler/stat"
}
# Every computer connects first (a board's morning), then the minute's asks are measured.
connect=()
[ -z "$direct" ] || connect=(-C)
"${computers_core[@]}" pgbench "$pupils" -n -M extended "${connect[@]}" -c "$clients" -j 2 -R "$rate" -T "$((seconds + 10))" \
    -f "$tmp/ask.sql" >"$tmp/pgbench.out" 2>&1 &
bench=$!
sleep 10 # the connections made and the pools filled
before=$(server_ticks) pooler_before=$(pooler_ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(server_ticks) pooler_after=$(pooler_ticks)
end=$(date +%s.%N)
wait "$bench" || { cat "$tmp/pgbench.out" >&2; exit 1; }
[ -z "${SHOW_PGBENCH:-}" ] || cat "$tmp/pgbench.out" >&2
hz=$(getconf CLK_TCK)
done=$(awk '/number of transactions actually processed/ { print $NF }' "$tmp/pgbench.out")
awk -v b="$before" -v a="$after" -v pb="$pooler_before" -v pa="$pooler_after" -v hz="$hz" \
    -v s="$start" -v e="$end" -v n="$done" -v r="$rate" -v how="$how" -v t="$((seconds + 10))" '
    BEGIN {
        server = (a - b) / hz / (e - s) * 100
        pooler = (pa - pb) / hz / (e - s) * 100
        share = server + pooler
        printf "| class server: a board of 10,000 computers asking for their かだい every 60 s (%d asks a second, %s; %.0f asks a second answered) | %.1f %% of one core (the server %.1f %%, PgBouncer %.1f %%) | < 10 %% | %s |\n",
            r, how, n / t, share, server, pooler, share < 10 ? "yes" : "NO"
    }'
