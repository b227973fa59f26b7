-- The regular expressions of the schema korva_ora, run after korva_ora.sql
-- (postgres_functions.cpp joins the two scripts).
-- Oracle's regular expressions ("Oracle Regular Expression Support") in
-- PostgreSQL's: a character as a literal of an expression.
CREATE OR REPLACE FUNCTION korva_ora.regexp_literal(c text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN c ~ '^[[:alnum:][:space:]]$' THEN c ELSE '\' || c END
$$
-- next
-- An Oracle pattern (POSIX ERE with \d \w \s \A \Z \z, non-greedy
-- quantifiers and back references) under a match parameter, as a pattern
-- of PostgreSQL's: the period matches a newline only under 'n', 'x'
-- drops blanks outside brackets, a backslash inside brackets is itself.
-- One pass over the characters, kept whole: its state (brackets, groups,
-- what the last element was) lives across every branch of the loop.
CREATE OR REPLACE FUNCTION korva_ora.regexp_pattern(p text, f text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    n integer := length(p);
    i integer := 1;
    c text;
    r text := '';
    dot_all boolean := position('n' IN coalesce(f, '')) > 0;
    blanks boolean := position('x' IN coalesce(f, '')) > 0;
    open integer := 0;
    groups integer := 0;
    first boolean;
    kind text;
    e integer;
    body text;
BEGIN
    IF p IS NULL THEN
        RETURN NULL;
    END IF;
    WHILE i <= n LOOP
        c := substr(p, i, 1);
        i := i + 1;
        IF blanks AND c ~ '^[ \t\n\r\f\v]$' THEN
            CONTINUE;
        END IF;
        IF c = '\' THEN
            IF i > n THEN
                r := r || '\\';
                CONTINUE;
            END IF;
            c := substr(p, i, 1);
            i := i + 1;
            IF c IN ('d', 'D', 'w', 'W', 's', 'S', 'A') THEN
                r := r || '\' || c;
            ELSIF c = 'Z' THEN
                r := r || '(?=\n?\Z)';
            ELSIF c = 'z' THEN
                r := r || '\Z';
            ELSIF c ~ '^[1-9]$' THEN
                IF c::integer > groups - open THEN
                    PERFORM korva_ora.raise('ORA-12727: invalid back reference in regular expression');
                END IF;
                r := r || '\' || c;
            ELSE
                r := r || korva_ora.regexp_literal(c);
            END IF;
        ELSIF c = '.' THEN
            r := r || CASE WHEN dot_all THEN '.' ELSE '[^\n]' END;
        ELSIF c = '[' THEN
            r := r || '[';
            IF substr(p, i, 1) = '^' THEN
                r := r || '^';
                i := i + 1;
            END IF;
            first := true;
            LOOP
                IF i > n THEN
                    PERFORM korva_ora.raise('ORA-12726: unmatched bracket in regular expression');
                END IF;
                c := substr(p, i, 1);
                i := i + 1;
                EXIT WHEN c = ']' AND NOT first;
                first := false;
                IF c = '[' AND substr(p, i, 1) IN (':', '=', '.') THEN
                    kind := substr(p, i, 1);
                    e := strpos(substr(p, i + 1), kind || ']');
                    IF e = 0 THEN
                        PERFORM korva_ora.raise('ORA-12726: unmatched bracket in regular expression');
                    END IF;
                    body := substr(p, i + 1, e - 1);
                    i := i + e + 2;
                    IF kind = ':' THEN
                        IF body NOT IN ('alpha', 'digit', 'alnum', 'upper', 'lower', 'space',
                                        'punct', 'print', 'graph', 'cntrl', 'xdigit', 'blank') THEN
                            PERFORM korva_ora.raise('ORA-12729: invalid character class in regular expression');
                        END IF;
                        r := r || '[:' || body || ':]';
                    ELSIF length(body) = 1 THEN
                        r := r || korva_ora.regexp_literal(body);
                    ELSIF kind = '=' THEN
                        PERFORM korva_ora.raise('ORA-12730: invalid equivalence class in regular expression');
                    ELSE
                        PERFORM korva_ora.raise('ORA-12731: invalid collation class in regular expression');
                    END IF;
                ELSIF c = '-' THEN
                    r := r || c;
                ELSE
                    r := r || korva_ora.regexp_literal(c);
                END IF;
            END LOOP;
            r := r || ']';
        ELSIF c = '(' THEN
            IF substr(p, i, 1) = '?' THEN
                PERFORM korva_ora.raise('ORA-12725: unmatched parentheses in regular expression');
            END IF;
            open := open + 1;
            groups := groups + 1;
            r := r || c;
        ELSIF c = ')' THEN
            IF open = 0 THEN
                PERFORM korva_ora.raise('ORA-12725: unmatched parentheses in regular expression');
            END IF;
            open := open - 1;
            r := r || c;
        ELSIF c = '{' THEN
            e := strpos(substr(p, i), '}');
            body := CASE WHEN e > 0 THEN substr(p, i, e - 1) END;
            IF body ~ '^[0-9]{1,9}(,[0-9]{0,9})?$' THEN
                IF body ~ ',[0-9]+$'
                   AND split_part(body, ',', 1)::integer > split_part(body, ',', 2)::integer THEN
                    PERFORM korva_ora.raise('ORA-12732: invalid interval value in regular expression');
                END IF;
                r := r || '{' || body || '}';
                i := i + e;
            ELSE
                r := r || '\{';
            END IF;
        ELSE
            r := r || c;
        END IF;
    END LOOP;
    IF open <> 0 THEN
        PERFORM korva_ora.raise('ORA-12725: unmatched parentheses in regular expression');
    END IF;
    RETURN r;
END $$
-- next
-- The match parameter as PostgreSQL's flags: 'i' or 'c' (the last one
-- given wins), 'm' as 'w' (^ and $ at every line); 'n' and 'x' are the
-- pattern's. Another letter is ORA-01760.
CREATE OR REPLACE FUNCTION korva_ora.regexp_flags(f text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF f !~ '^[icnmx]*$' THEN
        PERFORM korva_ora.raise('ORA-01760: illegal argument for function');
    END IF;
    RETURN coalesce(substring(f FROM '([ic])[^ic]*$'), 'c')
           || CASE WHEN position('m' IN coalesce(f, '')) > 0 THEN 'w' ELSE '' END;
END $$
-- next
-- A position, occurrence or option of a regular expression function, from
-- `low` to `high`; else ORA-01428.
CREATE OR REPLACE FUNCTION korva_ora.regexp_argument(n numeric, low integer, high integer)
RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN trunc(n) < low OR trunc(n) > high THEN korva_ora.out_of_range(n)::integer
                ELSE trunc(n)::integer END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.regexp_like(s text, p text, f text DEFAULT NULL)
RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT regexp_like(s, korva_ora.regexp_pattern(p, f), korva_ora.regexp_flags(f))
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.regexp_count(s text, p text, pos numeric DEFAULT 1,
                                                  f text DEFAULT NULL) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s IS NULL OR p IS NULL OR pos IS NULL THEN NULL
                WHEN korva_ora.regexp_argument(pos, 1, 2147483647) > length(s) THEN 0
                ELSE regexp_count(s, korva_ora.regexp_pattern(p, f), trunc(pos)::integer,
                                  korva_ora.regexp_flags(f)) END
$$
-- next
-- REGEXP_INSTR: where the occurrence (or its subexpression) starts, or
-- the character after it under return option 1; 0 for none.
CREATE OR REPLACE FUNCTION korva_ora.regexp_instr(s text, p text, pos numeric DEFAULT 1,
                                                  occ numeric DEFAULT 1, ret numeric DEFAULT 0,
                                                  f text DEFAULT NULL, sub numeric DEFAULT 0)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s IS NULL OR p IS NULL OR pos IS NULL OR occ IS NULL OR ret IS NULL
                     OR sub IS NULL THEN NULL
                WHEN korva_ora.regexp_argument(pos, 1, 2147483647) > length(s)
                     OR korva_ora.regexp_argument(occ, 1, 2147483647) < 0
                     OR korva_ora.regexp_argument(ret, 0, 1) < 0
                     OR korva_ora.regexp_argument(sub, 0, 9) < 0 THEN 0
                ELSE regexp_instr(s, korva_ora.regexp_pattern(p, f), trunc(pos)::integer,
                                  trunc(occ)::integer, trunc(ret)::integer,
                                  korva_ora.regexp_flags(f), trunc(sub)::integer) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.regexp_substr(s text, p text, pos numeric DEFAULT 1,
                                                   occ numeric DEFAULT 1, f text DEFAULT NULL,
                                                   sub numeric DEFAULT 0) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s IS NULL OR p IS NULL OR pos IS NULL OR occ IS NULL OR sub IS NULL THEN NULL
                WHEN korva_ora.regexp_argument(pos, 1, 2147483647) > length(s)
                     OR korva_ora.regexp_argument(occ, 1, 2147483647) < 0
                     OR korva_ora.regexp_argument(sub, 0, 9) < 0 THEN NULL
                ELSE nullif(regexp_substr(s, korva_ora.regexp_pattern(p, f), trunc(pos)::integer,
                                          trunc(occ)::integer, korva_ora.regexp_flags(f),
                                          trunc(sub)::integer), '') END
$$
-- next
-- A replacement of Oracle's as PostgreSQL's: \1 to \9 and \\ stay, any
-- other backslash is itself.
CREATE OR REPLACE FUNCTION korva_ora.regexp_replacement(r text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    i integer := 1;
    c text;
    out text := '';
BEGIN
    WHILE i <= length(r) LOOP
        c := substr(r, i, 1);
        IF c = '\' AND substr(r, i + 1, 1) ~ '^[1-9\\]$' THEN
            out := out || substr(r, i, 2);
            i := i + 2;
        ELSE
            out := out || CASE WHEN c = '\' THEN '\\' ELSE c END;
            i := i + 1;
        END IF;
    END LOOP;
    RETURN out;
END $$
-- next
-- REGEXP_REPLACE: every occurrence (0) or the n-th; a NULL pattern gives
-- the text itself, a NULL replacement removes what matches.
CREATE OR REPLACE FUNCTION korva_ora.regexp_replace(s text, p text, r text DEFAULT NULL,
                                                    pos numeric DEFAULT 1, occ numeric DEFAULT 0,
                                                    f text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s IS NULL THEN NULL
                WHEN p IS NULL THEN s
                WHEN pos IS NULL OR occ IS NULL THEN NULL
                WHEN korva_ora.regexp_argument(pos, 1, 2147483647) > length(s)
                     OR korva_ora.regexp_argument(occ, 0, 2147483647) < 0 THEN s
                ELSE nullif(regexp_replace(s, korva_ora.regexp_pattern(p, f),
                                           korva_ora.regexp_replacement(coalesce(r, '')),
                                           trunc(pos)::integer, trunc(occ)::integer,
                                           korva_ora.regexp_flags(f)), '') END
$$
