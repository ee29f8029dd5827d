#!/usr/bin/env bash
# The class server's set-up against a throw-away PostgreSQL cluster of its own (run as the
# postgres user: the server refuses root), with TLS on localhost and DDL logged, stopped and
# removed however the test ends: the pupils' role may only add rows for its class, bounded
# and at a bounded rate, and reads and stores nothing else; its sessions are bounded in time
# and temporary files, whatever they set themselves (which takes a minute, waited for while
# the rest runs), through PgBouncer too, which resets what a computer leaves on a server
# connection; a teacher reads its class and no other, and alone learns its class's channel;
# running a command again keeps the role and changes its password; names with quotes, SQL
# and emoji are stored as text; what it prints (and the README's service entries) connects
# under verify-full; it stops before changing anything with one sentence, and never shows or
# logs a password.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cluster="$here/tests/server/pg_cluster.sh"
if ! "$cluster" available; then
    echo "SKIP: PostgreSQL 15 is not installed (scripts/setup test installs it)"
    exit 77
fi

tmp=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
stop() {
    "$cluster" stop "$tmp"
    rm -rf "$tmp"
}
trap stop EXIT
# PgBouncer's service limits go here, never into this computer's systemd.
export SANSU_SYSTEMD_DIR=$tmp/systemd
mkdir "$SANSU_SYSTEMD_DIR"
"$cluster" init "$tmp" tls || exit 1
owner=$("$cluster" start "$tmp" "$port" "-c log_statement=ddl") || exit 1
steps=("$here"/server/[0-9][0-9][0-9]_*.sql)
latest=${#steps[@]}
passed=0 failed=0
check() { # description, then a command that must succeed
    local what=$1
    shift
    if "$@" >"$tmp/out" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
        sed 's/^/    /' "$tmp/out"
    fi
}
fails_with() { # pattern, then a command that must fail saying it
    local pattern=$1
    shift
    ! "$@" >"$tmp/fail" 2>&1 && grep -q "$pattern" "$tmp/fail"
}
# A command that must fail saying, in one line of its own, the pattern and not the secret.
one_sentence() { # pattern, secret, then the command
    local pattern=$1 secret=$2
    shift 2
    ! "$@" >"$tmp/fail" 2>&1 && cat "$tmp/fail" && test "$(wc -l <"$tmp/fail")" = 1 &&
        grep -q "^class-server: .*$pattern" "$tmp/fail" &&
        { [ -z "$secret" ] || ! grep -qF -- "$secret" "$tmp/fail"; }
}
as() { psql "$1" -X -q -At -v ON_ERROR_STOP=1 -c "$2"; }
class_server() { "$here/scripts/class-server" "$@"; }
# The test's computers reach the server by its socket: it is given as the host.
init() { class_server init --host "$tmp" "$@"; }
add_teacher() { class_server add-teacher --host "$tmp" "$@"; }
result() { # class id, uuid, then column=value (SQL) pairs in place of the usual values
    local -A value=([account]="'pupil01'" [name]="'はなこ'" [at]="now()" [drill]="'Form4'"
                    [title]="'たし算'" [exercise]="''" [level]="'ﾚﾍﾞﾙ１'" [score]=90
                    [full_score]=90 [seconds]=61)
    local columns="id, class_id" values="'$2', $1" pair column
    shift 2
    for pair; do value[${pair%%=*}]=${pair#*=}; done
    for column in "${!value[@]}"; do columns+=", $column" values+=", ${value[$column]}"; done
    echo "INSERT INTO sansu.results ($columns) VALUES ($values)"
}
no_blank_line() { ! grep -q '^$' "$@"; }
keep() { # the script's output kept as $tmp/printed.NAME; its last line echoed
    cat >"$tmp/printed.$1"
    tail -n 1 "$tmp/printed.$1"
}
# Every password the script printed, none of which may reach the server's log.
secrets() { grep -ho 'password=[A-Za-z0-9_-]*' "$tmp"/printed.* | cut -d= -f2; }
no_password_logged() {
    # shellcheck disable=SC2016 # a verifier's literal text
    [ -n "$(secrets)" ] && grep -qF 'SCRAM-SHA-256$4096:' "$tmp/server.log" &&
        ! grep -qF -f <(secrets) "$tmp/server.log"
}

class_a="2年1組"
class_b="2年2組'); DROP TABLE sansu.results; --🐻"
pupils_a=$(init "$owner" "$class_a" | keep a)
pupils_b=$(init "$owner" "$class_b" | keep b)
teacher_a=$(add_teacher "$owner" "$class_a" "やまだ 先生" | keep teacher_a)
id_a=$(as "$owner" "SELECT id FROM sansu.classes WHERE name = '2年1組'")
id_b=$(as "$owner" "SELECT id FROM sansu.classes WHERE name <> '2年1組'")

# Sessions a pupil holds open while the rest runs, each told at the end ($tmp/held.over) to
# run one statement more, which shows how it was ended.
declare -A held_what=() held_pattern=()
held_pids=() held_until=0
held() { # name, CONNINFO, SQL it runs and then sits on, what ends it (a pattern), the seconds
         # that takes at most, and what the check says
    {
        echo "$3"
        while [ -d "$tmp" ] && [ ! -e "$tmp/held.over" ]; do sleep 0.2; done
        echo "SELECT 'still here';"
    } | psql "$2" -X -q -At >"$tmp/held.$1" 2>&1 &
    held_pids+=($!)
    held_pattern[$1]=$4 held_what[$1]=$6
    [ $((SECONDS + $5)) -le "$held_until" ] || held_until=$((SECONDS + $5))
}
# The role's own timeouts end an idle transaction and a long statement. A session that sets
# them away and sits in a transaction after LISTEN, keeping the server's one notification
# queue from being cleaned, is ended once its transaction is a minute old by a classmate's
# computer asking for its work (at the end).
held idle "$pupils_a" "BEGIN; SELECT 1;" "idle-in-transaction timeout" 35 \
    "a pupil's transaction left idle is ended after 30 s"
held long "$pupils_a" "SELECT pg_sleep(120);" "canceling statement due to statement timeout" 35 \
    "a pupil's statement is cancelled after 30 s"
held listener "$pupils_a" "SET idle_in_transaction_session_timeout = 0; SET statement_timeout = 0;
    LISTEN x; BEGIN; SELECT 1;" "terminating connection due to administrator command" 65 \
    "a pupil who sets the timeouts away and holds LISTEN in a transaction is ended within a minute by a classmate's ask for work"

check "the pupils' CONNINFO names its role and a password" \
    grep -qE "^host=$tmp port=$port dbname=postgres user=sansu_pupils_[0-9a-f]{12} password=[A-Za-z0-9_-]{24}\$" \
    <<<"$pupils_a"
check "a name holding quotes, SQL and emoji is a class name, stored as text" \
    test "$(as "$owner" "SELECT name FROM sansu.classes WHERE id = $id_b")" = "$class_b"
check "the pupils add a result for their class" \
    as "$pupils_a" "$(result "$id_a" 00000000-0000-0000-0000-000000000001)"
check "a result sent again is stored once" \
    as "$pupils_a" "$(result "$id_a" 00000000-0000-0000-0000-000000000001) ON CONFLICT DO NOTHING"
check "... and only once" \
    test "$(as "$owner" "SELECT count(*) FROM sansu.results")" = 1
check "options sent by their captions, as an earlier version sent them, are kept by their ids" \
    test "$(as "$pupils_a" "$(result "$id_a" 00000000-0000-0000-0000-0000000000f2 "drill='Form2'" \
        "exercise='ひき算・かけ算'" "level=''")")$(as "$owner" "SELECT string_agg(exercise || '/' ||
        level, ' ' ORDER BY drill) FROM sansu.results")" = "sub+mul/ /level-1"
check "... while ids, settings and texts of no option stay as they are" \
    test "$(as "$owner" "SELECT sansu.option_id('Form3', 'level', 'level-2') || ' ' ||
        sansu.option_id('frmReview', 'level', '20もん・3びょう') || ' ' ||
        sansu.option_id('Form2', 'exercise', 'たし算・なにか')")" = "level-2 20もん・3びょう たし算・なにか"
as "$owner" "DELETE FROM sansu.results WHERE drill = 'Form2'" >/dev/null
check "the pupils cannot give themselves or others rights through the grant functions" \
    fails_with "permission denied" as "$pupils_a" "SELECT sansu.grant_teacher('$(as "$owner" \
        "SELECT pupils_role FROM sansu.classes WHERE id = $id_a")', $id_b)"
check "the pupils add the result's problems" \
    as "$pupils_a" "INSERT INTO sansu.problems VALUES ('00000000-0000-0000-0000-000000000001',
        0, $id_a, '7×8', '54', '56', 1)"
check "the pupils read nothing, their own rows neither" \
    fails_with "permission denied" as "$pupils_a" "SELECT count(*) FROM sansu.results"
check "... nor the problems" \
    fails_with "permission denied" as "$pupils_a" "SELECT key FROM sansu.problems"
check "... nor change or erase them" \
    fails_with "permission denied" as "$pupils_a" "DELETE FROM sansu.results"
check "the pupils add nothing for another class" \
    fails_with "row-level security" as "$pupils_a" \
    "$(result "$id_b" 00000000-0000-0000-0000-000000000002)"
as "$pupils_b" "$(result "$id_b" 00000000-0000-0000-0000-000000000003)" >/dev/null
check "the teacher reads the class's results and problems" \
    test "$(as "$teacher_a" "SELECT count(*), min(name) FROM sansu.results")|$(as "$teacher_a" \
        "SELECT key FROM sansu.problems")" = "1|はなこ|7×8"
check "the teacher adds nothing" \
    fails_with "permission denied" as "$teacher_a" \
    "$(result "$id_a" 00000000-0000-0000-0000-000000000004)"

again=$(init "$owner" "$class_a" | keep again)
check "run again: the same role" test "${again% password=*}" = "${pupils_a% password=*}"
check "... with a new password" test "$again" != "$pupils_a"
check "... the old one refused" fails_with "authentication failed" as "$pupils_a" "SELECT 1"
check "... the new one let in" as "$again" "SELECT 1"
check "... and nothing else changed" \
    test "$(as "$owner" "SELECT count(*) FROM sansu.classes")|$(as "$owner" \
        "SELECT count(*) FROM sansu.results")|$(as "$owner" \
        "SELECT max(version) FROM sansu.schema_version")" = "2|2|$latest"
check "each role finds its own class, and whether it teaches" \
    test "$(as "$again" "SELECT name, teacher FROM sansu.my_class()")|$(as "$teacher_a" \
        "SELECT name, teacher FROM sansu.my_class()")" = "2年1組|f|2年1組|t"
pupils_a=$again

# かだい: the teacher sets its class's work; the pupils read theirs through one function only.
assignment() { # class id, then SQL for accounts
    echo "INSERT INTO sansu.assignments (class_id, drill, level, times, first_day, last_day,
          accounts) VALUES ($1, 'Form3', 'ﾚﾍﾞﾙ１', 2, current_date, current_date, $2) RETURNING id"
}
check "the teacher sets work for the class" as "$teacher_a" "$(assignment "$id_a" "'{}'")"
check "... kept by the level's id, though set by its caption" \
    test "$(as "$teacher_a" "SELECT DISTINCT level FROM sansu.assignments")" = "level-1"
