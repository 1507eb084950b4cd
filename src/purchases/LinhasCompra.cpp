/*
 * Works on row lists owned by the caller: finds repeated codes, drops rows whose key field is
 * blank and adds up values. The checks and sums only read their list, while the removals change it
 * in place, so a row position taken before one may not hold after it. Nothing is kept between
 * calls.
 */
#include "purchases/LinhasCompra.h"

#include "shared/texto/Texto.h"

#include <algorithm>

namespace pellurix::compras {

int Linha_Repetida(const QList<ItemCompra>& itens)
{
    if (itens.size() < 2)
        return -1;
    // Each line is compared only with those above it, so the later of a pair is reported: codes A,
    // B, B, A give 2.
    for (int segunda = 1; segunda < itens.size(); ++segunda) {
        const ItemCompra& s = itens[segunda];
        const QString codigo = s.codigo.trimmed();
        // Lines still without a code would otherwise count as repeats of each other.
        if (codigo.isEmpty())
            continue;
        for (int primeira = 0; primeira < segunda; ++primeira) {
            const ItemCompra& p = itens[primeira];
            if (p.subProduto() == s.subProduto() && p.codigo.trimmed() == codigo)
                return segunda;
        }
    }
    return -1;
}

QString Mensagem_Linha_Repetida(const ItemCompra& repetida)
{
    return QStringLiteral("Esse ") + (repetida.subProduto() ? QStringLiteral("sub-produto") : QStringLiteral("produto"))
        + QStringLiteral(" já foi lançado nessa compra.");
}

bool Produto_Ja_Lancado(const QList<ItemCompra>& itens, const QString& codigo, int excluida)
{
    const QString c = codigo.trimmed().toUpper();
    for (int n = 0; n < itens.size(); ++n) {
        // The default excluida of -1 equals no index, so no line is then skipped by position.
        if (n != excluida && !itens[n].subProduto() && itens[n].codigo.trimmed().toUpper() == c)
            return true;
    }
    return false;
}

void ExcluiItensEmBranco(QList<ItemCompra>& itens)
{
    itens.removeIf([](const ItemCompra& i) { return i.codigo.trimmed().isEmpty(); });
    for (ItemCompra& i : itens)
        i.situacaoTrib = Retira_Espacos(i.situacaoTrib);
}

void ExcluiDuplicatasEmBranco(QList<DuplicataCompra>& duplicatas)
{
    duplicatas.removeIf([](const DuplicataCompra& d) { return d.centroCusto.trimmed().isEmpty(); });
}

void ExcluiChequesEmBranco(QList<ChequeCompra>& cheques)
{
    cheques.removeIf([](const ChequeCompra& c) { return c.contaPlano.trimmed().isEmpty(); });
}

Decimal Soma_Duplicatas(const QList<DuplicataCompra>& duplicatas)
{
    Decimal soma;
    for (const DuplicataCompra& d : duplicatas)
        soma += d.valor;
    return soma;
}

Decimal Soma_Cheques(const QList<ChequeCompra>& cheques)
{
    // An empty list returns this default-built value.
    Decimal soma;
    for (const ChequeCompra& c : cheques)
        soma += c.valor;
    return soma;
}

} // namespace pellurix::compras
