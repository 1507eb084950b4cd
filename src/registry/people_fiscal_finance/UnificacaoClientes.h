#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// Clients registered more than once under one CPF/CNPJ merged into the one who bought last: the sales,
// receivables and exchanges of the others move to him, each row keeping its first original client in
// COD_CLI_WORK_OLD, and the others are listed (CSV) and, on request, deleted. A run is one unit of work:
// a failure leaves the database as it was. A client other rows still refer to stays, with the reason.
namespace pellurix {

// Not empty and not one of the empty CPF/CNPJ masks.
bool Documento_Preenchido(const QString& documento);

struct ClienteNaoExcluido {
    qint64 codigo = 0;
    QString motivo;
};

struct ResultadoUnificacao {
    bool concluida = false; // committed; false: nothing written
    QStringList csv; // the clients to delete, as "CLIENTES_PARA_EXCLUIR" holds them
    QStringList log; // the statements run, each followed by ";"
    QStringList erros; // error text, statement + ";", empty line
    QList<qint64> marcados; // clients merged into another (and, with the check box, without movement)
    int excluidos = 0;
    QList<ClienteNaoExcluido> naoExcluidos;
};

// Status texts of the run as the window shows them, and the progress over the items of a step.
struct AndamentoUnificacao {
    std::function<void(const QString&)> status;
    std::function<void(int atual, int total)> progresso;
};

// "Listar" (excluir false) or "Listar e Excluir"; semMovimento: also the clients with a filled document
// and no sale or receivable.
ResultadoUnificacao Executa_Unificacao(bool semMovimento, bool excluir, const AndamentoUnificacao& andamento = {});

// Writes the CSV, the log and the error file into the folder with the day ("dd_mm_yyyy"); nothing but the
// error file after a failed run.
void Grava_Arquivos_Unificacao(const ResultadoUnificacao& resultado, const QString& pasta, const QDate& dia);

// "Processo Finalizado\n\r" + deleted + " Clientes Deletados\n\r" + failures + "Clientes com Erro ao Deletar".
QString Mensagem_Final_Unificacao(const ResultadoUnificacao& resultado);

} // namespace pellurix
