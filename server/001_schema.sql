-- The class server's first layout: classes, and the results and problems their pupils'
-- computers send. Ids are made on the pupil's computer, so a batch sent twice is stored once.
-- Who may add and read what is said per class by scripts/class-server (row-level security).
CREATE SCHEMA IF NOT EXISTS sansu;

CREATE TABLE IF NOT EXISTS sansu.classes (
    id serial PRIMARY KEY,
    name text NOT NULL UNIQUE,
    pupils_role text NOT NULL UNIQUE,
    created timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS sansu.results (
    id uuid PRIMARY KEY,                 -- made on the pupil's computer
    class_id integer NOT NULL REFERENCES sansu.classes (id),
    account text NOT NULL,               -- the computer account it was played under
    name text NOT NULL,                  -- the name typed on the sheet
    at timestamptz NOT NULL,
    drill text NOT NULL,                 -- the drill's window: Form4 …
    title text NOT NULL,
    exercise text NOT NULL,
    level text NOT NULL,
    score integer NOT NULL,
    full_score integer NOT NULL,
    seconds integer NOT NULL,
    received timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS results_by_class ON sansu.results (class_id, at);
CREATE INDEX IF NOT EXISTS results_by_account ON sansu.results (class_id, account, drill, at);

CREATE TABLE IF NOT EXISTS sansu.problems (
    result_id uuid NOT NULL REFERENCES sansu.results (id) ON DELETE CASCADE,
    position integer NOT NULL,
    class_id integer NOT NULL REFERENCES sansu.classes (id),
    key text NOT NULL,
    typed text NOT NULL,
    answer text NOT NULL,
    verdict smallint NOT NULL CHECK (verdict IN (0, 1, 2)), -- right, wrong, empty
    PRIMARY KEY (result_id, position)
);
CREATE INDEX IF NOT EXISTS problems_by_class_key ON sansu.problems (class_id, key);

-- Nothing is visible or writable but through a class's own policies.
ALTER TABLE sansu.results ENABLE ROW LEVEL SECURITY;
ALTER TABLE sansu.problems ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON SCHEMA sansu FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA sansu FROM PUBLIC;
