-- Structure: the quantity of a purchase line keeps four places, as the purchase screen takes it, so that
-- what a purchase posts to stock and what its change or deletion reverses are the same quantity. Every
-- stored quantity fits (eighteen digits leave fourteen before the places, two wider than before).
ALTER TABLE COM_ITENS ALTER COLUMN QTDE TYPE NUMERIC(18,4);
