#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace pellurix {

// "Ano2024_Mes03_Dia07": the day folder of every dated log.
QString Pasta_Dia(const QDate& dia);

// Appends one line to the current operation log (sArquivoLogAtual): the user's miscellaneous log of the
// day under "LogPellu\Diversos\", until an order save opens its own log. An empty identifier writes the
// text alone; "|ID_ZIDODAD1|" is removed from the identifier. 1 when written; 0 when the line was dropped
// (an open order-save log with PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC not "S") or could not be written. A
// failed write is reported on the program's error output and never reaches the caller.
int Grava_Log_Diversos(const QString& identificador, const QString& texto);

// Lines of Grava_Log_Diversos, each an identifier and its text, written in one go: the same bytes as the calls
// one after the other, with the file opened once.
struct LinhaLog {
    QString identificador;
    QString texto;
};
int Grava_Log_Diversos(const QList<LinhaLog>& linhas);

// Whether PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC is "S": the order-save log's switch. An unreadable switch (or one
// asked while it is being read) counts as off. Read afresh at each call, except while a save holds it fixed.
bool Log_Pedido_Ligado();

// The order-save log's switch read once for a whole save: while one lives, the log writers take the value it
// read instead of asking the database again for each of the save's hundreds of lines. Scoped to one save (a
// fraction of a second), so a change made on another workstation is seen by the next save.
class Log_Pedido_Fixado {
public:
    Log_Pedido_Fixado();
    ~Log_Pedido_Fixado();
    Log_Pedido_Fixado(const Log_Pedido_Fixado&) = delete;
    Log_Pedido_Fixado& operator=(const Log_Pedido_Fixado&) = delete;
    bool ligado() const;

private:
    int m_anterior; // the fixed value this one covers (-1: none), given back at its end
};

// Creates or extends the file with the header of a new miscellaneous log (21 lines).
bool Grava_Cabecalho_Log(const QString& caminho);

// True when the file name of the path (after the last "\") begins "PED_" or "ORC_": an order-save log.
bool Log_Pedido_Aberto(const QString& caminho);

// Appends text to a file (mapped through the platform's paths), creating its folders. False on failure,
// which is reported on the program's error output.
bool Acrescenta_Texto_Arquivo(const QString& caminho, const QString& texto);

} // namespace pellurix
