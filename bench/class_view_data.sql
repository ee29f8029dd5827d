-- A board-size class server for bench/class_view_bench.cpp: 250 classes of 40 pupils (ten
-- thousand pupils), a hundred sheets each over a hundred days, ten problems a sheet (a million
-- results, ten million problems), inserted in the order of their times, so that one class's
-- rows lie among every other class's as on a real server. Run as the database owner after
--   scripts/class-server init OWNER c1
--   scripts/class-server add-teacher OWNER c1 bench     (its CONNINFO: SANSU_BENCH_CLASS_SERVER)
-- About 12 minutes on a two-core machine, most of it the problems' foreign key and indexes.
INSERT INTO sansu.classes (name, pupils_role)
SELECT 'c' || i, 'role_c' || i FROM generate_series(2, 250) i;
INSERT INTO sansu.results (id, class_id, account, name, at, drill, title, exercise, level, score,
                           full_score, seconds)
SELECT gen_random_uuid(), c, 'pupil' || lpad(p::text, 2, '0'), 'なまえ' || p,
       now() - (100 - k) * interval '1 day' + (c * 40 + p) * interval '1 second',
       'Form' || (2 + (k % 10)), 'ドリル' || (2 + (k % 10)), '', '', (k * 7 + p * 13) % 101, 100, 60
FROM generate_series(0, 99) k, generate_series(1, 250) c, generate_series(1, 40) p;
INSERT INTO sansu.problems
SELECT r.id, n, r.class_id, (n % 9 + 1) || '×' || ((r.score + n) % 9 + 1), '1', '1',
       (n + r.score) % 3
FROM sansu.results r, generate_series(0, 9) n;
VACUUM ANALYZE sansu.results;
VACUUM ANALYZE sansu.problems;
