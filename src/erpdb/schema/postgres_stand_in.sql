-- The ERP's packages on a PostgreSQL server, as functions in the schemas of
-- the tables they serve (KORVA.PKG_KORVA.GET_EMPRESA is the function
-- "KORVA"."PKG_KORVA__GET_EMPRESA", as the PostgreSQL printer names a
-- package routine), and the stand-in's own objects in korva_erpdb: the
-- version of the stand-in's schema and the role password digest. Package
-- state is the session's own: custom settings set for the session
-- (set_config(..., false)), which a rolled-back transaction takes back.
-- Statements are separated by lines holding only "-- next".
CREATE SCHEMA IF NOT EXISTS korva_erpdb
-- next
CREATE TABLE korva_erpdb.version (version integer NOT NULL)
-- next
CREATE TABLE korva_erpdb.role (
  role_name   text PRIMARY KEY,
  salt        bytea NOT NULL,
  iterations  integer NOT NULL,
  hash        bytea NOT NULL
)
-- next
-- The session's formats: dates DD/MM/YYYY HH24:MI:SS, the decimal comma.
CREATE OR REPLACE FUNCTION "KORVA"."SET_NLS_PARAMETERS"() RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('korva.nls_date_format', 'DD/MM/YYYY HH24:MI:SS', false),
           set_config('korva.nls_numeric_characters', ',.', false)
$$
-- next
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA__SET_EMPRESA"(empresa numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('korva.empresa', coalesce(empresa::text, ''), false)
$$
-- next
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA__GET_EMPRESA"() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('korva.empresa', true), '')::numeric
$$
-- next
-- 1 when the session's user may see the company, else 0.
CREATE OR REPLACE FUNCTION "KORVA"."PERMISSAO_EMPRESA"(codigo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM "KORVA"."USUARIO_EMPRESA" u
                              WHERE u."USUARIO" = korva_ora.session_user()
                                AND u."CODIGO_EMPRESA" = codigo)
                THEN 1 ELSE 0 END::numeric
