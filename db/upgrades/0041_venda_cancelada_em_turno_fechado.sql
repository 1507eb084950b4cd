-- Structure: a sale cancelled once the shift it counts in was closed keeps counting there. Its cancellation marks it,
-- whatever its money (a sale paid by card, or altered to card, gives nothing back through the drawer), and the
-- cash statement reads that mark.
ALTER TABLE VEN_BASIC ADD CANCELADO_TURNO_FECHADO VARCHAR(1);
