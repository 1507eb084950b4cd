#include "testsupport/passeio/verdades/Verdades.h"

#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

DiaZero lerDiaZero()
{
    DiaZero d;
    for (const int filial : filiais()) {
        const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL%1").arg(filial);
        for (const Linha& l :
            linhas(QStringLiteral("SELECT CODIGO, %1 FROM PRODUTOS WHERE COALESCE(TIPO, 'P') <> 'S'").arg(coluna)))
            d.produtos[filial].insert(texto(l.at(0)), decimal(l.at(1)));
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, %1 FROM SUB_PRODUTO").arg(coluna)))
            d.subProdutos[filial].insert(texto(l.at(0)), decimal(l.at(1)));
    }
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, CUSTO_MEDIO FROM PRODUTOS")))
        d.custoMedio.insert(texto(l.at(0)), decimal(l.at(1)));
    d.estoqueDosDocumentos = estoqueMovidoPelosDocumentos();
    return d;
}

const QList<Verdade>& verdadesDaLoja()
{
    static const QList<Verdade> todas = [] {
        QList<Verdade> verdades;
        for (auto grupo : { verdadesDasNotas, verdadesDoCaixa, verdadesDoEstoque, verdadesDosRecebiveis,
                 verdadesDoPagar, verdadesDosEstados, verdadesDaNumeracao })
            verdades << grupo();
        return verdades;
    }();
    return todas;
}

QStringList verdadesConhecidas()
{
    QStringList nomes;
    for (const Verdade& v : verdadesDaLoja()) {
        if (!v.dona.isEmpty())
            nomes << v.nome;
    }
    return nomes;
}

} // namespace pellurix::passeio