check "... and for one pupil" as "$teacher_a" "$(assignment "$id_a" "'{pupil02}'")"
check "... and none for another class"     fails_with "row-level security" as "$teacher_a" "$(assignment "$id_b" "'{}'")"
as "$owner" "$(assignment "$id_b" "'{}'")" >/dev/null
check "the teacher reads, changes and erases none of another class's work"     test "$(as "$teacher_a" "SELECT count(*) FROM sansu.assignments WHERE class_id = $id_b")|$(as         "$teacher_a" "WITH u AS (UPDATE sansu.assignments SET times = 5 WHERE class_id = $id_b
        RETURNING 1) SELECT count(*) FROM u")|$(as "$teacher_a" "WITH d AS (DELETE FROM
        sansu.assignments WHERE class_id = $id_b RETURNING 1) SELECT count(*) FROM d")" = "0|0|0"
check "... nor moves its own to another class"     fails_with "row-level security" as "$teacher_a"     "UPDATE sansu.assignments SET class_id = $id_b WHERE class_id = $id_a"
check "the pupils read no table of work"     fails_with "permission denied" as "$pupils_a" "SELECT count(*) FROM sansu.assignments"
check "... but their class's current work for their account, and no other's"     test "$(as "$pupils_a" "SELECT count(*) FROM sansu.my_assignments('pupil01')")|$(as         "$pupils_a" "SELECT count(*) FROM sansu.my_assignments('pupil02')")|$(as "$pupils_b"         "SELECT count(*) FROM sansu.my_assignments('pupil02')")" = "1|2|1"
check "... none past its last day"     test "$(as "$owner" "UPDATE sansu.assignments SET first_day = current_date - 3,
        last_day = current_date - 1 WHERE class_id = $id_b RETURNING 1")|$(as "$pupils_b"         "SELECT count(*) FROM sansu.my_assignments('pupil02')")" = "1|0"
