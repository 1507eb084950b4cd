-- Structure:
-- - a sales document counts the changes of its header (a save, a closing, a settlement, a cancellation, a
--   return), as a purchase counts its saves: a screen whose copy is older than the stored document, or an action
--   that read it before another workstation changed it, is refused instead of writing over what it did not see;
-- - the NF-e an order was taken over into is found by the order's key when a note of the sale is asked for (every
--   road that makes a note asks it), not by reading every NF-e.
ALTER TABLE VEN_BASIC ADD VERSAO INTEGER DEFAULT 0 NOT NULL;
CREATE INDEX IX_VEN_NF_PEDIDO_RECUPERADO ON VEN_NF (PEDIDO_RECUPERADO);
