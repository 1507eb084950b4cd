-- Structure: the moment a cancellation event of a note was sent, kept until its answer is stored, so that a note
-- whose answer never reached the database (the workstation or the server stopped meanwhile) is consulted by its key
-- and its cancellation recorded without waiting for the user to cancel it again. No rows: no event is pending.
ALTER TABLE VEN_NF ADD CANCELAMENTO_ENVIADO TIMESTAMP;
