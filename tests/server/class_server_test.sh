#!/usr/bin/env bash
# The class server's set-up against a throw-away PostgreSQL cluster of its own (run as the
# postgres user: the server refuses root), stopped and removed however the test ends:
# the pupils' role may only add rows for its class and reads nothing, not even its own rows;
# a teacher reads its class and no other; running a command again keeps the role and changes
# its password; names with quotes, SQL and emoji are stored as text.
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
"$cluster" init "$tmp" || exit 1
owner=$("$cluster" start "$tmp" "$port") || exit 1
latest=$(ls "$here"/server/[0-9][0-9][0-9]_*.sql | wc -l)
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
as() { psql "$1" -X -q -At -v ON_ERROR_STOP=1 -c "$2"; }
result() { # class id, uuid
    echo "INSERT INTO sansu.results (id, class_id, account, name, at, drill, title, exercise,
          level, score, full_score, seconds) VALUES ('$2', $1, 'pupil01', 'はなこ', now(),
          'Form4', 'たし算', '', 'ﾚﾍﾞﾙ１', 90, 90, 61)"
}

class_a="2年1組"
class_b="2年2組'); DROP TABLE sansu.results; --🐻"
pupils_a=$("$here/scripts/class-server" init "$owner" "$class_a" | tail -n 1)
pupils_b=$("$here/scripts/class-server" init "$owner" "$class_b" | tail -n 1)
teacher_a=$("$here/scripts/class-server" add-teacher "$owner" "$class_a" "やまだ 先生" | tail -n 1)
id_a=$(as "$owner" "SELECT id FROM sansu.classes WHERE name = '2年1組'")
id_b=$(as "$owner" "SELECT id FROM sansu.classes WHERE name <> '2年1組'")

check "the pupils' CONNINFO names its role and a password" \
    grep -qE '^host=.* user=sansu_pupils_[0-9a-f]{12} password=[A-Za-z0-9_-]{24}$' <<<"$pupils_a"
check "a name holding quotes, SQL and emoji is a class name, stored as text" \
    test "$(as "$owner" "SELECT name FROM sansu.classes WHERE id = $id_b")" = "$class_b"
check "the pupils add a result for their class" \
    as "$pupils_a" "$(result "$id_a" 00000000-0000-0000-0000-000000000001)"
check "a result sent again is stored once" \
    as "$pupils_a" "$(result "$id_a" 00000000-0000-0000-0000-000000000001) ON CONFLICT DO NOTHING"
check "... and only once" \
    test "$(as "$owner" "SELECT count(*) FROM sansu.results")" = 1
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

again=$("$here/scripts/class-server" init "$owner" "$class_a" | tail -n 1)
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

# A server set up by the first version of the script: its rows stay, the layout is brought up.
as "$owner" "CREATE DATABASE first" >/dev/null
first=${owner/dbname=postgres/dbname=first}
{ echo "CREATE SCHEMA sansu; CREATE TABLE sansu.schema_version (version integer NOT NULL);"
  cat "$here/server/001_schema.sql"
  echo "INSERT INTO sansu.schema_version VALUES (1);
        INSERT INTO sansu.classes (name, pupils_role)
            VALUES ('2年3組', 'sansu_pupils_$(printf '%s' 2年3組 | sha256sum | cut -c1-12)');
        $(result 1 00000000-0000-0000-0000-000000000005);"
} | PGOPTIONS='-c client_min_messages=warning' psql "$first" -X -q -v ON_ERROR_STOP=1 >/dev/null
pupils_c=$("$here/scripts/class-server" init "$first" "2年3組" | tail -n 1)
check "migrated from the first layout: its result kept, the layout the newest" \
    test "$(as "$first" "SELECT count(*) FROM sansu.results")|$(as "$first" \
        "SELECT max(version) FROM sansu.schema_version")" = "1|$latest"
check "... and the class's pupils find it" \
    test "$(as "$pupils_c" "SELECT name FROM sansu.my_class()")" = "2年3組"

echo "class-server: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
