-- Oracle semantics on PostgreSQL: the functions of the schema korva_ora that
-- the PostgreSQL printer calls. Every function is created or replaced, so
-- running the script again upgrades a server. Errors carry Oracle's text.
CREATE SCHEMA IF NOT EXISTS korva_ora
-- next
CREATE OR REPLACE FUNCTION korva_ora.raise(message text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING MESSAGE = message, ERRCODE = 'P0001';
END $$
-- next
-- For a condition that must fail: raises, else would be true.
CREATE OR REPLACE FUNCTION korva_ora.raise_true(message text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING MESSAGE = message, ERRCODE = 'P0001';
END $$
-- next
-- raise() as a value of the type of `kind`, for an expression that must fail.
-- STABLE, so that a SQL function calling it stays inlinable, and never
-- evaluated while a statement is planned (as an IMMUTABLE one would be).
CREATE OR REPLACE FUNCTION korva_ora.fail(message text, kind anyelement) RETURNS anyelement
LANGUAGE plpgsql STABLE AS $$
BEGIN
    PERFORM korva_ora.raise(message);
    RETURN kind;
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.decimal_char() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT substr(coalesce(nullif(current_setting('korva.nls_numeric_characters', true), ''),
                           '.,'), 1, 1)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.group_char() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT substr(coalesce(nullif(current_setting('korva.nls_numeric_characters', true), ''),
                           '.,') || ',', 2, 1)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.date_format() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('korva.nls_date_format', true), ''), 'DD-MON-RR')
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.session_user() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('korva.user', true), ''), upper(session_user::text))
$$
-- next
-- The key that marks this session's rows of a global temporary table (see
-- the PostgreSQL printer): made on first use and kept in the setting
-- korva.session_key for the rest of the session. It is the server
-- process's id and its start time in microseconds since 1970, which no
-- later session has (a random UUID instead of the time when the server
-- does not tell it).
CREATE OR REPLACE FUNCTION korva_ora.session_key() RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    k text := current_setting('korva.session_key', true);
BEGIN
    IF k IS NULL OR k = '' THEN
        k := pg_backend_pid()::text || '.'
             || coalesce((SELECT korva_ora.session_started(backend_start)
                            FROM pg_stat_activity WHERE pid = pg_backend_pid()),
                         gen_random_uuid()::text);
        PERFORM set_config('korva.session_key', k, false);
    END IF;
    RETURN k;
END $$
-- next
-- A server process's start time as the second part of its sessions' keys.
CREATE OR REPLACE FUNCTION korva_ora.session_started(t timestamptz) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (extract(epoch FROM t) * 1000000)::bigint::text
$$
-- next
-- Removes the rows of every global temporary table (each table
-- NAME__SESSION_ROWS) whose session ended: the key's server process is
-- gone, or another process has its id now (its start time differs). A key
-- whose process id lives is kept when the start time cannot be compared
-- (another login's process, whose start time only a privileged user reads;
-- a key with a UUID). The data layer calls it when a connection opens, so
-- a killed session's rows go when the next session begins. One session at
-- a time removes; another that finds the lock taken goes on without. Each
-- DELETE reads the server's processes after its snapshot was taken, so a
-- row it sees was written by a process that either still runs then or
-- ended.
CREATE OR REPLACE FUNCTION korva_ora.remove_ended_sessions() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    t regclass;
BEGIN
    IF NOT pg_try_advisory_xact_lock(7263002) THEN
        RETURN;
    END IF;
    FOR t IN SELECT c.oid::regclass
               FROM pg_class c
               JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'KORVA_SESSION'
                                  AND NOT a.attisdropped
              WHERE c.relkind = 'r' AND c.relname LIKE '%\_\_SESSION\_ROWS' LOOP
        PERFORM pg_stat_clear_snapshot();
        EXECUTE format($f$
            DELETE FROM %s r
             WHERE r."KORVA_SESSION" ~ '^[0-9]+[.]'
               AND NOT EXISTS (
                   SELECT 1 FROM pg_stat_activity p
                    WHERE p.pid::text = split_part(r."KORVA_SESSION", '.', 1)
                      AND (p.backend_start IS NULL
                           OR split_part(r."KORVA_SESSION", '.', 2) !~ '^[0-9]+$'
                           OR split_part(r."KORVA_SESSION", '.', 2)
                              = korva_ora.session_started(p.backend_start)))$f$, t);
    END LOOP;
