#!/usr/bin/env bash
# What a board's pupils' computers asking for their かだい cost the class server: 10,000
# computers, each asking once a minute (about 170 a second), each ask as the sync makes it: a new
# connection over TLS with the pupils' role and its password, one call of
# sansu.my_assignments(account), and the connection closed. The server holds a board's work
# (250 classes, ten assignments each). Prints a row for scripts/bench: the server's processor
# time (the postmaster and every backend it forked) per second of wall time, against 10 % of
# one core. Needs PostgreSQL 15 and pgbench (scripts/setup bench installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cluster="$here/tests/server/pg_cluster.sh"
"$cluster" available || { echo "work_fetch_bench: PostgreSQL 15 is not installed" >&2; exit 1; }
# RATE and SECONDS_RUN change the load; CONNECT=" " CLIENTS=20 asks over 20 connections kept
# open instead (as a pooler in front of the server would let the computers do), MODE="-M
# prepared" with prepared statements.
rate=${RATE:-170} seconds=${SECONDS_RUN:-30}
how="each a new TLS connection"
[ "${CONNECT:--C}" = "-C" ] || how="over ${CLIENTS:-4} TLS connections kept open${MODE:+, prepared}"
tmp=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
trap '"$cluster" stop "$tmp"; rm -rf "$tmp"' EXIT
"$cluster" init "$tmp" tls
owner=$("$cluster" start "$tmp" "$port")
pupils=$("$here/scripts/class-server" init --host localhost --port "$port" \
    --sslmode verify-full --sslrootcert "$tmp/root.crt" "$owner" "2年1組" 2>/dev/null | tail -n 1)
psql "$owner" -X -q -v ON_ERROR_STOP=1 >/dev/null <<'SQL'
INSERT INTO sansu.classes (name, pupils_role)
    SELECT 'class ' || n, 'sansu_pupils_board_' || n FROM generate_series(2, 250) n;
INSERT INTO sansu.assignments (class_id, drill, level, times, first_day, last_day, accounts)
    SELECT c.id, 'Form3', 'ﾚﾍﾞﾙ１', 2, current_date - (k % 5), current_date + (k % 7),
           CASE WHEN k % 3 = 0 THEN ARRAY['pupil' || lpad((k % 40)::text, 2, '0')] ELSE '{}' END
      FROM sansu.classes c, generate_series(1, 10) k;
ANALYZE;
SQL
printf "SELECT * FROM sansu.my_assignments('pupil' || lpad((random() * 39)::int::text, 2, '0'));\n" \
    >"$tmp/ask.sql"
postmaster=$(head -n 1 "$tmp/data/postmaster.pid")
ticks() { # the postmaster's processor time with its reaped children's, in clock ticks
    awk '{ print $14 + $15 + $16 + $17 }' "/proc/$postmaster/stat"
}
before=$(ticks)
start=$(date +%s.%N)
pgbench "$pupils" -n ${MODE:-} ${CONNECT:--C} -c "${CLIENTS:-4}" -j 1 -R "$rate" -T "$seconds" -f "$tmp/ask.sql" >"$tmp/pgbench.out" 2>&1
end=$(date +%s.%N)
sleep 1 # the last backends reaped
after=$(ticks)
hz=$(getconf CLK_TCK)
done=$(awk '/number of transactions actually processed/ { print $NF }' "$tmp/pgbench.out")
awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" -v n="$done" -v r="$rate" \
    -v how="$how" '
    BEGIN {
        share = (a - b) / hz / (e - s) * 100
        printf "| class server: a board of 10,000 computers asking for their かだい every 60 s (%d asks a second, %s; %s asked) | %.1f %% of one core | < 10 %% | %s |\n",
            r, how, n, share, share < 10 ? "yes" : "NO"
    }'
