-- Keys moved past what is stored: the lines of a stock adjustment and its document number were the highest
-- stored value plus one, so two workstations saving at once could share a number (and a delete removes every
-- line of a number). Both now come from generators that start past the values the shop already holds.
CREATE SEQUENCE GEN_AJUST_EST_ORDEM;
CREATE SEQUENCE GEN_AJUST_EST_NUMERO;
SELECT GEN_ID(GEN_AJUST_EST_ORDEM, (SELECT COALESCE(MAX(ORDEM), 0) FROM AJUST_EST) - GEN_ID(GEN_AJUST_EST_ORDEM, 0))
  FROM RDB$DATABASE;
SELECT GEN_ID(GEN_AJUST_EST_NUMERO,
  (SELECT COALESCE(MAX(NUMERO_AJUSTE), 0) FROM AJUST_EST) - GEN_ID(GEN_AJUST_EST_NUMERO, 0)) FROM RDB$DATABASE;