check "a teacher's role gets no work through the pupils' function"     test "$(as "$teacher_a" "SELECT count(*) FROM sansu.my_assignments('pupil01')")" = 0

check "a class without current work has a version and no assignment, a teacher neither" \
    test "$(as "$pupils_b" "SELECT count(*), bool_and(id IS NULL) FROM sansu.my_work('x', NULL)")|$(
        as "$teacher_a" "SELECT count(*) FROM sansu.my_work('x', NULL)")" = "1|t|0"
version_a=$(as "$pupils_a" "SELECT DISTINCT version FROM sansu.my_work('pupil02', NULL)")
as "$owner" "$(assignment "$id_b" "'{}'")" >/dev/null
check "a computer naming the version of the work it has is told only that it is the same" \
    test "$(as "$pupils_a" "SELECT same, id IS NULL FROM sansu.my_work('pupil02', $version_a)")" = "t|t"
as "$teacher_a" "$(assignment "$id_a" "'{}'")" >/dev/null
check "... until its class's work changes: a new version, with the work as my_assignments has it" \
    test "$(as "$pupils_a" "SELECT count(*), bool_or(same), min(version) > $version_a,
        string_agg(id::text, ',' ORDER BY last_day, id) FROM sansu.my_work('pupil02', $version_a)
        ")" = "$(as "$pupils_a" "SELECT count(*), false, true, string_agg(id::text, ',')
        FROM sansu.my_assignments('pupil02')")"

# A server whose teachers were set up before its layout had work: they may set it once the
# layout is brought up, the work already set kept.
as "$owner" "DROP POLICY $(as "$owner" "SELECT role FROM sansu.teachers LIMIT 1") ON sansu.assignments;
    REVOKE ALL ON sansu.assignments FROM $(as "$owner" "SELECT role FROM sansu.teachers LIMIT 1");
    UPDATE sansu.schema_version SET version = 5;
    ALTER ROLE $(as "$owner" "SELECT pupils_role FROM sansu.classes WHERE id = $id_b") RESET ALL" >/dev/null
pupils_a=$(init "$owner" "$class_a" | keep upgraded)
check "teachers of before set work once the layout has it, their work kept" \
    test "$(as "$teacher_a" "SELECT count(*) FROM sansu.assignments")|$(as "$owner" \
        "SELECT max(version) FROM sansu.schema_version")" = "3|$latest"
check "... and another class's pupils' role made before its bounds gets them" \
    test "$(as "$owner" "SELECT s.setconfig FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole
        JOIN sansu.classes c ON c.pupils_role = r.rolname WHERE c.id = $id_b")" = \
    "{statement_timeout=30s,idle_in_transaction_session_timeout=30s,temp_file_limit=16MB}"

