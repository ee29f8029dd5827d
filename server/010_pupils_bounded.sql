-- A pupils' role is bounded in time and in disk on the server, so that one pupil who has the
-- class's password cannot hold what every class needs: a connection PgBouncer shares, the
-- server's one notification queue, its disk.
--
-- What the program sends never comes near the bounds: a batch of 100 results with their
-- problems is a handful of INSERTs of at most 2,000 rows each in one transaction, done in
-- milliseconds, and the ask for work is one index read; neither sorts or spills anything to
-- disk. So:
--   statement_timeout 30 s                    the program's own bound on its statements
--   idle_in_transaction_session_timeout 30 s  between a batch's statements the program waits
--                                              only on the network
--   temp_file_limit 16 MB                     per connection; the program writes no temporary
--                                              file at all, and a class's worst (a held WITH
--                                              HOLD cursor on each of its connections) stays
--                                              16 MB times its connection limit
-- The first two are only defaults: any session may SET them away. sansu.end_overdue() below is
-- what holds a pupil who does. temp_file_limit only a superuser, or from PostgreSQL 15 a role
-- granted SET on it, may give a role; scripts/class-server asks a superuser for that grant
-- when the owner lacks it and applies this to every class's role on each run, so a role made
-- later, or a limit allowed later, gets it too.
CREATE OR REPLACE FUNCTION sansu.bound_pupils(role text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    may_bound_disk boolean := (SELECT rolsuper FROM pg_roles WHERE rolname = current_user);
BEGIN
    EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', role, '30s');
    EXECUTE format('ALTER ROLE %I SET idle_in_transaction_session_timeout = %L', role, '30s');
    IF NOT may_bound_disk AND current_setting('server_version_num')::integer >= 150000 THEN
        may_bound_disk := has_parameter_privilege('temp_file_limit', 'SET');
    END IF;
    IF may_bound_disk THEN
        EXECUTE format('ALTER ROLE %I SET temp_file_limit = %L', role, '16MB');
    END IF;
    -- Ending a pupil's session takes the rights of its role (a superuser has them already).
    IF NOT pg_has_role(current_user, role, 'USAGE') THEN
        EXECUTE format('GRANT %I TO %I', role, current_user);
    END IF;
END
$$;
REVOKE ALL ON FUNCTION sansu.bound_pupils(text) FROM PUBLIC;

SELECT sansu.bound_pupils(c.pupils_role) FROM sansu.classes c
 WHERE EXISTS (SELECT FROM pg_roles r WHERE r.rolname = c.pupils_role);

-- Ends every pupils' session whose transaction has been open longer than `longest`, with the
-- owner's rights: whatever the session set its timeouts to, and however busy it keeps itself.
-- A session that has LISTENed and stays in a transaction keeps the server's notification queue
-- from being cleaned (PostgreSQL's own NOTIFY page says so); flooded meanwhile with NOTIFY, the
-- queue fills and every class's results, which notify their class, are refused. LISTEN and
-- NOTIFY need no privilege at all (taking EXECUTE on pg_notify from PUBLIC would leave the
-- NOTIFY statement), so time is the only bound: a minute here, well under the minutes a flood
-- takes to fill the queue, and twice the program's own bound on a statement. Every database's
-- sessions count: the queue is the whole server's, and a role may connect to any database.
CREATE OR REPLACE FUNCTION sansu.end_overdue(longest interval DEFAULT interval '1 minute')
    RETURNS integer
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    -- The sessions are chosen first, so that nothing but a pupils' session is ever ended.
    WITH overdue AS MATERIALIZED (
        SELECT a.pid FROM pg_stat_activity a
         WHERE a.backend_type = 'client backend'
           AND a.pid <> pg_backend_pid()
           AND a.usename IN (SELECT c.pupils_role FROM sansu.classes c)
           AND a.xact_start < clock_timestamp() - longest)
    SELECT count(*) FILTER (WHERE pg_terminate_backend(pid))::integer FROM overdue
$$;
REVOKE ALL ON FUNCTION sansu.end_overdue(interval) FROM PUBLIC;

-- When it last ran, in seconds since 1970: a sequence, which no transaction holds or waits
-- on, so a session left open cannot stop the next run.
CREATE SEQUENCE IF NOT EXISTS sansu.overdue_checked MINVALUE 0 START 0;
REVOKE ALL ON SEQUENCE sansu.overdue_checked FROM PUBLIC;

-- It runs, at most every 10 seconds for the whole server, when a pupils' computer asks for its
-- work: each does so every minute all day, so no cron job is needed and it costs the ask one
-- sequence read. (The body is 007's but for the first lines.)
CREATE OR REPLACE FUNCTION sansu.my_work(account text, known bigint)
    RETURNS TABLE (version bigint, same boolean, id bigint, drill text, exercise text,
                   level text, times integer, first_day date, last_day date)
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    class_of integer;
    second bigint := extract(epoch FROM clock_timestamp())::bigint;
BEGIN
    IF (SELECT o.last_value FROM sansu.overdue_checked o) <= second - 10 THEN
        PERFORM setval('sansu.overdue_checked', second);
        PERFORM sansu.end_overdue();
    END IF;
    SELECT c.id, c.work_version * 1048576 + (current_date - date '2000-01-01')
      INTO class_of, version
      FROM sansu.classes c WHERE c.pupils_role = session_user::text;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    same := version = known;
    IF same THEN
        RETURN NEXT;
        RETURN;
    END IF;
    RETURN QUERY
    SELECT version, false, a.id, a.drill, a.exercise, a.level, a.times, a.first_day, a.last_day
      FROM sansu.assignments a
     WHERE a.class_id = class_of
       AND a.last_day >= current_date AND a.first_day <= current_date
       AND (cardinality(a.accounts) = 0 OR my_work.account = ANY (a.accounts))
     ORDER BY a.last_day, a.id
     LIMIT 100;
    IF NOT FOUND THEN
        RETURN NEXT;
    END IF;
END
$$;
