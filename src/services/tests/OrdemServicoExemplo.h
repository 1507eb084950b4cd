#pragma once

#include "platform/Relogio.h"
#include "services/DocumentoOS.h"

// A service order as the tests enter it: today at 10:00, seller 1, the consumer client, one part and a revision;
// its payment lines are the test's own.
namespace pellurix::teste {

inline DocumentoOS ordemServicoExemplo(const QString& tipo, const QString& peca, const QString& nomePeca,
    const Decimal& qtdePeca, const Decimal& precoPeca, const Decimal& precoRevisao)
{
    DocumentoOS d;
    d.tipo = tipo;
    d.data = plataforma::hoje();
    d.hora = QTime(10, 0, 0);
    d.vendedor = 1;
    d.cliente.codigo = 1;
    d.cliente.nome = QStringLiteral("CONSUMIDOR");
    d.itens = { ItemOS { 1, QStringLiteral("P"), peca, nomePeca, qtdePeca, precoPeca, 0 },
        ItemOS {
            2, QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("REVISÃO"), Decimal(1), precoRevisao, 0 } };
    return d;
}

} // namespace pellurix::teste