# What the pupils' role could do beside adding its class's rows, each refused.
dump() { printf "'%s'" "$(head -c "$1" /dev/zero | tr '\0' x)"; }
while IFS='|' read -r what pattern statement; do
    check "the pupils' role: $what refused" fails_with "$pattern" as "$pupils_a" "$statement"
done <<EOF
a temporary table|permission denied to create temporary tables|CREATE TEMP TABLE t (x integer)
a table in public|permission denied for schema public|CREATE TABLE public.t (x integer)
a large object|permission denied for function lo_create|SELECT lo_create(0)
a large object from bytes|permission denied for function lo_from_bytea|SELECT lo_from_bytea(0, '\x00')
its own time of receipt (the rate's clock)|permission denied for table results|$(result "$id_a" 10000000-0000-0000-0000-000000000001 "received='2000-01-01'")
a name of 1 MB|results_texts|$(result "$id_a" 10000000-0000-0000-0000-000000000002 "name=repeat('x', 1048576)")
a name of 65 characters|results_texts|$(result "$id_a" 10000000-0000-0000-0000-000000000003 "name=repeat('な', 65)")
an account of 65 characters|results_texts|$(result "$id_a" 10000000-0000-0000-0000-000000000004 "account=$(dump 65)")
an unknown drill|results_drill|$(result "$id_a" 10000000-0000-0000-0000-000000000005 "drill='Form12'")
a score over the full score|results_score|$(result "$id_a" 10000000-0000-0000-0000-000000000006 score=91)
a full score of none|results_score|$(result "$id_a" 10000000-0000-0000-0000-000000000007 score=0 full_score=0)
a sheet of more than a day|results_seconds|$(result "$id_a" 10000000-0000-0000-0000-000000000008 seconds=86401)
a sheet from the last century|results_at|$(result "$id_a" 10000000-0000-0000-0000-000000000009 "at='1999-12-31'")
a sheet from the day after tomorrow|results_at|$(result "$id_a" 10000000-0000-0000-0000-000000000010 "at=now() + interval '2 days'")
a problem's key of 65 characters|problems_texts|INSERT INTO sansu.problems VALUES ('00000000-0000-0000-0000-000000000001', 1, $id_a, $(dump 65), '', '', 2)
a problem past the thousandth|problems_position|INSERT INTO sansu.problems VALUES ('00000000-0000-0000-0000-000000000001', 1000, $id_a, '', '', '', 2)
a held cursor's temporary file past 16 MB|temp_file_limit|BEGIN; DECLARE c CURSOR WITH HOLD FOR SELECT g FROM generate_series(1, 3000000) g; COMMIT
EOF
check "a name and an account of 64 characters are let in" \
    as "$pupils_a" "$(result "$id_a" 10000000-0000-0000-0000-000000000011 "name=repeat('な', 64)" \
        "account=$(dump 64)")"

check "the pupils' role may connect twice the class's 40 computers, a teacher's 10" \
    test "$(as "$owner" "SELECT string_agg(rolconnlimit::text, ' ' ORDER BY rolname)
                           FROM pg_roles WHERE rolname LIKE 'sansu\_%'")" = "80 80 10"
flood=$(init --pupils 3 --per-minute 50 "$owner" "2年4組" | keep flood)
id_flood=$(as "$owner" "SELECT id FROM sansu.classes WHERE name = '2年4組'")
burst() { # results at once from the flooding class
    echo "INSERT INTO sansu.results (id, class_id, account, name, at, drill, title, exercise,
          level, score, full_score, seconds)
          SELECT gen_random_uuid(), $id_flood, 'pupil01', 'はなこ', now(), 'Form4', 'たし算', '',
                 'ﾚﾍﾞﾙ１', 90, 90, 61 FROM generate_series(1, $1)"
}
check "a class's --pupils sets its connections" \
    test "$(as "$owner" "SELECT rolconnlimit FROM pg_roles r JOIN sansu.classes c
                          ON c.pupils_role = r.rolname WHERE c.id = $id_flood")" = 6
check "a class's results within --per-minute are let in" as "$flood" "$(burst 50)"
check "... one more in the minute is refused, as a program limit" \
    fails_with "54000: more than 50 results a minute" \
    psql "$flood" -X -q -At -v ON_ERROR_STOP=1 -v VERBOSITY=verbose -c "$(burst 1)"
check "... other classes go on" \
    as "$pupils_a" "$(result "$id_a" 10000000-0000-0000-0000-000000000012)"
init --per-minute 60 "$owner" "2年4組" >/dev/null
init "$owner" "2年4組" >/dev/null
check "--per-minute changes the class's rate, and a run without it keeps it" \
    test "$(as "$owner" "SELECT pupils, per_minute FROM sansu.classes WHERE id = $id_flood")" \
    = "3|60"

channel_a=$(as "$teacher_a" "SELECT channel FROM sansu.my_class()")
check "a class's channel is random, not made from its id" \
    grep -qE "^sansu_[0-9a-f]{32}\$" <<<"$channel_a"
check "... each class its own" \
    test "$(as "$owner" "SELECT count(DISTINCT channel) FROM sansu.classes")" = 3
check "... told to the teacher only: the pupils' role gets none" \
    test "$(as "$pupils_a" "SELECT coalesce(channel, 'none') FROM sansu.my_class()")" = none
check "... and a result added tells the class on it" \
    grep -q "notification \"$channel_a\" received" <(psql "$owner" -X -q 2>&1 <<SQL
LISTEN "$channel_a";
$(result "$id_a" 10000000-0000-0000-0000-000000000013);
SQL
)

