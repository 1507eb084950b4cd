/*
 * Gathers what the receipt of a stored transfer prints. It loads the transfer by key, looks up the
 * people's names, derives unit values and totals from the items, and adds the company lines and
 * logo of the origin branch.
 */
#include "stock/ComprovanteTransferencia.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QFile>
#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

// Code 0 gives a single blank without a query, an unknown code an empty text; names are cut to 58
// characters.
QString nomeFuncionario(int codigo)
{
    if (codigo == 0)
        return QStringLiteral(" ");
    QSqlQuery q = Executa_Select(QStringLiteral("select NOME from FUNCIONA where CODIGO = ?"), { codigo });
    return q.next() ? q.value(0).toString().left(58) : QString();
}

std::optional<Decimal> unitario(const Decimal& total, const Decimal& qtde)
{
    if (qtde.isZero())
        return std::nullopt;
    return total.dividido(qtde, 10, Arredondamento::MeioParaCima).normalizado();
}

} // namespace

DadosComprovante Carrega_Dados_Impressao(qint64 chave)
{
    DadosComprovante d;
    const Transferencia t = Carrega_Transferencia(chave);
    d.cab = t.cab;
    d.nomeSolicitadoPor = nomeFuncionario(t.cab.solicitadoPor);
    d.nomeExecutadoPor = nomeFuncionario(t.cab.executadoPor);
    d.nomeCanceladoPor = nomeFuncionario(t.cab.canceladaPor);
    for (const ItemTransferencia& item : t.itens) {
        LinhaComprovante l { item.codigo, item.qtde, item.nome, item.vrTotCusto, item.vrTotVenda,
            unitario(item.vrTotCusto, item.qtde), unitario(item.vrTotVenda, item.qtde) };
        // Totals add up the stored line totals, never unit value times quantity, so rounding in
        // the unit values cannot reach them.
        d.totalQtde += l.qtde;
        d.totalCusto += l.vrTotCusto;
        d.totalVenda += l.vrTotVenda;
        d.linhas.append(l);
    }
    const QString filial = QString::number(t.cab.origem);
    d.empresa1
        = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeEmpresa"), filial, false);
    d.empresa2
        = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeEmpresa2"), filial, false);
    // Origin branch 2 looks for Logo_Pedido2.bmp; without that file the logo path stays empty.
    const QString logo = plataforma::caminhoLocal(
        sessao().sPastaSistema + QStringLiteral("Dados\\Logo_Pedido") + filial + QStringLiteral(".bmp"));
    if (QFile::exists(logo))
        d.logo = logo;
    return d;
}

} // namespace pellurix::estoque
