INSERT INTO t VALUES ('a;b', "c;d", `e;f`);
SELECT 'it''s;'; SELECT 'x\';y'