check "... and so does a change to its work, and its work taken back" \
    test "$(psql "$owner" -X -q 2>&1 <<SQL | grep -c "notification \"$channel_a\" received"
LISTEN "$channel_a";
$(assignment "$id_a" "'{}'");
UPDATE sansu.assignments SET times = 3 WHERE class_id = $id_a;
DELETE FROM sansu.assignments WHERE class_id = $id_a;
SQL
)" = 3

# The computers reach the server by TLS with the README's service entries, as they are but
# for their placeholders, and the .pgpass lines printed.
as "$owner" "CREATE DATABASE sansu" >/dev/null
school=${owner/dbname=postgres/dbname=sansu}
tls=(--host localhost --port "$port" --sslmode verify-full --sslrootcert "$tmp/root.crt")
class_server init "${tls[@]}" --service sansu-2kumi "$school" "$class_a" | keep tls >/dev/null
class_server add-teacher "${tls[@]}" --service sansu-2kumi-sensei "$school" "$class_a" やまだ |
    keep tls_teacher >/dev/null
role_of() { sed -n 's/^user=//p' "$tmp/printed.$1"; }
pgpass_of() { grep -v -e '^#' -e '=' -e '^\[' "$tmp/printed.$1"; }
sed -n '/<!-- service-block -->/,/<!-- \/service-block -->/p' "$here/README.md" |
    sed -e 's/^ *//' -e '/^<!--/d' -e '/^```/d' \
        -e "s|^host=.*|host=localhost|" -e "s|^port=.*|port=$port|" \
        -e "s|^user=sansu_pupils_.*|user=$(role_of tls)|" \
        -e "s|^user=sansu_teacher_.*|user=$(role_of tls_teacher)|" \
        -e "s|^sslrootcert=.*|sslrootcert=$tmp/root.crt|" >"$tmp/readme.conf"
pgpass_of tls >"$tmp/pgpass"
pgpass_of tls_teacher >>"$tmp/pgpass"
chmod 600 "$tmp/pgpass"
sed 's/^host=.*/host=127.0.0.1/' "$tmp/readme.conf" >"$tmp/by-address.conf"
sed -n '/^\[/,/^#/p' "$tmp/printed.tls" | grep -v '^#' >"$tmp/entry.conf"
computer() { # service file, service, query
    PGSERVICEFILE=$1 PGPASSFILE=$tmp/pgpass psql "service=$2" -X -q -At -v ON_ERROR_STOP=1 -c "$3"
}
over_tls="SELECT name, teacher, ssl FROM sansu.my_class(), pg_stat_ssl WHERE pid = pg_backend_pid()"
check "the README's entry connects a pupil's computer by TLS, verify-full" \
    test "$(computer "$tmp/readme.conf" sansu-2kumi "$over_tls")" = "2年1組|f|t"
check "... and the teacher's" \
    test "$(computer "$tmp/readme.conf" sansu-2kumi-sensei "$over_tls")" = "2年1組|t|t"
check "... but not by an address the server's certificate does not name" \
    fails_with "does not match host name" computer "$tmp/by-address.conf" sansu-2kumi "SELECT 1"
check "the entry printed connects the same way" \
    test "$(computer "$tmp/entry.conf" sansu-2kumi "$over_tls")" = "2年1組|f|t"
check "... and its last line too" \
    test "$(as "$(tail -n 1 "$tmp/printed.tls")" "$over_tls")" = "2年1組|f|t"

# A board's pupils' computers keep their connections to PgBouncer, which pools them on a few
# of the server's: init --pooler writes its pgbouncer.ini and the class's line of its users,
# and the CONNINFO printed goes to it.
if ! command -v pgbouncer >/dev/null; then
    echo "SKIP: PgBouncer is not installed (scripts/setup test installs it): its checks left out"
else
    mkdir -m 755 "$tmp/pooler"
    printf '[databases]\nother = host=elsewhere\n' >"$tmp/pooler/pgbouncer.ini"
    pooler_port=$((port + 2))
    pooled=(--pooler "$tmp/pooler" --pooler-port "$pooler_port" --pooler-listen 127.0.0.1
            --pooler-cert "$tmp/server.crt" --pooler-key "$tmp/server.key")
    class_server init "${tls[@]}" "${pooled[@]}" "$school" "$class_a" 2>"$tmp/pooler.err" |
        keep pooled >/dev/null
    class_server init "${tls[@]}" "${pooled[@]}" "$school" "$class_b" 2>/dev/null |
        keep pooled_b >/dev/null
    "$cluster" pooler "$tmp" "$tmp/pooler" || echo "FAILED: PgBouncer did not start"
    via_a=$(tail -n 1 "$tmp/printed.pooled") via_b=$(tail -n 1 "$tmp/printed.pooled_b")
    pooled_id=$(as "$school" "SELECT id FROM sansu.classes WHERE name = '2年1組'")
    check "init --pooler: the pupils' CONNINFO goes to PgBouncer, by TLS under verify-full"     test "$(grep -c " port=$pooler_port .*sslmode=verify-full" <<<"$via_a")|$(as "$via_a" \
            "SELECT name FROM sansu.my_class()")" = "1|2年1組"
    check "... and not without TLS" \
        fails_with "SSL required" as "${via_a/sslmode=verify-full/sslmode=disable}" "SELECT 1"
    check "... each class its role, both through the one PgBouncer" \
        test "$(as "$via_b" "SELECT name FROM sansu.my_class()")" = "$class_b"
    check "... the pupils add their results through it" \
        as "$via_a" "$(result "$pooled_id" 30000000-0000-0000-0000-000000000001)"
    as "$school" "$(assignment "$pooled_id" "'{}'")" >/dev/null
    check "... and get their work" \
        test "$(as "$via_a" "SELECT count(*) FROM sansu.my_assignments('pupil01')")" = 1
    check "... but still read no table" \
        fails_with "permission denied" as "$via_a" "SELECT count(*) FROM sansu.assignments"
    check "... nor reach another database through it" \
        fails_with "no such database" as "${via_a/dbname=sansu/dbname=postgres}" "SELECT 1"
    # PgBouncer hands a server connection back to the client that used it last (when free):
    # without a reset this client's next transaction, as a classmate's, would find what it left.
    while IFS='|' read -r what left then; do
        check "PgBouncer: what a computer leaves on a server connection is gone for the next transaction: $what" \
            test "$(psql "$via_b" -X -q -At -v ON_ERROR_STOP=1 -c "$left" -c "$then" | tail -n 1)" = 0
    done <<EOF
