-- Structure: adds columns to existing tables (no data; the next step fills them for the rows already stored).
-- A settled receivable keeps the register day it was booked into: the cash statement counts it in that day
-- alone (one settled before this step counts in the LOJA register of shift 01 of its payment date).
ALTER TABLE DUP_REC ADD TURNO_CAIXA VARCHAR(5);
ALTER TABLE DUP_REC ADD DEPARTAMENTO_CAIXA VARCHAR(14);
ALTER TABLE DUP_REC ADD OPERADOR_CAIXA INTEGER;
-- A deposited post-dated cheque keeps the key of its deposit's bank credit, which cancelling the settlement
-- removes (and no other movement of the same number).
ALTER TABLE CHEQ_PRE ADD CHAVE_MOV_BANC INTEGER;
-- A coupon document keeps the serial number of the fiscal printer that issued its coupon, so a till cancels
-- its own last coupon's document and not another till's of the same number.
ALTER TABLE VEN_BASIC ADD SERIE_ECF VARCHAR(20);
-- A card instalment keeps its k, so a change that moves its sale date or administrator puts its deposit k
-- periods after the sale (and one that does not leaves it where it was).
ALTER TABLE LOTE_CART ADD PARCELA INTEGER;
