-- A sheet's exercise and level are kept by their options' ids ("level-2"), no longer by the
-- captions a person may reword ("ﾚﾍﾞﾙ２"). The class's results and work written before become
-- ids; a computer of an earlier version that still sends captions has them turned into ids as
-- they arrive, so its results count toward the work as every other computer's do. The list
-- below is the program's catalogue of options (src/windows/windows.cpp); a test holds the two
-- to each other.
CREATE TABLE IF NOT EXISTS sansu.option_ids (
    drill text NOT NULL,
    choice text NOT NULL CHECK (choice IN ('exercise', 'level')),
    caption text NOT NULL,
    id text NOT NULL,
    PRIMARY KEY (drill, choice, caption)
);
REVOKE ALL ON sansu.option_ids FROM PUBLIC;
INSERT INTO sansu.option_ids (drill, choice, caption, id) VALUES
    ('Form2', 'exercise', 'たし算', 'add'),
    ('Form2', 'exercise', 'ひき算', 'sub'),
    ('Form2', 'exercise', 'かけ算', 'mul'),
    ('Form2', 'exercise', 'わり算', 'div'),
    ('Form3', 'exercise', '九九', 'table'),
    ('Form3', 'exercise', 'あなあき九九', 'missing'),
    ('Form3', 'level', 'ﾚﾍﾞﾙ１', 'level-1'),
    ('Form3', 'level', 'ﾚﾍﾞﾙ２', 'level-2'),
    ('Form4', 'level', 'ﾚﾍﾞﾙ１', 'level-1'),
    ('Form4', 'level', 'ﾚﾍﾞﾙ２', 'level-2'),
    ('Form4', 'level', 'ﾚﾍﾞﾙ３', 'level-3'),
    ('Form5', 'level', 'ﾚﾍﾞﾙ１', 'level-1'),
    ('Form5', 'level', 'ﾚﾍﾞﾙ２', 'level-2'),
    ('Form5', 'level', 'ﾚﾍﾞﾙ３', 'level-3'),
    ('Form6', 'exercise', 'たし算', 'add'),
    ('Form6', 'exercise', 'ひき算', 'sub'),
    ('Form6', 'level', 'ﾚﾍﾞﾙ１', 'level-1'),
    ('Form6', 'level', 'ﾚﾍﾞﾙ２', 'level-2'),
    ('Form6', 'level', 'ﾚﾍﾞﾙ３', 'level-3'),
    ('Form7', 'exercise', 'たしざん', 'add'),
    ('Form7', 'exercise', 'ひきざん', 'sub'),
    ('Form7', 'level', 'ﾚﾍﾞﾙ１', 'level-1'),
    ('Form7', 'level', 'ﾚﾍﾞﾙ２', 'level-2'),
    ('Form7', 'level', 'ﾚﾍﾞﾙ３', 'level-3'),
    ('Form8', 'exercise', 'たしざん九九', 'add-table'),
    ('Form8', 'exercise', '九九   けいさん', 'times'),
    ('Form8', 'level', 'ﾚﾍﾞﾙ１', 'level-1'),
    ('Form8', 'level', 'ﾚﾍﾞﾙ２', 'level-2'),
    ('Form8', 'level', 'ﾚﾍﾞﾙ３', 'level-3'),
    ('Form9', 'level', '１ 日', 'day'),
    ('Form9', 'level', '短い針', 'hour-hand'),
    ('Form9', 'level', '長い針', 'minute-hand'),
    ('frmReview', 'exercise', '九九', 'times'),
    ('frmReview', 'exercise', 'たしざん', 'sums'),
    ('frmReview', 'exercise', 'ひきざん', 'differences')
ON CONFLICT DO NOTHING;

-- A choice as its id: a caption, or a set of captions joined by "・" (the figure drill's set
-- of ten asked under several operations), becomes its ids joined by "+"; an id, a text of no
-- option (ふくしゅう's settings) and the empty text stay as they are. Ids are plain ASCII, so
-- the rows every new computer sends are passed without a look-up.
CREATE OR REPLACE FUNCTION sansu.option_id(drill text, choice text, given text) RETURNS text
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    ids text;
BEGIN
    IF given = '' OR given ~ '^[a-z0-9+-]*$' THEN
        RETURN given;
    END IF;
    SELECT string_agg(o.id, '+' ORDER BY p.n) INTO ids
      FROM regexp_split_to_table(given, '・') WITH ORDINALITY AS p (part, n)
      JOIN sansu.option_ids o
        ON o.drill = option_id.drill AND o.choice = option_id.choice AND o.caption = p.part
    HAVING count(*) = (SELECT count(*) FROM regexp_split_to_table(given, '・'));
    RETURN coalesce(ids, given);
END
$$;

CREATE OR REPLACE FUNCTION sansu.ids_for_captions() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    NEW.exercise := sansu.option_id(NEW.drill, 'exercise', NEW.exercise);
    NEW.level := sansu.option_id(NEW.drill, 'level', NEW.level);
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS results_option_ids ON sansu.results;
CREATE TRIGGER results_option_ids BEFORE INSERT ON sansu.results
    FOR EACH ROW EXECUTE FUNCTION sansu.ids_for_captions();
DROP TRIGGER IF EXISTS assignments_option_ids ON sansu.assignments;
CREATE TRIGGER assignments_option_ids BEFORE INSERT OR UPDATE OF drill, exercise, level
    ON sansu.assignments FOR EACH ROW EXECUTE FUNCTION sansu.ids_for_captions();

-- The rows of before. A result may fail a check added since it was stored (those checks were
-- added NOT VALID, and an UPDATE checks its row again): such a row keeps its caption, which
-- the program reads as the option's id all the same.
DO $$
DECLARE
    r record;
BEGIN
    BEGIN
        UPDATE sansu.results
           SET exercise = sansu.option_id(drill, 'exercise', exercise),
               level = sansu.option_id(drill, 'level', level)
         WHERE sansu.option_id(drill, 'exercise', exercise) <> exercise
            OR sansu.option_id(drill, 'level', level) <> level;
    EXCEPTION WHEN check_violation THEN
        FOR r IN SELECT ctid FROM sansu.results
                  WHERE sansu.option_id(drill, 'exercise', exercise) <> exercise
                     OR sansu.option_id(drill, 'level', level) <> level LOOP
            BEGIN
                UPDATE sansu.results
                   SET exercise = sansu.option_id(drill, 'exercise', exercise),
                       level = sansu.option_id(drill, 'level', level)
                 WHERE ctid = r.ctid;
            EXCEPTION WHEN check_violation THEN
                NULL;
            END;
        END LOOP;
    END;
END
$$;
UPDATE sansu.assignments
   SET exercise = sansu.option_id(drill, 'exercise', exercise),
       level = sansu.option_id(drill, 'level', level)
 WHERE sansu.option_id(drill, 'exercise', exercise) <> exercise
    OR sansu.option_id(drill, 'level', level) <> level;