its session made read-only|SET SESSION default_transaction_read_only = on|SELECT count(*) WHERE current_setting('default_transaction_read_only')::boolean
a prepared statement|PREPARE p AS SELECT 1|SELECT count(*) FROM pg_prepared_statements
a held cursor|BEGIN; DECLARE c CURSOR WITH HOLD FOR SELECT 1; COMMIT|SELECT count(*) FROM pg_cursors
an advisory lock|SELECT pg_advisory_lock(1)|SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'
LISTEN|LISTEN x|SELECT count(*) FROM pg_listening_channels()
EOF
    check "PgBouncer listens on --pooler-listen's address only" \
        test "$(ss -ltnH "( sport = :$pooler_port )" | awk '{ print $4 }' | sort -u)" = "127.0.0.1:$pooler_port"
    check "... and its service may open more files than it takes computers, and the admin is told" \
        test "$(sed -n 's/^LimitNOFILE=//p' "$SANSU_SYSTEMD_DIR/pgbouncer.service.d/sansu.conf")" -gt \
            "$(sed -n 's/^max_client_conn = //p' "$tmp/pooler/pgbouncer.ini")" -a \
            "$(grep -c "daemon-reload" "$tmp/pooler.err")" = 1
    check "the teacher's computer still reaches the server itself" \
        grep -q " port=$port " "$tmp/printed.tls_teacher"
    check "PgBouncer's files are the postgres user's alone, and hold verifiers, no password" \
        test "$(stat -c '%U %a' "$tmp/pooler/pgbouncer.ini" "$tmp/pooler/userlist.txt" | sort -u)|$(
            grep -c 'SCRAM-SHA-256\$4096:' "$tmp/pooler/userlist.txt")|$(grep -cF -f <(secrets) \
            "$tmp/pooler/userlist.txt" "$tmp/pooler/pgbouncer.ini" | awk -F: '{ n += $2 } END { print n }')" \
            = "postgres 600|2|0"
    check "... and the admin is told to reload it" grep -q "reload pgbouncer" "$tmp/pooler.err"
    check "a pgbouncer.ini of someone else's is kept beside, and said so" \
        test "$(grep -c "other = host=elsewhere" "$tmp/pooler/pgbouncer.ini.before-sansu")|$(grep -c \
            "kept as pgbouncer.ini.before-sansu" "$tmp/pooler.err")" = "1|1"
    class_server init "${tls[@]}" "${pooled[@]}" "$school" "$class_a" 2>/dev/null | keep pooled_again >/dev/null
    pkill -HUP -x pgbouncer -P "$(cat "$tmp/pooler.pid")" 2>/dev/null || pkill -HUP -F "$tmp/pooler.pid"
    sleep 0.5
    check "run again: the class's one line changed, the new password let in after a reload" \
        test "$(grep -c . "$tmp/pooler/userlist.txt")|$(as "$(tail -n 1 "$tmp/printed.pooled_again")" \
            "SELECT name FROM sansu.my_class()")|$(as "$via_b" "SELECT 1")" = "2|2年1組|1"
    check "... the old one refused" fails_with "password authentication failed\|SASL authentication failed" \
        as "$via_a" "SELECT 1"
    # Two computers of a class holding transactions open would hold both its server connections.
    for n in 1 2; do
        held "pooled_idle$n" "$via_b" "BEGIN; SET LOCAL idle_in_transaction_session_timeout = 0; SELECT 1;" \
            "idle transaction timeout" 35 "PgBouncer cuts a computer's transaction left idle ($n of 2)"
    done
    held pooled_long "$(tail -n 1 "$tmp/printed.pooled_again")" \
        "BEGIN; SET LOCAL statement_timeout = 0; SELECT pg_sleep(120);" "query timeout" 40 \
        "PgBouncer cuts a computer's statement run past its bound"
    check "--pooler belongs to init" \
        one_sentence "belong to init" "" class_server add-teacher "${pooled[@]}" "$school" "$class_a" x
    check "... and its paths are absolute" \
        one_sentence "absolute" "" class_server init --pooler pooler "$school" "$class_a"
    check "... and --pooler-listen takes addresses only, nothing more for pgbouncer.ini" \
        one_sentence "pooler-listen is" "" class_server init --pooler "$tmp/pooler" \
        --pooler-listen $'127.0.0.1\nauth_type = trust' "$school" "$class_a"
