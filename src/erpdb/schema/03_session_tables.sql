-- The tables a session shares with its host and keeps for itself: the
-- host's connection parameters and the scratch list the library fills
-- before a report (a key and its numbers, dates or texts). Each session sees
-- only the rows it inserted; another session's DELETE never touches them,
-- and they are gone when the session ends.

CREATE GLOBAL TEMPORARY TABLE korva.korva_session (
  name     VARCHAR2(100)  NOT NULL,
  c_value  VARCHAR2(4000),
  n_value  NUMBER
) ON COMMIT PRESERVE ROWS;

CREATE GLOBAL TEMPORARY TABLE KORVA.CLAUSULA_IN (
  CHAVE     NUMBER(10)     NOT NULL,
  NUMERO    NUMBER,
  DATA      DATE,
  CARACTER  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

CREATE INDEX KORVA.IX_KORVA_SESSION_NAME ON korva.korva_session (name);
CREATE INDEX KORVA.IX_CLAUSULA_IN_CHAVE ON KORVA.CLAUSULA_IN (CHAVE);
