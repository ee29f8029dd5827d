-- ふくしゅう's work may keep to some of the 九九's 段 ("7のだん", "2〜5のだん"): the options a
-- teacher chooses from, by their ids, as the program's catalogue has them
-- (src/windows/windows.cpp; a test holds the two to each other). A session's results keep
-- the chosen 段 at the end of their settings ("20もん・3びょう・7のだん"), which stay text.
INSERT INTO sansu.option_ids (drill, choice, caption, id) VALUES
    ('frmReview', 'level', 'ぜんぶ', 'all'),
    ('frmReview', 'level', '1のだん', 'dan-1'),
    ('frmReview', 'level', '2のだん', 'dan-2'),
    ('frmReview', 'level', '3のだん', 'dan-3'),
    ('frmReview', 'level', '4のだん', 'dan-4'),
    ('frmReview', 'level', '5のだん', 'dan-5'),
    ('frmReview', 'level', '6のだん', 'dan-6'),
    ('frmReview', 'level', '7のだん', 'dan-7'),
    ('frmReview', 'level', '8のだん', 'dan-8'),
    ('frmReview', 'level', '9のだん', 'dan-9'),
    ('frmReview', 'level', '2〜5のだん', 'dan-2-5'),
    ('frmReview', 'level', '6〜9のだん', 'dan-6-9')
ON CONFLICT DO NOTHING;