fi

# Values a service file takes as they are, a .pgpass line and a CONNINFO each escape.
as "$owner" "CREATE DATABASE \"sansu:it's \\ here\"" >/dev/null
odd=$(class_server init --host localhost --service odd \
      "host=$tmp port=$port user=postgres dbname='sansu:it\\'s \\\\ here'" 2年5組 | keep odd)
sed -n '/^\[/,/^#/p' "$tmp/printed.odd" | grep -v '^#' >"$tmp/odd.conf"
pgpass_of odd >"$tmp/pgpass"
check "a database named with ':', a quote, a backslash and a space: its .pgpass line" \
    test "$(computer "$tmp/odd.conf" odd "SELECT current_database()")" = "sansu:it's \\ here"
check "... and its CONNINFO" \
    test "$(as "$odd" "SELECT current_database()")" = "sansu:it's \\ here"

# What is printed, line by line: where it goes, the entry, where the .pgpass line goes, the
# line, what the CONNINFO is for, the CONNINFO.
layout() {
    sed -E -e 's/^# .*/#/' -e 's/^\[sansu-[a-z]+-[0-9a-f]{12}\]$|^\[sansu-2kumi\]$/[]/' \
        -e 's/^([a-z]+)=.*/\1=/' -e 's/^[^#=[]*:[^=]*$/pgpass/' "$tmp/printed.$1" | tr '\n' ' '
}
check "printed: the entry, its .pgpass line and the CONNINFO, each after what it is for" \
    test "$(layout a)|$(layout tls)" = \
    "# [] host= port= dbname= user= # pgpass # host= |# [] host= port= dbname= user= sslmode= sslrootcert= # pgpass # host= "

# sslmode and sslrootcert as the owner's connection has them, wherever libpq finds them, or
# as the options say.
cat >"$tmp/owner.conf" <<EOF
[elsewhere]
sslmode=disable
[sansu-owner]
host=$tmp
port=$port
dbname=postgres
user=postgres
sslmode=verify-full
sslrootcert=/etc/ssl/certs/sansu school.crt
EOF
by_service="sslmode=verify-full sslrootcert='/etc/ssl/certs/sansu school.crt'"
while IFS='|' read -r what environment conninfo options expected; do
    # shellcheck disable=SC2086 # the environment's and the options' words, split
    check "sslmode and sslrootcert: $what" test "$(env PGSERVICEFILE="$tmp/owner.conf" $environment \
        "$here/scripts/class-server" init $options --host db.school.example "$conninfo" 2年6組 |
        tail -n 1 | sed 's/.* password=[^ ]*//')" = "${expected:+ $expected}"
done <<EOF
none||$owner||
in the CONNINFO||$owner sslmode=require sslrootcert='/a b\\\\c'||sslmode=require sslrootcert='/a b\\\\c'
in a URI's query||postgresql://postgres@${tmp//\//%2F}:$port/postgres?sslmode=require&sslrootcert=%2Fr.crt||sslmode=require sslrootcert=/r.crt
in the service named||service=sansu-owner||$by_service
in the service of PGSERVICE|PGSERVICE=sansu-owner|dbname=postgres||$by_service
in PGSSLMODE and PGSSLROOTCERT|PGSSLMODE=require PGSSLROOTCERT=/r.crt|$owner||sslmode=require sslrootcert=/r.crt
the CONNINFO's before the service's|PGSSLMODE=disable|service=sansu-owner sslmode=require||sslmode=require sslrootcert='/etc/ssl/certs/sansu school.crt'
the options' before all|PGSSLMODE=disable|service=sansu-owner|--sslmode=verify-ca --sslrootcert /x.crt|sslmode=verify-ca sslrootcert=/x.crt
EOF

# Stopping before changing anything, in one sentence without a password.
as "$owner" "CREATE DATABASE untouched" >/dev/null
untouched=${owner/dbname=postgres/dbname=untouched}
as "$owner" "CREATE ROLE nobody LOGIN PASSWORD 'NobodysSecret1'" >/dev/null
nobody="host=$tmp port=$port dbname=untouched user=nobody"
check "an owner by this computer's socket, without --host: refused, naming the socket" \
    one_sentence "socket $tmp, .*--host" "" class_server init "$untouched" "$class_a"
while IFS='|' read -r what pattern secret conninfo; do
    check "$what: one sentence, no password" one_sentence "$pattern" "$secret" \
        class_server add-teacher --host localhost "$conninfo" "$class_a" やまだ
done <<EOF
an owner who may not make roles|may not make roles: a superuser should run ALTER ROLE nobody CREATEROLE;|NobodysSecret1|$nobody password=NobodysSecret1
a class not made yet|no class "$class_a" on this server yet: .* init first|OwnersSecret1|$untouched password=OwnersSecret1
a server out of reach|cannot reach the database server at 127.0.0.1 port $((port + 1))|UnreachSecret1|host=127.0.0.1 port=$((port + 1)) user=nobody password=UnreachSecret1
a wrong password|refused the owner's login|WrongSecret1|$nobody password=WrongSecret1
a CONNINFO libpq cannot read|cannot be read|Unread Secret1|$nobody password=Unread Secret1
a root certificate missing|encrypted connection .* failed|NobodysSecret1|host=localhost port=$port dbname=untouched user=nobody password=NobodysSecret1 sslmode=verify-full sslrootcert=$tmp/none.crt
EOF
check "... and nothing was made" \
    test "$(as "$untouched" "SELECT count(*) FROM pg_namespace WHERE nspname = 'sansu'")" = 0

