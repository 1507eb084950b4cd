#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The list of unfinished documents (TF_RecuperaDoc) without its window: the rows, the salesperson's
// authorisation, the question before recovering and the discard. The list form asks the password
// through the shared input dialog and hands it here; the session's user and branch are never switched.
namespace pellurix {

struct DocumentoARecuperar {
    int CODIGO = 0;
    QDateTime DATA_HORA_LOG;
    int vendedor = 0; // 0: none
    QString VEND; // salesperson code "-" name
    QString DOCUMENTO; // "PEDIDO", "ORCAMENTO" ...
    QString NR_DOC; // number of the saved document being altered
    QString APELIDO; // branch "-" nickname
    QString NOME; // client name, 25 characters
    QString VALOR;
    QString NOME_USUARIO_WINDOWS;
    QString NOME_MAQUINA;
};

// Journals of the kind (0 or 1: orders and quotes; 2: NF-e; 3: purchases) other than the one open on
// screen: the logged user's own first, then the others, each newest first.
QList<DocumentoARecuperar> Lista_Documentos_Recuperar(int tipoDocRecuperacao, int codigoRecuperacaoAtual);

// A row with a salesperson needs that salesperson's password, or a principal user's; `usuarioDaSenha` is
// the user the typed password names (nothing for a failed logon). Refusal by another user shows
// "Usuário não autorizado a ...". `acao` is "RECUPERAR" or "EXCLUIR".
bool Autoriza_Vendedor(const QString& acao, const DocumentoARecuperar& documento, std::optional<int> usuarioDaSenha);
// A row without salesperson written by another system user: refused for recovery and discard.
bool Sem_Vendedor_De_Outro_Usuario(const DocumentoARecuperar& documento);
// The question asked before recovering ("Seu documento ... será recuperado, prosseguir?...").
QString Pergunta_Recuperar(const DocumentoARecuperar& documento);
// Discards the journal in one unit of work with its audit line; false after the error box.
bool Exclui_Recuperacao(const DocumentoARecuperar& documento);

} // namespace pellurix
