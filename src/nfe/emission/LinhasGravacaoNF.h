#pragma once

#include "nfe/emission/GravacaoNF.h"

#include <QStringList>
#include <QVariant>

// The rows one attempt of the NF save writes in its unit of work, and what it finds on the way.
namespace pellurix::nfe {

// What an attempt leaves for the user, told after the commit (no box while the unit of work is open).
struct AvisosGravacaoNF {
    QStringList numerosOcupados;
    QString pedidoQueBaixouEstoque;
};

// The NF series (Nota_Fiscal-SerieNF) as its column holds it; null when it is no number.
QVariant Serie_NF();
// The key of the stored document the form was loaded from; 0 when none.
qint64 Chave_Guardada_NF(qint64 chave);
// An altered NF's rows, children before their parents.
void Exclui_Linhas_NF(qint64 chave, TDescTransacao& transacao);
// The number raised past the ones other workstations stored in the series meanwhile (each one noted).
void Numero_Livre_NF(ContextoGravacaoNF& c, AvisosGravacaoNF& avisos);
// The origin marked as turned into a fiscal document and, for a new NF, linked to it; the branch's last
// NF number.
void Marca_Origem_NF(ContextoGravacaoNF& c, TDescTransacao& transacao);
void Insere_VenBasic_NF(ContextoGravacaoNF& c, TDescTransacao& transacao);
void Insere_VenNF_NF(ContextoGravacaoNF& c, TDescTransacao& transacao);
// The items with their variant texts, and their stock moved (not when the order taken over did).
void Insere_Itens_NF(ContextoGravacaoNF& c, AvisosGravacaoNF& avisos, TDescTransacao& transacao);

} // namespace pellurix::nfe