EXCEPTION WHEN insufficient_privilege OR read_only_sql_transaction THEN
    -- a login that may not delete them, or a standby: another session will
    RETURN;
END $$
-- next
-- Text to number as Oracle converts implicitly: blanks around, an optional
-- sign, digits with the session's decimal character, an optional exponent.
CREATE OR REPLACE FUNCTION korva_ora.to_number(s text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    t text := btrim(s, E' \t\n\r');
    d text := korva_ora.decimal_char();
BEGIN
    IF s IS NULL THEN
        RETURN NULL;
    END IF;
    IF d <> '.' THEN
        IF position('.' IN t) > 0 THEN
            PERFORM korva_ora.raise('ORA-01722: invalid number');
        END IF;
        t := replace(t, d, '.');
    END IF;
    IF t !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
        PERFORM korva_ora.raise('ORA-01722: invalid number');
    END IF;
    RETURN t::numeric;
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT n $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_number(d timestamp) RETURNS numeric
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva_ora.raise('ORA-00932: inconsistent datatypes: expected NUMBER got DATE');
    RETURN NULL;
END $$
-- next
-- A number model of 0, 9, the group and decimal marks and FM: those
-- elements mean the same here as in Oracle.
CREATE OR REPLACE FUNCTION korva_ora.check_number_model(f text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF f IS NOT NULL AND upper(f) !~ '^(FM)?[09,.DG]+$' THEN
        PERFORM korva_ora.raise('ORA-01481: invalid number format model');
    END IF;
END $$
-- next
-- The two-argument forms became these, with the decimal and group
-- characters of NLS_NUMERIC_CHARACTERS (default: the session's).
DROP FUNCTION IF EXISTS korva_ora.to_number(text, text)
-- next
DROP FUNCTION IF EXISTS korva_ora.to_char(numeric, text)
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_number(s text, f text, chars text DEFAULT NULL)
RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    t text := btrim(s);
    m text := upper(f);
    d text := coalesce(substr(chars, 1, 1), korva_ora.decimal_char());
    g text := coalesce(substr(chars, 2, 1), korva_ora.group_char());
BEGIN
    IF s IS NULL OR f IS NULL THEN
        RETURN NULL;
    END IF;
    PERFORM korva_ora.check_number_model(f);
    IF position('G' IN m) > 0 THEN
        t := replace(t, g, '');
    END IF;
    IF position(',' IN m) > 0 THEN
        t := replace(t, ',', '');
    END IF;
    IF position('D' IN m) > 0 THEN
        t := replace(t, d, '.');
    END IF;
    IF t !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$' THEN
        PERFORM korva_ora.raise('ORA-01722: invalid number');
    END IF;
    RETURN t::numeric;
END $$
-- next
-- A number as Oracle writes it without a model: no trailing zeros, no zero
-- before the decimal character. A whole number is its digits, which
-- PostgreSQL writes alike without the expression and the session's
-- setting the others need.
CREATE OR REPLACE FUNCTION korva_ora.to_char(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN n = trunc(n) THEN trunc(n)::text
                ELSE replace(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '.',
                             korva_ora.decimal_char()) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_char(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT s $$
-- next
-- An Oracle date model in PostgreSQL's terms (the same elements, RR as YY).
-- Oracle's FM switches fill mode on (or off) for the rest of the model,
-- PostgreSQL's for the one element it prefixes.
CREATE OR REPLACE FUNCTION korva_ora.date_model(f text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    rest text := f;
    out text := '';
    token text;
    fill boolean := false;
BEGIN
    WHILE rest <> '' LOOP
        IF left(rest, 1) = '"' THEN
            token := substring(rest FROM '^"[^"]*"?');
            out := out || token;
        ELSE
            token := substring(upper(rest) FROM
                '^(SYYYY|YYYY|RRRR|YYY|YY|RR|Y|MONTH|MON|MM|DDD|DD|DAY|DY|D|HH24|HH12|HH|MI|SSSSS|SS|AM|PM|A\.M\.|P\.M\.|FM|FX|Q|WW|IW|W|J|TH|[-/,.;: ]+)');
            IF token IS NULL THEN
                PERFORM korva_ora.raise('ORA-01821: date format not recognized');
            END IF;
            IF upper(token) = 'FM' THEN
                fill := NOT fill;
            ELSIF fill AND upper(token) NOT IN ('FX', 'TH') AND token !~ '^[-/,.;: ]+$' THEN
                out := out || 'FM';
            END IF;
            -- Names keep the case the model writes them in (Mon, MONTH).
            out := out || CASE upper(token) WHEN 'FM' THEN ''
                WHEN 'RR' THEN 'YY' WHEN 'RRRR' THEN 'YYYY'
                WHEN 'MONTH' THEN substr(rest, 1, 5) WHEN 'MON' THEN substr(rest, 1, 3)
                WHEN 'DAY' THEN substr(rest, 1, 3) WHEN 'DY' THEN substr(rest, 1, 2)
                ELSE token END;
        END IF;
        rest := substr(rest, length(token) + 1);
    END LOOP;
    RETURN out;
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_char(d timestamp, f text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT nullif(to_char(d, korva_ora.date_model(f)), '')
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT korva_ora.to_char(d, korva_ora.date_format())
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_char(n numeric, f text, chars text DEFAULT NULL)
RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN upper(f) !~ '^(FM)?[09,.DG]+$'
        THEN korva_ora.fail('ORA-01481: invalid number format model', f)
        -- A number past the model's digits (once rounded to its decimals)
        -- fills the model's width and one more for the sign with '#'. The
        -- counts are constants for a constant model, so to_char runs once.
        WHEN abs(round(n, length(regexp_replace(coalesce(substring(upper(f) FROM '[.D](.*)$'), ''),
                                                '[^09]', '', 'g'))))
             >= 10::numeric ^ length(regexp_replace(substring(upper(f) FROM '^[^.D]*'), '[^09]', '', 'g'))
        THEN repeat('#', length(regexp_replace(upper(f), '^FM', '')) + 1)
        WHEN upper(f) ~ '[DG]'
        THEN nullif(translate(to_char(n, f), '.,',
                              coalesce(chars, korva_ora.decimal_char() || korva_ora.group_char())), '')
        ELSE nullif(to_char(n, f), '')
    END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_char(s text, f text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT s $$
-- next
-- A date takes no numeric characters.
CREATE OR REPLACE FUNCTION korva_ora.to_char(d timestamp, f text, chars text) RETURNS text
LANGUAGE sql AS $$
    SELECT korva_ora.fail('ORA-12702: invalid NLS parameter string used in SQL function', NULL::text)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_char(s text, f text, chars text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT s $$
-- next
-- Text to date by an Oracle model. The session's time zone must not shift
-- the wall-clock time read, hence UTC inside.
CREATE OR REPLACE FUNCTION korva_ora.to_date(s text, f text) RETURNS timestamp(0)
LANGUAGE plpgsql STABLE SET timezone = 'UTC' AS $$
BEGIN
    IF s IS NULL OR f IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN to_timestamp(btrim(s), korva_ora.date_model(f))::timestamp(0);
EXCEPTION
    WHEN datetime_field_overflow THEN
        PERFORM korva_ora.raise('ORA-01847: day of month must be between 1 and last day of month');
    WHEN invalid_datetime_format THEN
        PERFORM korva_ora.raise('ORA-01861: literal does not match format string');
END $$
-- next
-- Implicit conversion: the session's format; text in the stored form
-- YYYY-MM-DD HH:MM:SS (how the data layer binds dates) is that date.
CREATE OR REPLACE FUNCTION korva_ora.to_date(s text) RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT korva_ora.to_date(s, CASE WHEN s ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$'
                                     THEN 'YYYY-MM-DD HH24:MI:SS' ELSE korva_ora.date_format() END)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_date(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT d::timestamp(0) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.to_date(n numeric) RETURNS timestamp(0)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva_ora.raise('ORA-00932: inconsistent datatypes: expected DATE got NUMBER');
    RETURN NULL;
END $$
-- next
-- Comparison of values whose types are known only when the statement runs:
-- -1, 0 or 1, with Oracle's conversions (a text against a number is read as
-- a number, against a date as a date).
CREATE OR REPLACE FUNCTION korva_ora.cmp(a numeric, b numeric) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT sign(a - b)::integer $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cmp(a text, b text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL
                WHEN a < b COLLATE "C" THEN -1 WHEN a > b COLLATE "C" THEN 1 ELSE 0 END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cmp(a timestamp, b timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN a < b THEN -1 WHEN a > b THEN 1 WHEN a = b THEN 0 END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cmp(a numeric, b text) RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT korva_ora.cmp(a, korva_ora.to_number(b)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cmp(a text, b numeric) RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT korva_ora.cmp(korva_ora.to_number(a), b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cmp(a timestamp, b text) RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT korva_ora.cmp(a, korva_ora.to_date(b)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cmp(a text, b timestamp) RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT korva_ora.cmp(korva_ora.to_date(a), b) $$
-- next
-- Date arithmetic: days as numbers, results to the second.
CREATE OR REPLACE FUNCTION korva_ora.add_days(d timestamp, n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$
    SELECT (d + round(n * 86400) * interval '1 second')::timestamp(0)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.days_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT trim_scale(round(extract(epoch FROM a - b) / 86400, 38))
$$
-- next
-- Arithmetic of two values whose types are known only when it runs.
CREATE OR REPLACE FUNCTION korva_ora.add(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.add(a text, b text) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT korva_ora.to_number(a) + korva_ora.to_number(b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.add(a timestamp, b numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT korva_ora.add_days(a, b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sub(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sub(a text, b text) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT korva_ora.to_number(a) - korva_ora.to_number(b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sub(a timestamp, b numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT korva_ora.add_days(a, -b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sub(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korva_ora.days_between(a, b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.mul(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT a * b $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.mul(a text, b text) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT korva_ora.to_number(a) * korva_ora.to_number(b) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.div(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT a / b $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.div(a text, b text) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT korva_ora.to_number(a) / korva_ora.to_number(b) $$
-- next
-- MOD(a, 0) is a.
CREATE OR REPLACE FUNCTION korva_ora.mod(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.length(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT length(s)::numeric $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.substr(s text, p numeric, l numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN s IS NULL OR p IS NULL OR l IS NULL OR trunc(l) < 1 THEN NULL
        WHEN trunc(p) < 0 AND -trunc(p) > length(s) THEN NULL
        ELSE nullif(substr(s, (CASE WHEN trunc(p) = 0 THEN 1
                                    WHEN trunc(p) < 0 THEN length(s) + trunc(p) + 1
                                    ELSE trunc(p) END)::integer,
                           least(trunc(l), 2147483647)::integer), '')
    END
$$
-- next
-- SUBSTR: position 0 is 1, a negative position counts from the end, a
-- length below 1 gives NULL; '' is NULL.
CREATE OR REPLACE FUNCTION korva_ora.substr(s text, p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT korva_ora.substr(s, p, length(s)::numeric)
$$
-- next
-- INSTR(s, sub[, position[, occurrence]]): a negative position searches
-- backwards from that many characters before the end.
CREATE OR REPLACE FUNCTION korva_ora.instr(s text, sub text, p numeric DEFAULT 1,
                                           occurrence numeric DEFAULT 1) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    pos integer := trunc(p);
    n integer := trunc(occurrence);
    found integer := 0;
    i integer;
BEGIN
    IF s IS NULL OR sub IS NULL OR p IS NULL OR occurrence IS NULL THEN
        RETURN NULL;
    END IF;
    IF pos = 0 THEN
        RETURN 0;
    END IF;
    IF n < 1 THEN
        PERFORM korva_ora.raise('ORA-01428: argument ''' || occurrence::text
                                || ''' is out of range');
    END IF;
    IF pos > 0 THEN
        i := pos;
        WHILE i <= length(s) - length(sub) + 1 LOOP
            IF substr(s, i, length(sub)) = sub THEN
                found := found + 1;
                IF found = n THEN
                    RETURN i;
                END IF;
            END IF;
            i := i + 1;
        END LOOP;
    ELSE
        i := least(length(s) + pos + 1, length(s) - length(sub) + 1);
        WHILE i >= 1 LOOP
            IF substr(s, i, length(sub)) = sub THEN
                found := found + 1;
                IF found = n THEN
                    RETURN i;
                END IF;
            END IF;
            i := i - 1;
        END LOOP;
    END IF;
    RETURN 0;
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.lpad(s text, n numeric, pad text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(lpad(s, trunc(n)::integer, pad), '') $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.rpad(s text, n numeric, pad text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rpad(s, trunc(n)::integer, pad), '') $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.ltrim(s text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(ltrim(s, chars), '') $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.rtrim(s text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rtrim(s, chars), '') $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.trim(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(btrim(s, ' '), '') $$
-- next
-- REPLACE(s, NULL) is s; a NULL replacement removes what it finds.
CREATE OR REPLACE FUNCTION korva_ora.replace(s text, search text, repl text DEFAULT NULL)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT nullif(CASE WHEN search IS NULL THEN s
                       ELSE replace(s, search, coalesce(repl, '')) END, '')
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.month_end(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
    SELECT date_trunc('month', d) + interval '1 month' - interval '1 day'
$$
-- next
-- ADD_MONTHS: the last day of a month stays the last day; the time stays.
CREATE OR REPLACE FUNCTION korva_ora.add_months(d timestamp, n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$
    SELECT (CASE WHEN date_trunc('day', d) = korva_ora.month_end(d)
                 THEN korva_ora.month_end(d + trunc(n) * interval '1 month')
                      + (d - date_trunc('day', d))
                 ELSE d + trunc(n) * interval '1 month' END)::timestamp(0)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.last_day(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$
    SELECT (korva_ora.month_end(d) + (d - date_trunc('day', d)))::timestamp(0)
$$
-- next
-- MONTHS_BETWEEN: whole months when the days of month are equal or both
-- last days, else the difference with days (and time) over 31.
CREATE OR REPLACE FUNCTION korva_ora.months_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN extract(day FROM a) = extract(day FROM b)
             OR (date_trunc('day', a) = korva_ora.month_end(a)
                 AND date_trunc('day', b) = korva_ora.month_end(b))
        THEN ((extract(year FROM a) - extract(year FROM b)) * 12
              + extract(month FROM a) - extract(month FROM b))
        ELSE trim_scale(round((extract(year FROM a) - extract(year FROM b)) * 12
              + extract(month FROM a) - extract(month FROM b)
              + (extract(day FROM a) - extract(day FROM b)) / 31
              + (extract(epoch FROM a - date_trunc('day', a))
                 - extract(epoch FROM b - date_trunc('day', b))) / (31 * 86400), 38))
    END
$$
-- next
-- TRUNC and ROUND of a date to the unit of a model.
CREATE OR REPLACE FUNCTION korva_ora.date_unit(f text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    CASE upper(f)
        WHEN 'DD', 'DDD', 'J' THEN RETURN 'day';
        WHEN 'MM', 'MON', 'MONTH', 'RM' THEN RETURN 'month';
        WHEN 'YYYY', 'YYY', 'YY', 'Y', 'YEAR', 'SYYYY', 'SYEAR', 'RRRR', 'RR' THEN RETURN 'year';
        WHEN 'HH', 'HH12', 'HH24' THEN RETURN 'hour';
        WHEN 'MI' THEN RETURN 'minute';
        WHEN 'Q' THEN RETURN 'quarter';
        WHEN 'D', 'DY', 'DAY' THEN RETURN 'week';
        ELSE PERFORM korva_ora.raise('ORA-01821: date format not recognized');
    END CASE;
    RETURN NULL;
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.trunc(d timestamp, f text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE korva_ora.date_unit(f)
        -- weeks start on Sunday
        WHEN 'week' THEN date_trunc('day', d) - extract(dow FROM d)::integer * interval '1 day'
        ELSE date_trunc(korva_ora.date_unit(f), d) END::timestamp(0)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.round(d timestamp, f text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE korva_ora.date_unit(f)
        WHEN 'day' THEN date_trunc('day', d + interval '12 hours')
        WHEN 'hour' THEN date_trunc('hour', d + interval '30 minutes')
        WHEN 'minute' THEN date_trunc('minute', d + interval '30 seconds')
        WHEN 'month' THEN date_trunc('month', d)
                          + (extract(day FROM d) >= 16)::integer * interval '1 month'
        WHEN 'year' THEN date_trunc('year', d) + (extract(month FROM d) >= 7)::integer
                                                 * interval '1 year'
        WHEN 'quarter' THEN date_trunc('quarter', d)
                            + (d >= date_trunc('quarter', d) + interval '1 month 15 days')::integer
                              * interval '3 months'
        ELSE korva_ora.trunc(d + interval '3 days 12 hours', 'D') END::timestamp(0)
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.out_of_range(n numeric) RETURNS numeric
LANGUAGE sql AS $$
    SELECT korva_ora.fail('ORA-01428: argument ''' || korva_ora.to_char(n) || ''' is out of range',
                          NULL::numeric)
$$
-- next
-- A double result as Oracle's NUMBER takes it (15 significant digits),
-- ORA-01426 past its range.
CREATE OR REPLACE FUNCTION korva_ora.from_double(x double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN x = 'NaN'::float8 OR abs(x) >= 1e126
                THEN korva_ora.fail('ORA-01426: numeric overflow', NULL::numeric)
                ELSE x::numeric END
$$
-- next
-- POWER: a whole exponent is exact; a negative base takes only whole
-- exponents, zero no negative one.
CREATE OR REPLACE FUNCTION korva_ora.power(b numeric, e numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    approx double precision;
BEGIN
    IF b IS NULL OR e IS NULL THEN
        RETURN NULL;
    END IF;
    IF (b < 0 AND e <> trunc(e)) OR (b = 0 AND e < 0) THEN
        RETURN korva_ora.out_of_range(b);
    END IF;
    BEGIN
        approx := power(b::float8, e::float8);
    EXCEPTION WHEN numeric_value_out_of_range THEN
        approx := 'Infinity';
    END;
    IF approx = 'Infinity'::float8 OR approx = '-Infinity'::float8 OR abs(approx) >= 1e126 THEN
        PERFORM korva_ora.raise('ORA-01426: numeric overflow');
    END IF;
    IF e = trunc(e) AND abs(e) <= 1000 AND abs(approx) > 1e-120 THEN
        RETURN trim_scale(round(power(b, e), 38));
    END IF;
    RETURN korva_ora.from_double(approx);
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sqrt(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n < 0 THEN korva_ora.out_of_range(n) ELSE korva_ora.from_double(sqrt(n::float8)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.exp(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n > 709 THEN korva_ora.fail('ORA-01426: numeric overflow', NULL::numeric)
                WHEN n < -700 THEN 0 ELSE korva_ora.from_double(exp(n::float8)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.ln(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN n <= 0 THEN korva_ora.out_of_range(n) ELSE korva_ora.from_double(ln(n::float8)) END
$$
-- next
-- LOG(base, x): the base positive and not 1, x positive.
CREATE OR REPLACE FUNCTION korva_ora.log(b numeric, x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN b <= 0 OR b = 1 THEN korva_ora.out_of_range(b)
                WHEN x <= 0 THEN korva_ora.out_of_range(x)
                ELSE korva_ora.from_double(ln(x::float8) / ln(b::float8)) END
$$
-- next
-- BITAND of the whole parts, two's complement in 64 bits (wider arguments
-- are refused).
CREATE OR REPLACE FUNCTION korva_ora.bitand(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN trunc(a) NOT BETWEEN -9223372036854775808 AND 9223372036854775807
                THEN korva_ora.out_of_range(a)
                WHEN trunc(b) NOT BETWEEN -9223372036854775808 AND 9223372036854775807
                THEN korva_ora.out_of_range(b)
                ELSE (trunc(a)::bigint & trunc(b)::bigint)::numeric END
$$
-- next
-- REMAINDER(a, b) = a - b * N, N the whole number nearest a / b (the even
-- one halfway).
CREATE OR REPLACE FUNCTION korva_ora.remainder(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN b = 0 THEN korva_ora.fail('ORA-01476: divisor is equal to zero', NULL::numeric)
                ELSE trim_scale(a - b * (CASE WHEN abs(a / b - trunc(a / b)) = 0.5
                                              THEN 2 * round(a / b / 2)
                                              ELSE round(a / b) END)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sin(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_ora.from_double(sin(n::float8)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cos(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_ora.from_double(cos(n::float8)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.tan(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_ora.from_double(tan(n::float8)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.asin(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(n) > 1 THEN korva_ora.out_of_range(n)
                ELSE korva_ora.from_double(asin(n::float8)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.acos(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(n) > 1 THEN korva_ora.out_of_range(n)
                ELSE korva_ora.from_double(acos(n::float8)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.atan(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_ora.from_double(atan(n::float8)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.atan2(y numeric, x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_ora.from_double(atan2(y::float8, x::float8)) $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.sinh(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(n) > 709 THEN korva_ora.fail('ORA-01426: numeric overflow', NULL::numeric)
                ELSE korva_ora.from_double(sinh(n::float8)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.cosh(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(n) > 709 THEN korva_ora.fail('ORA-01426: numeric overflow', NULL::numeric)
                ELSE korva_ora.from_double(cosh(n::float8)) END
$$
-- next
CREATE OR REPLACE FUNCTION korva_ora.tanh(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT korva_ora.from_double(tanh(n::float8)) $$
-- next
-- ASCII: the number the first character's UTF-8 bytes spell (the database
-- character set is Oracle's AL32UTF8).
CREATE OR REPLACE FUNCTION korva_ora.ascii(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT ('x' || lpad(encode(convert_to(left(s, 1), 'UTF8'), 'hex'), 8, '0'))::bit(32)::bigint::numeric
$$
-- next
-- CHR: the character whose UTF-8 bytes n spells; a number that spells no
-- single character (and 0) is refused.
CREATE OR REPLACE FUNCTION korva_ora.chr(n numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    v bigint;
    b bytea := ''::bytea;
    r text;
BEGIN
    IF n IS NULL THEN
        RETURN NULL;
    END IF;
    IF trunc(n) < 1 OR trunc(n) > 4294967295 THEN
        RETURN korva_ora.out_of_range(n)::text;
    END IF;
    v := trunc(n);
    WHILE v > 0 LOOP
        b := set_byte('\x00'::bytea, 0, (v % 256)::integer) || b;
        v := v / 256;
    END LOOP;
    BEGIN
        r := convert_from(b, 'UTF8');
    EXCEPTION WHEN character_not_in_repertoire THEN
        r := NULL;
    END;
    IF r IS NULL OR length(r) <> 1 THEN
        RETURN korva_ora.out_of_range(n)::text;
    END IF;
    RETURN r;
END $$
-- next
CREATE OR REPLACE FUNCTION korva_ora.initcap(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT initcap(s) $$
-- next
-- TRANSLATE: NULL when any argument is; '' is NULL.
CREATE OR REPLACE FUNCTION korva_ora.translate(s text, f text, t text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN t IS NULL THEN NULL ELSE nullif(translate(s, f, t), '') END
$$