$$
-- next
CREATE OR REPLACE FUNCTION korva_erpdb.with_object(message text, object text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN coalesce(object, '') = '' THEN message || '.'
                ELSE message || ' (' || replace(replace(object, '"', ''), '__', '.') || ').' END
$$
-- next
-- The user's text of an Oracle error message; others come back unchanged.
CREATE OR REPLACE FUNCTION "KORVA"."PKG_ERRO__MENSAGEM_ERRO"(texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m text[];
BEGIN
    IF texto IS NULL THEN
        RETURN NULL;
    END IF;
    m := regexp_match(texto, 'ORA-00001\y[^(]*(\(([^)]*)\))?');
    IF m IS NOT NULL THEN
        RETURN korva_erpdb.with_object(
            'Registro duplicado: já existe um registro com esta chave', m[2]);
    END IF;
    m := regexp_match(texto, 'ORA-02291\y[^(]*(\(([^)]*)\))?');
    IF m IS NOT NULL THEN
        RETURN korva_erpdb.with_object(
            'Registro relacionado não encontrado: informe um código cadastrado', m[2]);
    END IF;
    m := regexp_match(texto, 'ORA-02292\y[^(]*(\(([^)]*)\))?');
    IF m IS NOT NULL THEN
        RETURN korva_erpdb.with_object(
            'O registro não pode ser excluído ou alterado: existem registros que dependem dele',
            m[2]);
    END IF;
    m := regexp_match(texto, 'ORA-12899\y.*for column ("?[^"\s]+"?(\."?[^"\s]+"?)*)\s*'
                             '\(actual:\s*(\d+),\s*maximum:\s*(\d+)\)');
    IF m IS NOT NULL THEN
        RETURN format('Valor muito grande para o campo %s (informado: %s, máximo: %s caracteres).',
                      replace(replace(m[1], '"', ''), '__', '.'), m[3], m[4]);
    END IF;
    IF texto ~ 'ORA-12899\y' THEN
        RETURN 'Valor muito grande para o campo.';
    END IF;
    IF texto ~ 'ORA-01722\y' THEN
        RETURN 'Número inválido: o valor informado não é um número.';
    END IF;
    IF texto ~ 'ORA-01031\y' THEN
        RETURN 'Permissão insuficiente: o usuário não tem privilégio para esta operação.';
    END IF;
    m := regexp_match(texto, 'ORA-01400\y[^(]*(\(([^)]*)\))?');
    IF m IS NOT NULL THEN
        RETURN korva_erpdb.with_object('Campo obrigatório não informado', m[2]);
    END IF;
    IF texto ~ 'ORA-30006\y|ORA-00054\y' THEN
        RETURN E'Registro bloqueado por outro usuário.\nAguarde alguns instantes e tente novamente.';
    END IF;
    RETURN texto;
END $$
-- next
-- The faults that keep a company's unposted invoices (every company's for
-- 0) from being posted, one row each.
CREATE OR REPLACE FUNCTION korva_erpdb.posting_faults(empresa numeric)
RETURNS TABLE (codigo_empresa numeric, data timestamp(0), chave numeric, especie text,
               documento text, descricao_erro text)
LANGUAGE sql STABLE AS $$
    SELECT n."CODIGO_EMPRESA", n."DATA_EMISSAO", n."ID_NOTA_FISCAL", 'NF SAIDA',
           n."SERIE" || '-' || n."NUMERO_NOTA",
           'Categoria do pedido ' || cp."SEQUENCIAL_CATEGORIA_PEDIDO" || ' (' || cp."DESCRICAO"
           || ') sem objeto de custo: o lançamento de receita da nota fiscal ' || n."NUMERO_NOTA"
           || ' do pedido ' || p."SEQUENCIAL_PEDIDO" || ' não tem centro de custo para débito.'
      FROM "KORVA_MAT"."NOTA_SAIDA" n
      JOIN "KORVA_VEN"."PEDIDO" p ON p."SEQUENCIAL_PEDIDO" = n."SEQUENCIAL_PEDIDO"
      JOIN "KORVA_VEN"."CATEGORIA_PEDIDO" cp
        ON cp."SEQUENCIAL_CATEGORIA_PEDIDO" = p."SEQUENCIAL_CATEGORIA_PEDIDO"
     WHERE n."DATA_CONTABILIZACAO" IS NULL AND n."SITUACAO" IN ('N', 'A')
       AND (empresa <= 0 OR n."CODIGO_EMPRESA" = empresa)
       AND cp."CODIGO_OBJETO_CUSTO" IS NULL
    UNION ALL
    SELECT n."CODIGO_EMPRESA", n."DATA_EMISSAO", n."ID_NOTA_FISCAL", 'NF SAIDA',
           n."SERIE" || '-' || n."NUMERO_NOTA",
           'Nota fiscal ' || n."NUMERO_NOTA" || ' sem valor total: não há valor a lançar.'
      FROM "KORVA_MAT"."NOTA_SAIDA" n
     WHERE n."DATA_CONTABILIZACAO" IS NULL AND n."SITUACAO" IN ('N', 'A')
       AND (empresa <= 0 OR n."CODIGO_EMPRESA" = empresa)
       AND (n."VALOR_TOTAL" IS NULL OR n."VALOR_TOTAL" <= 0)
$$
-- next
-- Posts the unposted invoices of a company (every company's for 0 or none).
-- A fault fails the call with ORA-20100 and posts nothing.
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_CONTABIL__CTB_ONLINE"(empresa numeric DEFAULT 0)
RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    e numeric := coalesce(empresa, 0);
    faults integer;
    posted integer;
BEGIN
    SELECT count(*) INTO faults FROM korva_erpdb.posting_faults(e);
    IF faults > 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE =
            'ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: ' || faults
            || E' inconsistência(s) na contabilização online; nenhum documento foi contabilizado.\n'
            || 'ORA-06512: at "KORVA_FIS.PKG_CONTABIL", line 214';
    END IF;
    UPDATE "KORVA_MAT"."NOTA_SAIDA" SET "DATA_CONTABILIZACAO" = localtimestamp(0)
     WHERE "DATA_CONTABILIZACAO" IS NULL AND "SITUACAO" IN ('N', 'A')
       AND (e <= 0 OR "CODIGO_EMPRESA" = e);
    GET DIAGNOSTICS posted = ROW_COUNT;
    RETURN posted;
END $$
-- next
-- A failed posting's faults for the session's user. PostgreSQL takes back
-- what a failing call wrote, so the faults are read again here rather than
-- kept as pending rows by the call that failed: those of every company.
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA"()
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO"
           ("CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO")
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM korva_erpdb.posting_faults(0)
$$
-- next
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA"()
RETURNS void
LANGUAGE sql AS $$
    DELETE FROM "KORVA_FIS"."PENDENCIA_CONTABILIZACAO" WHERE "USUARIO" = korva_ora.session_user()
$$
