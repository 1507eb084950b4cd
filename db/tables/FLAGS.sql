-- ORDEM 1 is the order-saving lock: ANDA_GRAVACAO_PEDORC_HIST reads "LIBERADO" or the holder's text, and
-- ESTACAO_GRAVACAO_PEDORC names the holder's row of FLAGS_ESTACOES, which the holder keeps locked while it
-- holds the lock (so a waiter can tell a live holder from one whose connection is gone).
CREATE TABLE FLAGS (
  ORDEM                     INTEGER NOT NULL,
  ANDA_GRAVACAO_PEDORC_HIST VARCHAR(100),
  ESTACAO_GRAVACAO_PEDORC   INTEGER,
  CONSTRAINT PK_FLAGS PRIMARY KEY (ORDEM)
);
