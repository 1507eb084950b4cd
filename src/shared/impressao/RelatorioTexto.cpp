/*
 * Collects the pieces of a report page by page. The report must be open before anything is placed;
 * pieces go to the last page, and novaPagina adds a new last one. imprimirCentralizado and
 * imprimirNumero only work out a column and then go through imprimir, which makes the checks.
 */
#include "shared/impressao/RelatorioTexto.h"

#include "shared/core/Erros.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix {

RelatorioTexto::RelatorioTexto(const ConfiguracaoTexto& configuracao)
    : m_configuracao(configuracao)
{
}

void RelatorioTexto::abrir()
{
    if (m_aberto)
        throw Erro(QStringLiteral("O relatório texto já está aberto."));
    m_paginas = { QList<PecaTexto>() };
    m_aberto = true;
}

void RelatorioTexto::fechar()
{
    // The pages stay, so a closed report can still be output; the next abrir discards them.
    m_aberto = false;
}

void RelatorioTexto::imprimir(int linha, int coluna, const QString& texto, const FonteTexto& fonte)
{
    if (!m_aberto)
        throw Erro(QStringLiteral("O relatório texto não está aberto."));
    if (linha < 1 || coluna < 1)
        throw Erro(QStringLiteral("Posição inválida no relatório texto: linha %1, coluna %2.").arg(linha).arg(coluna));
    m_paginas.last().append({ linha, coluna, texto, fonte });
}

void RelatorioTexto::imprimirCentralizado(int linha, int colunaCentro, const QString& texto)
{
    imprimir(linha, std::max(1, colunaCentro - static_cast<int>(texto.size()) / 2), texto);
}

void RelatorioTexto::imprimirNumero(
    int linha, int coluna, const Decimal& valor, const QString& mascara, const FonteTexto& fonte)
{
    const QString texto = formatarComMascara(valor, mascara);
    // A 10-character mask and a 6-character text give an indent of 4; a text longer than the mask
    // starts at the column itself.
    const int recuo = std::max(0, static_cast<int>(mascara.size() - texto.size()));
    imprimir(linha, coluna + recuo, texto, fonte);
}

void RelatorioTexto::novaPagina()
{
    if (!m_aberto)
        throw Erro(QStringLiteral("O relatório texto não está aberto."));
    m_paginas.append(QList<PecaTexto>());
}

} // namespace pellurix