# An owner who is no superuser: a role that may make roles and owns the database.
as "$owner" "CREATE ROLE school_it LOGIN CREATEROLE PASSWORD 'ItsSecret1'" >/dev/null
as "$owner" "CREATE DATABASE school OWNER school_it" >/dev/null
it="host=$tmp port=$port dbname=school user=school_it password=ItsSecret1"
pupils_it=$(class_server init --host "$tmp" "$it" 2年7組 2>"$tmp/it.err" | keep it)
check "an owner who is no superuser sets up the class" \
    as "$pupils_it" "SELECT name FROM sansu.my_class()"
told_once() { # the pattern the one line of a file must match
    test "$(wc -l <"$2")" = 1 && grep -qx "$1" "$2"
}
check "... is told in one sentence what only a superuser may forbid or allow" told_once \
    "class-server: .*superuser.*: REVOKE EXECUTE ON FUNCTION lo_create(oid), .* FROM PUBLIC; GRANT SET ON PARAMETER temp_file_limit TO school_it;" \
    "$tmp/it.err"
held it_listener "$pupils_it" "SET idle_in_transaction_session_timeout = 0; LISTEN x; BEGIN; SELECT 1;" \
    "terminating connection due to administrator command" 0 \
    "an owner who is no superuser ends a pupil's session held past the bound"
sleep 2
check "... and ends a pupils' session held past the bound" \
    test "$(as "$it" "SELECT sansu.end_overdue('1 second')")" = 1
as "${owner/dbname=postgres/dbname=school}" "$(sed 's/.*: //' "$tmp/it.err")" >/dev/null
pupils_it=$(class_server init --host "$tmp" "$it" 2年7組 2>/dev/null | tail -n 1)
check "... and once a superuser ran those, bounds its pupils' temporary files too" \
    fails_with temp_file_limit as "$pupils_it" \
    "BEGIN; DECLARE c CURSOR WITH HOLD FOR SELECT g FROM generate_series(1, 3000000) g; COMMIT"
check "... and forbids temporary tables itself" \
    fails_with "permission denied to create temporary tables" \
    as "$pupils_it" "CREATE TEMP TABLE t (x integer)"

check "no password printed reached the server's log, DDL logged" no_password_logged
check "nothing printed has a blank line" no_blank_line "$tmp"/printed.*

# A server set up by the first version of the script: its rows stay, the layout is brought up.
as "$owner" "CREATE DATABASE first" >/dev/null
first=${owner/dbname=postgres/dbname=first}
{ echo "CREATE SCHEMA sansu; CREATE TABLE sansu.schema_version (version integer NOT NULL);"
  cat "$here/server/001_schema.sql"
  echo "INSERT INTO sansu.schema_version VALUES (1);
        INSERT INTO sansu.classes (name, pupils_role)
            VALUES ('2年3組', 'sansu_pupils_$(printf '%s' 2年3組 | sha256sum | cut -c1-12)');
        $(result 1 00000000-0000-0000-0000-000000000005 drill="'Form1'");
        $(result 1 00000000-0000-0000-0000-000000000006 drill="'Form4'" score=900);
        $(result 1 00000000-0000-0000-0000-000000000007 drill="'Form4'");"
} | PGOPTIONS='-c client_min_messages=warning' psql "$first" -X -q -v ON_ERROR_STOP=1 >/dev/null
pupils_c=$(init "$first" "2年3組" | tail -n 1)
check "migrated from the first layout: its results kept (two out of today's bounds), the layout the newest" \
    test "$(as "$first" "SELECT count(*) FROM sansu.results")|$(as "$first" \
        "SELECT max(version) FROM sansu.schema_version")" = "3|$latest"
check "... each level by its id where the row passes today's checks, by its caption where not" \
    test "$(as "$first" "SELECT string_agg(level, ' ' ORDER BY id) FROM sansu.results")" = \
        "ﾚﾍﾞﾙ１ ﾚﾍﾞﾙ１ level-1"
check "... and the class's pupils find it" \
    test "$(as "$pupils_c" "SELECT name FROM sansu.my_class()")" = "2年3組"
check "... and it got a channel of its own" \
    grep -qE '^sansu_[0-9a-f]{32}$' <<<"$(as "$first" "SELECT channel FROM sansu.classes")"

# The sessions held since the start: a classmate's computer asks for its work once they are
# old enough (and the last look at overdue sessions long enough ago), then each runs one
# statement more.
while [ "$SECONDS" -lt "$held_until" ]; do sleep 1; done
as "$owner" "SELECT setval('sansu.overdue_checked', 0)" >/dev/null
late=$(init "$owner" "2年8組" | tail -n 1)
as "$late" "SELECT count(*) FROM sansu.my_work('pupil01', NULL)" >/dev/null
sleep 1
touch "$tmp/held.over"
wait "${held_pids[@]}"
for name in "${!held_what[@]}"; do
    check "${held_what[$name]}" grep -q "${held_pattern[$name]}" "$tmp/held.$name"
done

echo "class-server: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
